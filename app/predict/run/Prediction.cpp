#include "app/predict/run/Prediction.h"

#include "app/predict/model/PlanEditor.h"
#include "app/predict/model/RadioPlan.h"
#include "app/shell/base/Files.h"

namespace {

/// While a threshold is being dragged, the heat map is painted only once the handle rests.
constexpr std::chrono::milliseconds kAdjustDelay(200);

} // namespace

Prediction::Prediction(PlanEditor& editor, ServerOptions options) : m_editor(editor), m_options(std::move(options)) {
    m_adjustTimer.setSingleShot(true);
    connect(&m_adjustTimer, &QTimer::timeout, this, &Prediction::onAdjustHeatmap);

    connect(&m_run, &SimRun::RadioFinished, this, [this](int radioId, const std::vector<double>& powersDbm) {
        ClampImplausiblePowers(m_runResults[radioId] = powersDbm);
    });
    connect(&m_run, &SimRun::Progressed, this, &Prediction::Progressed);
    connect(&m_run, &SimRun::Finished, this, [this] {
        m_gridOfResults = m_gridOfRun;
        m_results = std::exchange(m_runResults, {});
        Recompose();
    });
    connect(&m_run, &SimRun::Failed, this, [this](const QString& message) {
        StopSimulation();
        emit Failed(message);
    });

    connect(&editor, &PlanEditor::PredictionOutdated, this, [this] { SetUpdateNeeded(true); });
    connect(&editor, &PlanEditor::RadioAltered, this, [this](int radioId) {
        if (HasResultOrIsPending(radioId))
            SetUpdateNeeded(true);
    });
    connect(&editor, &PlanEditor::RadioRemoved, this, &Prediction::OnRadioRemoved);
    connect(&editor, &PlanEditor::CheckedRadiosChanged, this, &Prediction::onRadioCheckedStateChanged);
    connect(&editor, &PlanEditor::PropertiesChanged, this, &Prediction::OnPropertiesChanged);
    connect(&editor, &PlanEditor::FloorChanged, this, [this] {
        if (m_heatmap || IsRunning() || !m_results.empty())
            SetUpdateNeeded(true);
    });
    connect(&editor, &PlanEditor::DocumentLoaded, this, [this] {
        StopSimulation();
        DropResults();
        RemoveHeatmap();
    });
}

void Prediction::Run() {
    const PredictivePlan& plan = m_editor.Plan();
    const FloorExtent& floor = m_editor.Floor();
    std::vector<SimRadio> radios = GetCheckedAccessPoints(plan);
    StopSimulation();
    if (radios.empty()) {
        const bool hadHeatmap = m_heatmap.has_value();
        RemoveHeatmap();
        if (!hadHeatmap)
            emit Failed(tr("At least one radio needs to be selected to run a simulation."));
        return;
    }
    if (floor.IsEmpty()) {
        emit Failed(tr("A floor plan needs to be loaded to run a simulation."));
        return;
    }

    SimBuilding building = SimBuilding::From(plan, floor.widthM, floor.depthM);
    m_gridOfRun = building.grid;
    ServerOptions options = m_options;
    if (IsServerLoggingOn(plan))
        options.logFolder = AppDataFolder();
    m_run.Start(std::move(building), std::move(radios), options);
    emit StateChanged();
    emit RunStarted();
}

void Prediction::StopSimulation() {
    m_run.Stop();
    m_runResults.clear();
    emit StateChanged();
}

void Prediction::SetUpdateNeeded(bool stopRun) {
    m_updateNeeded = true;
    if (stopRun) {
        DropResults();
        StopSimulation();
    } else {
        emit StateChanged();
    }
}

void Prediction::DropResults() {
    m_results.clear();
    m_runResults.clear();
}

PredictLegend Prediction::ShownLegend() const {
    return PredictLegend::From(m_editor.Plan().properties).Fitted(m_powersDbm).Tidied();
}

void Prediction::onAdjustHeatmap() {
    m_adjustTimer.stop();
    if (!m_powersDbm.empty())
        CreateHeatmapImage();
}

void Prediction::CreateHeatmapImage() {
    m_paintedLegend = ShownLegend();
    m_heatmap.emplace(m_grid, m_powersDbm, m_paintedLegend, m_editor.Floor().imagePixels);
    emit HeatmapChanged();
}

bool Prediction::HasResultOrIsPending(int radioId) const {
    return m_results.contains(radioId) || m_runResults.contains(radioId) || m_run.IsPending(radioId);
}

void Prediction::OnRadioRemoved(int radioId, bool wasChecked) {
    if (m_run.IsPending(radioId))
        SetUpdateNeeded(true);
    else if (m_results.erase(radioId) + m_runResults.erase(radioId) > 0)
        SetUpdateNeeded(false);
    else if (wasChecked)
        onRadioCheckedStateChanged();
}

void Prediction::onRadioCheckedStateChanged() {
    if (IsRunning() || m_results.empty())
        SetUpdateNeeded(false);
    else
        Recompose();
}

void Prediction::OnPropertiesChanged() {
    const PredictLegend legend = ShownLegend();
    if (!m_heatmap || legend == m_paintedLegend)
        return;
    if (legend.minimum == m_paintedLegend.minimum && legend.maximum == m_paintedLegend.maximum)
        m_adjustTimer.start(kAdjustDelay);
    else
        onAdjustHeatmap();
}

void Prediction::Recompose() {
    const QSet<int>& checked = m_editor.Plan().checkedRadios;
    if (checked.isEmpty()) {
        RemoveHeatmap();
        return;
    }
    if (!std::all_of(checked.begin(), checked.end(), [this](int id) { return m_results.contains(id); })) {
        SetUpdateNeeded(false);
        return;
    }

    m_grid = m_gridOfResults;
    m_powersDbm = m_results[*checked.begin()];
    for (int id : checked)
        std::ranges::transform(m_powersDbm, m_results[id], m_powersDbm.begin(), std::ranges::max);
    m_updateNeeded = false;
    onAdjustHeatmap();
    emit StateChanged();
}

void Prediction::RemoveHeatmap() {
    m_powersDbm.clear();
    m_heatmap.reset();
    m_updateNeeded = false;
    emit HeatmapChanged();
    emit StateChanged();
}
