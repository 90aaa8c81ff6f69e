#include "app/predict/run/RunEstimate.h"

#include "app/shell/base/CConfig.h"

namespace {

constexpr double kFirstMultipliersByDetail[] = {2.0, 4.5, 35.0};
constexpr double kSmallestMultiplier = 0.25;
constexpr double kOverheadS = 2;
constexpr double kLongestMs = 1e9;

} // namespace

RunEstimate::RunEstimate(const SimulationParameters& parameters, int wallCount, int radioCount, int serverCount)
    : m_settingsKey(QString("SimRunMultiplier_%1_%2_%3_%4")
                        .arg(int(parameters.only2d))
                        .arg(parameters.rayGap)
                        .arg(parameters.traceLimit)
                        .arg(parameters.pathLossModel)),
      m_wallFactor(std::log10(wallCount + 2)), m_batches((radioCount + serverCount - 1) / serverCount) {
    double multiplier = CConfig::Value(m_settingsKey).toDouble();
    if (!(multiplier > 0))
        multiplier = kFirstMultipliersByDetail[parameters.detailLevel];
    m_totalMs = int(std::min((m_wallFactor * multiplier + kOverheadS) * 1000 * m_batches, kLongestMs));
}

int RunEstimate::ProgressMs(int shownMs, std::chrono::milliseconds elapsed) const {
    const double totalS = m_totalMs / 1000.0;
    const double slowFromS = std::min(0.9 * totalS, totalS - kOverheadS);
    double showS = double(elapsed.count()) / 1000;
    if (slowFromS > 0 && showS > slowFromS) {
        const double shownS = shownMs / 1000.0;
        const double usedUp = (shownS - slowFromS) / (totalS - slowFromS);
        if (usedUp > 0)
            showS = std::min(showS, shownS + 1 / (225 * usedUp * usedUp));
    }
    return showS >= totalS ? m_totalMs - 1 : int(showS * 1000);
}

void RunEstimate::Learn(std::chrono::milliseconds elapsed) const {
    const double multiplier = (double(elapsed.count()) / 1000 / m_batches - kOverheadS) / m_wallFactor;
    // Storing a setting waits for the disk, and all short runs give the same value.
    if (const double learned = std::max(multiplier, kSmallestMultiplier);
        learned != CConfig::Value(m_settingsKey).toDouble())
        CConfig::SetValue(m_settingsKey, learned);
}
