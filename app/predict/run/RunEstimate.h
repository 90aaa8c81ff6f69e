#pragma once

#include "app/predict/model/SimSystem.h"

#include <chrono>

/// How long a run will take. The servers report no progress (their status replies carry none), so the bar follows a
/// guess that is learned from earlier runs with the same calculation settings, and then the pace at which the radios
/// come back.
class RunEstimate {
public:
    RunEstimate(const SimulationParameters& parameters, int wallCount, int radioCount, int serverCount);

    /// The bar's range.
    int TotalMs() const { return m_totalMs; }
    /// The bar's next value. It follows the clock at the pace of the work, slows down near the end, and never reaches
    /// TotalMs(); it never falls behind the share of radios done.
    int ProgressMs(int shownMs, std::chrono::milliseconds elapsed) const;
    /// Another radio is done: the rest of the run is expected at the pace so far.
    void RadioDone(std::chrono::milliseconds elapsed);
    /// Remembers the duration of a completed run for the next estimate.
    void Learn(std::chrono::milliseconds elapsed) const;

private:
    QString m_settingsKey;
    double m_wallFactor;
    int m_radioCount;
    int m_serverCount;
    int m_batches; ///< how many radios each server slot works through
    int m_totalMs;
    int m_radiosDone = 0;
    double m_expectedMs; ///< how long the whole run is now expected to take
};
