// A test point's results as comma-separated lines. Azimuths are in degrees but elevations in radians, as the readers of
// these files expect.

#include "engine/base/AtomicFile.h"
#include "engine/base/NumberText.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/TestPoint.h"

#include <algorithm>
#include <iostream>
#include <utility>

namespace {

constexpr int startTime = 0;
/// Bytes of a per-ray line in most files, so that a file's text grows only once or twice.
constexpr std::size_t typicalLineBytes = 280;

/// The ray itself where its chain is broken.
const Ray& FirstSegment(const Ray& ray) {
    const Ray* first = ray.getOriginalRay();
    return first ? *first : ray;
}

std::string_view SourceName(const Ray& ray) {
    const BeamQUICK* beam = GETBEAM(ray.beamId);
    return beam ? std::string_view(beam->sourceName) : std::string_view();
}

std::string_view LineOfSight(const Ray& ray) {
    return ray.traceCount == 0 ? "Y" : "N";
}

double PowerAtDb(const Ray& ray, const CoordQUICK& centre, double offsetDb) {
    return ray.PowerAtDistDbFetched(ray.origin.diff(centre), offsetDb);
}

} // namespace

std::string_view TestPoint::LineHeaderText() {
    return "TX, RX, end_x, end_y, end_z, end_dx, end_dy, end_dz, end_az, end_el, tNum, LOS, ray_power, expect_power, "
           "LOS_dist, powerLoss, start_x, start_y, start_z, dir_x, dir_y, dir_z, start_az, start_el, start_time, "
           "start_power, start_phase, end_phase_distance, end_delay\n";
}

std::string_view TestPoint::SumHeaderText() {
    return "TX, RX, end_x, end_y, end_z, LOS, sum_power, expect_power, LOS_dist, powerLoss, beamCount, start_x, "
           "start_y, start_z, start_time, start_power, start_phase\n";
}

const char* const TestPoint::exportFailedMessage = "file open failed\n";

void TestPoint::FetchRayVolumes() {
    for (Ray* ray : caughtRays)
        ray->checkVolume();
}

bool TestPoint::Export(const std::string& fileName) {
    FetchRayVolumes();
    if (ExportFetched(fileName))
        return true;
    std::cout << exportFailedMessage;
    return false;
}

bool TestPoint::ExportFetched(const std::string& fileName) const {
    std::string text;
    text.reserve(LineHeaderText().size() + caughtRays.size() * typicalLineBytes);
    text.append(LineHeaderText());
    const CoordQUICK centre = Centre();
    for (const Ray* ray : caughtRays)
        AppendLine(text, *ray, centre);
    // Results can be exported again, so they need not wait for the disk.
    return ReplaceFile(fileName, text, FileSync::Cached);
}

bool TestPoint::writeLineHeader(std::ostream& out) {
    out << LineHeaderText();
    return true;
}

bool TestPoint::writeLine(std::ostream& out, Ray* ray) {
    ray->checkVolume();
    std::string text;
    AppendLine(text, *ray, Centre());
    out << text;
    return true;
}

void TestPoint::AppendLine(std::string& text, const Ray& ray, const CoordQUICK& centre) const {
    const Ray& first = FirstSegment(ray);
    const double powerDb = PowerAtDb(ray, centre, gainRx);
    const double pathM = ray.EndPhaseDistFetched(ray.origin.diff(centre));

    CsvLine line(text);
    line << SourceName(first) << GetName();
    line << ray.end << ray.direction << ray.AzimuthDegrees() << ray.ElevationRadians();
    line << ray.traceCount << LineOfSight(ray) << powerDb << rxTargetPower;
    line << first.origin.diff(centre) << ray.sourcePowerDB - powerDb;
    line << first.origin << first.direction << first.AzimuthDegrees() << first.ElevationRadians();
    line << startTime << first.sourcePowerDB << first.startPhase << pathM << pathM / speedOfLight;
    text.append(" \n");
}

bool TestPoint::writeMaxLine(std::ostream& out) {
    FetchRayVolumes();
    std::string text;
    AppendMaxLineFetched(text);
    out << text;
    return true;
}

void TestPoint::AppendMaxLineFetched(std::string& text) const {
    const CoordQUICK centre = Centre();
    const auto strongest = std::ranges::max_element(caughtRays, {}, [this, &centre](const Ray* ray) {
        const double powerDb = PowerAtDb(*ray, centre, gainRx);
        return std::isfinite(powerDb) ? powerDb : -std::numeric_limits<double>::infinity();
    });
    if (strongest != caughtRays.end())
        AppendLine(text, **strongest, centre);
}

bool TestPoint::writeSumHeader(std::ostream& out) {
    out << SumHeaderText();
    return true;
}

bool TestPoint::writeSumRayPowerLine(std::ostream& out) {
    FetchRayVolumes();
    std::string text;
    const bool written = AppendSumRayPowerLineFetched(text);
    out << text;
    return written;
}

bool TestPoint::AppendSumRayPowerLineFetched(std::string& text) const {
    if (caughtRays.empty())
        return false;

    // The rays of one beam are samples of one wave, so only the strongest of each counts. The beams are summed in
    // the order of their ids, so that the last digit does not depend on the order of the catches.
    const CoordQUICK centre = Centre();
    std::vector<std::pair<int, double>> wattsByBeam;
    wattsByBeam.reserve(caughtRays.size());
    for (const Ray* ray : caughtRays) {
        const double watts = FromDecibels(PowerAtDb(*ray, centre, 0));
        wattsByBeam.emplace_back(ray->beamId, std::isfinite(watts) ? watts : 0.0);
    }
    std::ranges::sort(wattsByBeam);
    double totalWatts = 0;
    int beamCount = 0;
    for (auto beam = wattsByBeam.begin(); beam != wattsByBeam.end(); ++beamCount) {
        // Sorted, so the last entry of a beam is its strongest.
        const auto next = std::ranges::find_if(beam, wattsByBeam.end(),
                                               [id = beam->first](const auto& entry) { return entry.first != id; });
        totalWatts += std::prev(next)->second;
        beam = next;
    }
    const double sumDb = ToDecibels(totalWatts) + gainRx;

    const Ray& ray = *caughtRays.front();
    const Ray& first = FirstSegment(ray);
    CsvLine line(text);
    line << SourceName(first) << GetName() << centre << LineOfSight(ray) << sumDb << rxTargetPower;
    line << first.origin.diff(centre) << ray.sourcePowerDB - sumDb << beamCount;
    line << first.origin << startTime << first.sourcePowerDB << first.startPhase;
    text.append(", \n");
    return true;
}
