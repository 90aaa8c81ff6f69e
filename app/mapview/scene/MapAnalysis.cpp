#include "app/mapview/scene/MapAnalysis.h"

#include "app/document/SurveyData.h"

#include <QtConcurrentRun>

namespace {

/// The report and the plan of walls are left out: the maps don't need them, and XML must stay on its own thread.
std::shared_ptr<const SurveyData> ReadingsOf(const SurveyData& survey) {
    auto copy = std::make_shared<SurveyData>();
    copy->props = survey.props;
    copy->entries = survey.entries;
    copy->entries.remove_if([](const _DataEntry& entry) { return !entry.placed; });
    copy->accessPoints = survey.accessPoints;
    copy->adapterAPs = survey.adapterAPs;
    copy->markers = survey.markers;
    return copy;
}

} // namespace

MapAnalysis::MapAnalysis(const SurveyData& survey) : m_survey(survey) {
    m_start.setSingleShot(true);
    connect(&m_start, &QTimer::timeout, this, &MapAnalysis::Start);
    connect(&m_watcher, &QFutureWatcherBase::finished, this, &MapAnalysis::TakeResult);
}

MapAnalysis::~MapAnalysis() {
    m_abandoned = true;
    m_watcher.waitForFinished();
}

void MapAnalysis::UpdateHeatmap() {
    m_wanted.grid = true;
    m_start.start(0);
}

void MapAnalysis::RecolorHeatmap() {
    m_wanted.colors = true;
    m_start.start(0);
}

void MapAnalysis::UpdateAPLocations(bool rebuild) {
    m_wanted.locations = true;
    m_keepLocations &= !rebuild;
    m_start.start(0);
}

void MapAnalysis::Clear() {
    m_start.stop();
    m_abandoned = true;
    m_wanted = {};
    m_heatmap = {};
    m_locations.clear();
    emit HeatmapChanged();
    emit APLocationsChanged();
}

void MapAnalysis::Finish() {
    while (IsBusy()) {
        m_watcher.waitForFinished();
        TakeResult();
        Start();
    }
}

void MapAnalysis::Start() {
    m_start.stop();
    if (m_running || !(m_wanted.grid || m_wanted.colors || m_wanted.locations))
        return;
    const Request request = std::exchange(m_wanted, {});
    const APPaneState pane = m_survey.apPane;
    const bool locate = request.locations && pane.markLocations;
    const bool needsReadings = !pane.apsChecked.isEmpty() && (request.grid || locate);

    const auto work = [this, request, pane, locate, settings = MapSettings::For(m_survey),
                       look = HeatmapLook{pane.thresholdLowDbm, pane.thresholdHighDbm, SurveyLegendStyle(m_survey)},
                       survey = needsReadings ? ReadingsOf(m_survey) : nullptr, proposals = m_survey.movedMarkers,
                       previous = request.grid ? HeatmapImage() : m_heatmap,
                       known = std::exchange(m_keepLocations, true) ? m_locations : std::vector<_APLocation>()] {
        auto result = std::make_shared<Result>();
        if (request.grid) {
            const HeatmapRequest what{pane.apsChecked, HeatmapValueKind::Signal, proposals};
            result->heatmap = survey ? RenderSurveyHeatmap(*survey, settings, what, look) : HeatmapImage();
        } else if (request.colors && !previous.IsNull()) {
            result->heatmap = Chart(previous.grid, look, previous.frame);
        }
        // The format that is quickest to paint, so that the map need not make a copy in it.
        if (result->heatmap)
            result->heatmap->image.convertTo(QImage::Format_ARGB32_Premultiplied);
        if (request.locations) {
            result->locations.emplace();
            if (locate && survey) {
                *result->locations = known;
                CalcAPLocations(*survey, settings, true, pane.apsChecked, *result->locations,
                                [this] { return m_abandoned.load(); });
            }
        }
        return result;
    };
    m_running = true;
    m_abandoned = false;
    m_watcher.setFuture(QtConcurrent::run(work));
}

void MapAnalysis::TakeResult() {
    if (!m_running || !m_watcher.future().isFinished())
        return;
    m_running = false;
    m_start.start(0);
    if (m_abandoned)
        return;
    Result result = std::move(*m_watcher.result());
    if (result.heatmap) {
        m_heatmap = std::move(*result.heatmap);
        emit HeatmapChanged();
    }
    if (result.locations) {
        m_locations = std::move(*result.locations);
        emit APLocationsChanged();
    }
}
