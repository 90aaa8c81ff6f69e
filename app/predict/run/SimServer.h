#pragma once

#include "protocol/Socket.h"
#include "protocol/SystemRecords.h"

#include <QDeadlineTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

class ClientServerMessage;
class LibClient;
class QProcess;

/// How simulation servers are started.
struct ServerOptions {
    /// The KestraneServer beside the running program, and as many at once as this program has cores to run on.
    static ServerOptions Default();

    QString program;
    int maxServers = 1;
    /// Where client and servers write their logs; empty for no logs.
    QString logFolder;
    /// The threads that each server calculates on; 0 leaves it to the server, which takes every core.
    int threadsEach = 0;

    /// Each of so many servers at once gets an equal share of the cores, and at least one.
    static int ShareOfCores(int cores, int servers) { return std::max(1, cores / std::max(servers, 1)); }
};

/// One KestraneServer process that works on one system. It ends with exactly one of SimReady and Failed, never from
/// within Start. The process dies with this object, and with the thread that started it.
class SimServer : public QObject {
    Q_OBJECT
public:
    SimServer(SystemPtr system, QObject* parent);
    ~SimServer() override;

    void Start(const ServerOptions& options);
    /// No signal follows. Only destruction waits until the process is gone.
    void Kill();

    static QString GenericErrorText();

signals:
    /// The received power at each sample point, in the order in which the points were sent.
    void SimReady(const std::vector<double>& powersDbm);
    void Failed(const QString& message);
    /// The process has gone after delivering its result.
    void Exited();

private:
    void TryToConnect();
    void CheckConnection();
    void OnProcessEnded(int exitCode);
    // These three may run on the client's listener thread.
    void OnClientMessage(ClientServerMessage& message);
    void PostResult(std::vector<double> powersDbm);
    void PostFailure(const QString& message);

    SystemPtr m_system; ///< null once it has been sent
    size_t m_pointCount = 0;
    Descriptor m_reservedPort;
    std::atomic<bool> m_answered = false;
    bool m_delivered = false;
    QTimer m_connectTimer;
    QTimer m_checkTimer;
    QDeadlineTimer m_connectDeadline;
    std::unique_ptr<QProcess> m_process;
    std::unique_ptr<LibClient> m_client;
};
