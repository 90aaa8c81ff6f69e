#pragma once

#include "app/predict/model/SimSystem.h"
#include "app/predict/run/SimServer.h"

#include <QThread>

/// Starts, feeds and watches the servers on a thread of its own: forking a program as large as ours and writing a
/// system as XML would each hold up the window, once for every radio. Its functions and signals belong to the thread
/// that made it.
class ServerThread : public QObject {
    Q_OBJECT
public:
    ~ServerThread() override;

    /// Has one more server work on the radio. Exactly one of the signals follows.
    void StartSimServer(std::shared_ptr<const SimBuilding> building, const SimRadio& radio,
                        const ServerOptions& options);
    /// Returns when every server process is gone. Nothing more is heard of them.
    void KillAll();

signals:
    void SimReady(int radioId, const std::vector<double>& powersDbm);
    void Failed(const QString& message);

private:
    /// Passes an outcome from the servers' thread to ours, unless its server has been killed by then.
    void Report(int generation, std::function<void()> outcome);

    QThread m_thread;
    QObject m_servers;                 ///< their parent, which lives on the thread
    std::atomic<int> m_generation = 0; ///< grows with each KillAll
    bool m_mayHaveServers = false;
};
