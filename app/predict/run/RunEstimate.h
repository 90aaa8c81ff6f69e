#pragma once

#include "app/predict/model/SimSystem.h"

#include <chrono>

/// How long a run will take. The servers report no progress, so the bar follows a guess that is learned from earlier
/// runs with the same calculation settings.
class RunEstimate {
public:
    RunEstimate(const SimulationParameters& parameters, int wallCount, int radioCount, int serverCount);

    int TotalMs() const { return m_totalMs; }
    /// The bar's next value. It follows the clock, slows down near the end, and never reaches TotalMs().
    int ProgressMs(int shownMs, std::chrono::milliseconds elapsed) const;
    /// Remembers the duration of a completed run for the next estimate.
    void Learn(std::chrono::milliseconds elapsed) const;

private:
    QString m_settingsKey;
    double m_wallFactor;
    int m_batches; ///< how many radios each server slot works through
    int m_totalMs;
};
