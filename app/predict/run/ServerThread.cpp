#include "app/predict/run/ServerThread.h"

ServerThread::~ServerThread() {
    KillAll();
    m_thread.quit();
    m_thread.wait();
}

void ServerThread::StartSimServer(std::shared_ptr<const SimBuilding> building, const SimRadio& radio,
                                  const ServerOptions& options) {
    if (!m_thread.isRunning()) {
        m_servers.moveToThread(&m_thread);
        m_thread.setObjectName("SimServers");
        m_thread.start();
    }
    if (!m_thread.isRunning()) {
        Report(m_generation, [this] { emit Failed(SimServer::GenericErrorText()); });
        return;
    }

    m_mayHaveServers = true;
    QMetaObject::invokeMethod(&m_servers, [this, building, radio, options, generation = m_generation.load()] {
        if (generation != m_generation)
            return;
        auto* server = new SimServer(BuildSystem(*building, radio.accessPoint), &m_servers);
        connect(server, &SimServer::SimReady, [this, generation, radio](const std::vector<double>& powersDbm) {
            Report(generation, [this, radio, powersDbm] { emit SimReady(radio.radioId, powersDbm); });
        });
        connect(server, &SimServer::Failed, [this, generation](const QString& message) {
            Report(generation, [this, message] { emit Failed(message); });
        });
        connect(server, &SimServer::Exited, server, &QObject::deleteLater);
        server->Start(options);
    });
}

void ServerThread::KillAll() {
    ++m_generation;
    // Every step of a drag comes through here.
    if (!std::exchange(m_mayHaveServers, false))
        return;
    const auto killAll = [this] {
        const QList<SimServer*> servers = m_servers.findChildren<SimServer*>();
        for (SimServer* server : servers)
            server->Kill();
        qDeleteAll(servers);
    };
    QMetaObject::invokeMethod(&m_servers, killAll, Qt::BlockingQueuedConnection);
}

void ServerThread::Report(int generation, std::function<void()> outcome) {
    const auto deliver = [this, generation, outcome = std::move(outcome)] {
        if (generation == m_generation)
            outcome();
    };
    QMetaObject::invokeMethod(this, deliver, Qt::QueuedConnection);
}
