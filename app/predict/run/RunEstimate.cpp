#include "app/predict/run/RunEstimate.h"

#include "app/shell/base/CConfig.h"

namespace {

constexpr double kFirstMultipliersByDetail[] = {2.0, 4.5, 35.0};
constexpr double kOverheadS = 2;
/// A batch that took less than the overhead is learned as it was, down to this, so that the next run of the same kind
/// is expected to take as long; a floor on the multiplier alone kept every quick run at a few percent until it ended.
constexpr double kShortestBatchS = 0.1;
constexpr double kLongestMs = 1e9;

} // namespace

RunEstimate::RunEstimate(const SimulationParameters& parameters, int wallCount, int radioCount, int serverCount)
    : m_settingsKey(QString("SimRunMultiplier_%1_%2_%3_%4")
                        .arg(int(parameters.only2d))
                        .arg(parameters.rayGap)
                        .arg(parameters.traceLimit)
                        .arg(parameters.pathLossModel)),
      m_wallFactor(std::log10(wallCount + 2)), m_radioCount(radioCount), m_serverCount(serverCount),
      m_batches((radioCount + serverCount - 1) / serverCount) {
    const QVariant stored = CConfig::Value(m_settingsKey);
    double multiplier = stored.toDouble();
    // A learned multiplier may be below 0 (a batch quicker than the overhead); only a missing one, or the -1 that
    // stands for none, takes the default.
    if (!stored.isValid() || multiplier == -1.0)
        multiplier = kFirstMultipliersByDetail[parameters.detailLevel];
    const double batchS = std::max(m_wallFactor * multiplier + kOverheadS, kShortestBatchS);
    m_totalMs = int(std::min(batchS * 1000 * m_batches, kLongestMs));
    m_expectedMs = m_totalMs;
}

int RunEstimate::ProgressMs(int shownMs, std::chrono::milliseconds elapsed) const {
    // The clock is read against the run's expected length, which the returning radios correct, and shown as a share
    // of the bar's fixed range.
    const double totalS = m_expectedMs / 1000.0;
    const double toBar = m_totalMs / m_expectedMs;
    const double slowFromS = std::min(0.9 * totalS, totalS - kOverheadS);
    double showS = double(elapsed.count()) / 1000;
    if (slowFromS > 0 && showS > slowFromS) {
        const double shownS = shownMs / 1000.0 / toBar;
        const double usedUp = (shownS - slowFromS) / (totalS - slowFromS);
        if (usedUp > 0)
            showS = std::min(showS, shownS + 1 / (225 * usedUp * usedUp));
    }
    const int byClock = showS >= totalS ? m_totalMs - 1 : int(showS * 1000 * toBar);
    const int byWork = int(double(m_totalMs) * m_radiosDone / m_radioCount);
    return std::min(std::max({byClock, byWork, shownMs}), m_totalMs - 1);
}

void RunEstimate::RadioDone(std::chrono::milliseconds elapsed) {
    m_radiosDone = std::min(m_radiosDone + 1, m_radioCount);
    // The servers work side by side: the radios of one batch come back at about the same time.
    const int batchesDone = (m_radiosDone + m_serverCount - 1) / m_serverCount;
    if (m_radiosDone < m_radioCount && elapsed.count() > 0)
        m_expectedMs = double(elapsed.count()) * m_batches / batchesDone;
}

void RunEstimate::Learn(std::chrono::milliseconds elapsed) const {
    const double batchS = std::max(double(elapsed.count()) / 1000 / m_batches, kShortestBatchS);
    const double learned = (batchS - kOverheadS) / m_wallFactor;
    // Storing a setting waits for the disk.
    if (const QVariant stored = CConfig::Value(m_settingsKey); !stored.isValid() || learned != stored.toDouble())
        CConfig::SetValue(m_settingsKey, learned);
}
