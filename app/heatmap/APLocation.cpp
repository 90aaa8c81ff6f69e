#include "app/heatmap/APLocation.h"

#include "app/document/APFilter.h"
#include "app/document/CMapCoords.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/CContourGraph.h"

namespace {

int PeakThreshold(std::span<const float> values) {
    constexpr std::size_t kPeakLevels = 20;
    std::set<int> highest;
    for (float value : values) {
        if (highest.size() == kPeakLevels && int(value) <= *highest.begin())
            continue;
        highest.insert(int(value));
        if (highest.size() > kPeakLevels)
            highest.erase(highest.begin());
    }
    return highest.size() > 1 ? *highest.begin() : 0;
}

} // namespace

std::optional<QPoint> CalcWeightedAPLocation(const GridLayout& grid, std::span<const float> values) {
    const int threshold = PeakThreshold(values);
    double totalWeight = 0;
    QPointF weightedNodes;
    for (int node = 0; node < std::ssize(values); ++node) {
        const double lead = int(values[node]) - threshold;
        if (lead > 0) {
            totalWeight += lead * lead;
            weightedNodes += QPointF(node % grid.cols, node / grid.cols) * (lead * lead);
        }
    }
    if (totalWeight <= 1)
        return std::nullopt;
    const QPointF centerMm = grid.NodeMm(weightedNodes.x() / totalWeight, weightedNodes.y() / totalWeight);
    return QPoint(TruncateToInt(centerMm.x()), TruncateToInt(centerMm.y()));
}

bool CalcAPLocations(const SurveyData& survey, const MapSettings& settings, bool keepExisting, const QString& apFilter,
                     std::vector<_APLocation>& locations, const CancelCheck& cancelled) {
    std::set<int> wanted = ParseAPFilter(apFilter, int(survey.accessPoints.size())).apIndices;
    std::vector<_APLocation> kept;
    for (const _APLocation& location : locations) {
        if (keepExisting && wanted.erase(location.apIndex))
            kept.push_back(location);
    }
    locations = std::move(kept);

    const std::optional<GridLayout> grid = InitGrid(survey, settings, GridArea::DataPoints);
    if (!grid || wanted.empty())
        return true;

    const CContourGraph graph(survey, settings, *grid);
    const std::vector<int> apIndices(wanted.begin(), wanted.end());
    std::vector<std::optional<QPoint>> estimates(apIndices.size());
    const auto estimate = [&](int i) {
        std::vector<SamplePoint> samples = graph.GetSamplePoints({HeatmapValueKind::Signal, {apIndices[i]}});
        estimates[i] = CalcWeightedAPLocation(*grid, graph.InterpolateMBA(std::move(samples), LatticeBudget::Reduced));
    };
    if (!ParallelFor(int(apIndices.size()), estimate, cancelled))
        return false;

    for (std::size_t i = 0; i < apIndices.size(); ++i) {
        if (estimates[i])
            locations.push_back({.x = estimates[i]->x(), .y = estimates[i]->y(), .apIndex = apIndices[i]});
    }
    return true;
}

std::vector<_APLocation> APMarkerLocations(const SurveyData& survey) {
    std::vector<_APLocation> locations;
    for (const _RAPEntry& marker : survey.markers)
        locations.push_back({.x = marker.x, .y = marker.y, .apIndex = marker.apIndex, .radioId = marker.id});
    return locations;
}
