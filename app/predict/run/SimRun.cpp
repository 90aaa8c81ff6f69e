#include "app/predict/run/SimRun.h"

#include "protocol/Log.h"
#include "protocol/UsableCores.h"

#include <QDir>

using namespace std::chrono_literals;

namespace {

constexpr auto kProgressInterval = 200ms;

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
    connect(&m_servers, &ServerThread::SimReady, this, &SimRun::OnSimReady);
    connect(&m_servers, &ServerThread::Failed, this, &SimRun::Fail);
    connect(&m_progressTimer, &QTimer::timeout, this, &SimRun::onRunSimProgress);
}

void SimRun::Start(SimBuilding building, std::vector<SimRadio> radios, const ServerOptions& options) {
    Stop();
    m_clock.start();
    m_building = std::make_shared<SimBuilding>(std::move(building));
    m_options = options;
    m_queue.assign(radios.begin(), radios.end());
    m_shownMs = 0;
    SetUpClientLog(options.logFolder);

    const int serverCount = std::min(int(radios.size()), options.maxServers);
    // The servers calculate side by side, and more threads than cores would only take turns.
    if (m_options.threadsEach == 0)
        m_options.threadsEach = ServerOptions::ShareOfCores(UsableCores(), serverCount);
    m_estimate.emplace(m_building->parameters, int(m_building->walls.size()), int(radios.size()), serverCount);
    StartQueuedRadios();
    m_progressTimer.start(kProgressInterval);
}

void SimRun::Stop() {
    m_progressTimer.stop();
    m_queue.clear();
    m_working.clear();
    m_servers.KillAll();
}

bool SimRun::IsPending(int radioId) const {
    return m_working.contains(radioId) || std::ranges::count(m_queue, radioId, &SimRadio::radioId) > 0;
}

void SimRun::StartQueuedRadios() {
    for (; !m_queue.empty() && std::ssize(m_working) < m_options.maxServers; m_queue.pop_front()) {
        m_working.insert(m_queue.front().radioId);
        m_servers.StartSimServer(m_building, m_queue.front(), m_options);
    }
}

void SimRun::OnSimReady(int radioId, const std::vector<double>& powersDbm) {
    m_working.erase(radioId);
    m_estimate->RadioDone(std::chrono::milliseconds(m_clock.elapsed()));
    StartQueuedRadios();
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
    m_shownMs = m_estimate->ProgressMs(m_shownMs, std::chrono::milliseconds(m_clock.elapsed()));
    emit Progressed(m_shownMs);
}
