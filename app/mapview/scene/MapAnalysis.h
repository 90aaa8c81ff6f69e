#pragma once

#include "app/heatmap/APLocation.h"
#include "app/heatmap/Heatmap.h"

#include <QFutureWatcher>
#include <QTimer>

#include <atomic>
#include <memory>

/// Works out the survey map's heat map and estimated AP locations on another thread, from a copy of the survey, so
/// that no click waits for them. Requests made meanwhile are served by one more run when that ends.
class MapAnalysis : public QObject {
    Q_OBJECT

public:
    explicit MapAnalysis(const SurveyData& survey);
    ~MapAnalysis() override;

    /// After a change of the data, the selected access points or the proposals.
    void UpdateHeatmap();
    /// After a change of only the thresholds or colours.
    void RecolorHeatmap();
    /// Estimates the selected access points that have no location yet, or all of them with `rebuild`.
    void UpdateAPLocations(bool rebuild);
    /// Drops the results, and those still to come: they belong to another survey or scale.
    void Clear();

    bool IsBusy() const { return m_running || m_start.isActive(); }
    /// Blocks until every request has been served.
    void Finish();

    const HeatmapImage& Heatmap() const { return m_heatmap; }
    const std::vector<_APLocation>& APLocations() const { return m_locations; }

signals:
    void HeatmapChanged();
    void APLocationsChanged();

private:
    struct Request {
        bool grid = false;
        bool colors = false;
        bool locations = false;
    };
    struct Result {
        std::optional<HeatmapImage> heatmap;
        std::optional<std::vector<_APLocation>> locations;
    };

    void Start();
    void TakeResult();

    const SurveyData& m_survey;
    HeatmapImage m_heatmap;
    std::vector<_APLocation> m_locations;
    Request m_wanted;
    bool m_keepLocations = true;
    bool m_running = false;
    std::atomic<bool> m_abandoned = false; ///< The run under way is of no more use.
    QTimer m_start;
    QFutureWatcher<std::shared_ptr<Result>> m_watcher;
};
