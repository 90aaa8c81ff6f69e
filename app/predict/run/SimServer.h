#pragma once

#include "protocol/SystemRecords.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

class ClientServerMessage;
class LibClient;
class QProcess;

/// How simulation servers are started.
struct ServerOptions {
    /// The KestraneServer beside the running program, and as many at once as the machine has cores.
    static ServerOptions Default();

    QString program;
    int maxServers = 1;
    /// Where client and servers write their logs; empty for no logs.
    QString logFolder;
};

/// One KestraneServer process that works on one system. It ends with exactly one of SimReady and Failed, never from
/// within Start. Destroying it kills the process.
class SimServer : public QObject {
    Q_OBJECT
public:
    explicit SimServer(SystemPtr system);
    ~SimServer() override;

    void Start(const ServerOptions& options);
    /// Kills the process and waits until it is gone. No signal follows. Unlike destruction, this is safe from within
    /// one of the signals.
    void Kill();
    /// False when the server owes an answer and its connection no longer takes messages.
    bool Ping();

    static QString GenericErrorText();

signals:
    /// The received power at each sample point, in the order in which the points were sent.
    void SimReady(const std::vector<double>& powersDbm);
    void Failed(const QString& message);
    /// The process has gone after delivering its result.
    void Exited();

private:
    void TryToConnect();
    void OnProcessEnded(int exitCode);
    // These three may run on the client's listener thread.
    void OnClientMessage(ClientServerMessage& message);
    void PostResult(std::vector<double> powersDbm);
    void PostFailure(const QString& message);

    SystemPtr m_system; ///< null once it has been sent
    size_t m_pointCount = 0;
    int m_port = -1;
    std::atomic<bool> m_answered = false;
    bool m_delivered = false;
    QTimer m_connectTimer;
    QDeadlineTimer m_connectDeadline;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<LibClient> m_client;
};
