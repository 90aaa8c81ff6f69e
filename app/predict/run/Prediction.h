#pragma once

#include "app/predict/model/PredictedHeatmap.h"
#include "app/predict/run/SimRun.h"

class PlanEditor;

/// The predicted coverage of the open plan: starts runs, keeps each radio's result, merges those of the ticked radios
/// into the heat map, and knows when an edit has made that map out of date.
class Prediction : public QObject {
    Q_OBJECT
public:
    explicit Prediction(PlanEditor& editor, ServerOptions options = ServerOptions::Default());

    void SetServerOptions(const ServerOptions& options) { m_options = options; }

    /// Simulates the ticked radios, in place of any run in progress.
    void Run();
    /// Ends the run and drops what it has found so far. The results of the last finished run, and the heat map painted
    /// from them, stay: they still describe the plan, since every edit that could outdate them drops them.
    void StopSimulation();
    /// Marks the heat map as out of date. With `stopRun`, the run is stopped and all results are dropped too.
    void SetUpdateNeeded(bool stopRun);

    bool IsRunning() const { return m_run.IsRunning(); }
    int EstimateMs() const { return m_run.EstimateMs(); }
    bool IsUpdateNeeded() const { return m_updateNeeded; }
    /// Whether the heat map shows the plan as it is now.
    bool IsCurrent() const { return m_heatmap && !m_results.empty() && !m_updateNeeded && !IsRunning(); }

    /// Null while there is none.
    const PredictedHeatmap* Heatmap() const { return m_heatmap ? &*m_heatmap : nullptr; }
    /// What the heat map is painted from: the strongest power at each point of the grid.
    const std::vector<double>& PowersDbm() const { return m_powersDbm; }
    const SampleGrid& Grid() const { return m_grid; }
    /// The plan's legend as it applies to those powers.
    PredictLegend ShownLegend() const;
    /// Paints the heat map again, for instance after the legend's colours have changed.
    void onAdjustHeatmap();

signals:
    void HeatmapChanged();
    /// IsRunning, IsUpdateNeeded or IsCurrent may have changed.
    void StateChanged();
    void RunStarted();
    void Progressed(int shownMs);
    /// The run has been stopped by the time this is raised.
    void Failed(const QString& message);

private:
    bool HasResultOrIsPending(int radioId) const;
    void OnRadioRemoved(int radioId, bool wasChecked);
    void onRadioCheckedStateChanged();
    void OnPropertiesChanged();
    void Recompose();
    void CreateHeatmapImage();
    void RemoveHeatmap();
    void DropResults();

    PlanEditor& m_editor;
    ServerOptions m_options;
    SimRun m_run;
    SampleGrid m_gridOfResults;
    std::map<int, std::vector<double>> m_results; ///< of the last finished run, by radio id
    SampleGrid m_gridOfRun;
    std::map<int, std::vector<double>> m_runResults; ///< of the run in progress; they replace the others at its end
    bool m_updateNeeded = false;

    SampleGrid m_grid;
    std::vector<double> m_powersDbm;
    std::optional<PredictedHeatmap> m_heatmap;
    PredictLegend m_paintedLegend;
    QTimer m_adjustTimer;
};
