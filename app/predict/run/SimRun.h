#pragma once

#include "app/predict/run/RunEstimate.h"
#include "app/predict/run/ServerThread.h"

#include <QElapsedTimer>

#include <deque>
#include <set>

/// Works through a list of radios with one server each, a limited number at a time. A run ends with Finished, with
/// Failed, or silently by Stop. No signal is raised from within Start.
class SimRun : public QObject {
    Q_OBJECT
public:
    SimRun();

    /// Stops any run in progress. There must be at least one radio.
    void Start(SimBuilding building, std::vector<SimRadio> radios, const ServerOptions& options);
    /// Kills all servers. Nothing more is heard of them.
    void Stop();

    bool IsRunning() const { return !m_working.empty() || !m_queue.empty(); }
    /// Whether the radio is being simulated or waits for a server.
    bool IsPending(int radioId) const;
    /// The range of the progress bar.
    int EstimateMs() const { return m_estimate ? m_estimate->TotalMs() : 0; }

signals:
    void RadioFinished(int radioId, const std::vector<double>& powersDbm);
    void Progressed(int shownMs);
    void Finished();
    void Failed(const QString& message);

private:
    void StartQueuedRadios();
    void OnSimReady(int radioId, const std::vector<double>& powersDbm);
    void Fail(const QString& message);
    void onRunSimProgress();

    ServerThread m_servers;
    std::shared_ptr<const SimBuilding> m_building;
    ServerOptions m_options;
    std::deque<SimRadio> m_queue;
    std::set<int> m_working; ///< the radios that have a server
    std::optional<RunEstimate> m_estimate;
    QElapsedTimer m_clock;
    QTimer m_progressTimer;
    int m_shownMs = 0;
};
