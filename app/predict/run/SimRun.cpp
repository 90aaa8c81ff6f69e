#include "app/predict/run/SimRun.h"

#include "protocol/Log.h"

#include <QDir>

using namespace std::chrono_literals;

namespace {

constexpr auto kProgressInterval = 200ms;
constexpr int kTicksPerPoll = 25;

void SetUpClientLog(const QString& folder) {
    // Even errors stay out of the terminal: the first attempts to reach a starting server always fail.
    Log::setLevel(folder.isEmpty() ? OUTPUT_NONE : OUTPUT_INFO);
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        Log::setLogFile(QFile::encodeName(folder + "/SimClientLog.txt").toStdString());
    }
}

} // namespace

SimRun::SimRun() {
    m_startTimer.setSingleShot(true);
    connect(&m_startTimer, &QTimer::timeout, this, &SimRun::StartSimServer);
    connect(&m_progressTimer, &QTimer::timeout, this, &SimRun::onRunSimProgress);
}

void SimRun::Start(SimBuilding building, std::vector<SimRadio> radios, const ServerOptions& options) {
    Stop();
    m_clock.start();
    m_building = std::move(building);
    m_options = options;
    m_queue.assign(radios.begin(), radios.end());
    m_shownMs = 0;
    m_ticks = 0;
    SetUpClientLog(options.logFolder);

    const int serverCount = std::min(int(radios.size()), options.maxServers);
    m_estimate.emplace(m_building.parameters, int(m_building.walls.size()), int(radios.size()), serverCount);
    ScheduleNextServer();
    m_progressTimer.start(kProgressInterval);
}

void SimRun::Stop() {
    m_startTimer.stop();
    m_progressTimer.stop();
    m_queue.clear();
    m_working.clear();
    for (SimServer* server : findChildren<SimServer*>()) {
        server->Kill();
        server->deleteLater();
    }
}

bool SimRun::IsPending(int radioId) const {
    return m_working.contains(radioId) || std::ranges::count(m_queue, radioId, &SimRadio::radioId) > 0;
}

void SimRun::ScheduleNextServer() {
    // Starting a process from one as large as ours takes a while, so the window gets a turn before each.
    if (!m_queue.empty() && std::ssize(m_working) < m_options.maxServers)
        m_startTimer.start(1);
}

void SimRun::StartSimServer() {
    const SimRadio radio = m_queue.front();
    m_queue.pop_front();

    auto* server = new SimServer(BuildSystem(m_building, radio.accessPoint));
    server->setParent(this);
    m_working[radio.radioId] = server;
    connect(server, &SimServer::SimReady, this,
            [this, radioId = radio.radioId](const std::vector<double>& powersDbm) { OnSimReady(radioId, powersDbm); });
    connect(server, &SimServer::Failed, this, &SimRun::Fail);
    connect(server, &SimServer::Exited, server, &QObject::deleteLater);
    server->Start(m_options);
    ScheduleNextServer();
}

void SimRun::OnSimReady(int radioId, const std::vector<double>& powersDbm) {
    m_working.erase(radioId);
    ScheduleNextServer();
    const bool wasLast = !IsRunning();
    emit RadioFinished(radioId, powersDbm);
    if (!wasLast)
        return;
    m_progressTimer.stop();
    m_estimate->Learn(std::chrono::milliseconds(m_clock.elapsed()));
    emit Progressed(EstimateMs());
    emit Finished();
}

void SimRun::Fail(const QString& message) {
    Stop();
    emit Failed(message);
}

void SimRun::onRunSimProgress() {
    if (++m_ticks % kTicksPerPoll == 0 &&
        !std::ranges::all_of(m_working, [](const auto& entry) { return entry.second->Ping(); })) {
        Fail(tr("The simulation failed. It is possible that the simulation requires more memory than is available. "
                "Try using fewer barriers, selecting fewer radios, or selecting a lower Simulation Detail. Or email "
                "support for assistance."));
        return;
    }
    m_shownMs = m_estimate->ProgressMs(m_shownMs, std::chrono::milliseconds(m_clock.elapsed()));
    emit Progressed(m_shownMs);
}
