// A test point's marker, and the plots of the rays that it caught.

#include "engine/geometry/PointList.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/SceneIcon.h"
#include "engine/propagation/TestPoint.h"

namespace {

// clang-format off
constexpr std::string_view icon[] = {
    "....................",
    ".............#......",
    ".............#......",
    "......#......#......",
    "......#......#......",
    "......#......#......",
    "......#......#......",
    "......#....###......",
    "......#.####.#......",
    "......###....#......",
    "......#...##.#......",
    "......#.##...#......",
    "......#......#......",
    "......#...##.#......",
    "......#.##...#......",
    "......#......#......",
    "......#....###......",
    "......#.####........",
    "......###...........",
    "....................",
};
// clang-format on

/// White with one source; with more, a colour for each.
Rgb SourceColor(const Ray& ray) {
    const std::size_t sources = EMSource::sourceList().size();
    if (sources < 2)
        return {1, 1, 1};
    const BeamQUICK* beam = GETBEAM(ray.beamId);
    const double index = std::max(0, beam ? EMSource::GetSourceNamedIndex(beam->sourceName) : 0);
    if (sources == 2)
        return {index, 0, 1 - index};
    return {index < 2 ? 1 - index : 0, index == 1 ? 1.0 : 0.0, index > 1 ? index - 1 : 0};
}

} // namespace

ObjectRenderData* TestPoint::NewRecord(ObjectRenderList* records) {
    return records->emplace_back(std::make_unique<ObjectRenderData>()).get();
}

bool TestPoint::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    return DrawSceneIcon(*this, icon, false, *record);
}

bool TestPoint::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    return true;
}

std::vector<PlotSample> TestPoint::ImpulseResponse() {
    std::vector<PlotSample> samples;
    for (Ray* ray : caughtRays) {
        const double delayS = ray->GetEndPhaseDist(ray->origin.diff(Centre())) / speedOfLight;
        samples.push_back({delayS, PowerAtCentreDb(*ray, 0), SourceColor(*ray)});
    }
    m_impulsePlot.Widen(samples);
    return samples;
}

std::vector<PlotSample> TestPoint::ArrivalDirections() {
    std::vector<PlotSample> samples;
    for (const Ray* ray : caughtRays)
        samples.push_back({ray->AzimuthDegrees(), RadiansToDegrees(ray->ElevationRadians()), SourceColor(*ray)});
    m_arrivalPlot.Widen(samples);
    return samples;
}

bool TestPoint::ToIRRenderData(ObjectRenderData* record) {
    m_impulsePlot.DrawStems(ImpulseResponse(), *record);
    record->SetSimRenderID(renderId);
    return true;
}

bool TestPoint::ToIRRenderOutline(ObjectRenderData* record) {
    constexpr RayPlot::LabelFormat nanoseconds{.width = 6, .decimals = 2, .factor = 1e9};
    constexpr RayPlot::LabelFormat decibels{.width = 5, .decimals = 2};
    ImpulseResponse();
    m_impulsePlot.DrawOutline("IR (Impulse Response)", nanoseconds, decibels, *record);
    record->SetSimRenderID(renderId);
    return true;
}

bool TestPoint::ToDOARenderData(ObjectRenderData* record) {
    m_arrivalPlot.DrawDots(ArrivalDirections(), *record);
    record->SetSimRenderID(renderId);
    return true;
}

bool TestPoint::ToDOARenderOutline(ObjectRenderData* record) {
    constexpr RayPlot::LabelFormat degrees{.width = 3, .decimals = 0};
    ArrivalDirections();
    m_arrivalPlot.DrawOutline("DOA (Direction of Arrival)", degrees, degrees, *record);
    record->SetSimRenderID(renderId);
    return true;
}
