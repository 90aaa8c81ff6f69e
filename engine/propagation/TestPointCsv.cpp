// A test point's results as comma-separated lines. Azimuths are in degrees but elevations in radians, as the readers of
// these files expect.

#include "engine/base/AtomicFile.h"
#include "engine/base/NumberText.h"
#include "engine/propagation/BeamPrefetch.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/FirstSegments.h"
#include "engine/propagation/TestPoint.h"

#include <algorithm>
#include <iostream>
#include <tuple>
#include <utility>

namespace {

/// Bytes of a per-ray line in most files, so that a file's text grows only once or twice.
constexpr std::size_t typicalLineBytes = 280;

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
    if (ExportFetched(fileName, nullptr, nullptr))
        return true;
    std::cout << exportFailedMessage;
    return false;
}

bool TestPoint::ExportFetched(const std::string& fileName, std::string* strongest, std::string* summed,
                              const FirstSegments* firsts) const {
    // A worker writes one file after another, so its text keeps its memory from file to file.
    thread_local std::string text;
    text.clear();
    text.reserve(LineHeaderText().size() + caughtRays.size() * typicalLineBytes);
    text.append(LineHeaderText());
    AppendResults(&text, strongest, summed, firsts);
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
    AppendLine(text, *ray, Centre(), PowerAtDb(*ray, Centre(), 0), nullptr);
    out << text;
    return true;
}

void TestPoint::AppendLine(std::string& text, const Ray& ray, const CoordQUICK& centre, double plainPowerDb,
                           const FirstSegments* firsts) const {
    const FirstSegments::Start* start = firsts ? &firsts->Of(ray) : nullptr;
    const Ray& first = start ? *start->first : FirstSegment(ray);
    // Adding the gain to the power without it is the very sum that the power with the gain as offset makes.
    const double powerDb = plainPowerDb + gainRx;
    const double pathM = ray.EndPhaseDistFetched(ray.origin.diff(centre));

    CsvLine line(text);
    line << (start ? start->sourceName : SourceName(first)) << GetName();
    line << ray.End().Quick() << ray.direction.Quick() << ray.AzimuthDegrees() << ray.ElevationRadians();
    line << ray.traceCount << LineOfSight(ray) << powerDb << rxTargetPower;
    line << first.origin.diff(centre) << ray.sourcePowerDB - powerDb;
    if (start)
        line << std::string_view(start->fields);
    else
        AppendStartFields(line, first);
    line << pathM << pathM / speedOfLight;
    line.End(" \n");
}

bool TestPoint::writeMaxLine(std::ostream& out) {
    FetchRayVolumes();
    std::string text;
    AppendResults(nullptr, &text, nullptr);
    out << text;
    return true;
}

bool TestPoint::writeSumHeader(std::ostream& out) {
    out << SumHeaderText();
    return true;
}

bool TestPoint::writeSumRayPowerLine(std::ostream& out) {
    FetchRayVolumes();
    std::string text;
    AppendResults(nullptr, nullptr, &text);
    out << text;
    return !caughtRays.empty();
}

void TestPoint::AppendResults(std::string* rays, std::string* strongest, std::string* summed,
                              const FirstSegments* firsts) const {
    if (caughtRays.empty())
        return;
    const CoordQUICK centre = Centre();
    std::size_t strongestIndex = 0;
    double strongestDb = 0;
    std::size_t strongestStart = 0;
    std::size_t strongestEnd = 0;
    // The rays of one beam are samples of one wave, so only the strongest of each counts in the sum.
    std::vector<std::pair<int, double>> wattsByBeam;
    wattsByBeam.reserve(summed ? caughtRays.size() : 0);
    // The caught rays lie all over memory: the rays of a few lines ahead are asked for early.
    constexpr std::size_t raysAhead = 8;
    for (std::size_t index = 0; index < caughtRays.size(); ++index) {
        if (rays && index + raysAhead < caughtRays.size()) {
            const Ray& later = *caughtRays[index + raysAhead];
            PrefetchBytes(&later, sizeof(Ray));
            if (firsts)
                firsts->Prefetch(later);
        }
        const Ray& ray = *caughtRays[index];
        const double plainDb = PowerAtDb(ray, centre, 0);
        const std::size_t start = rays ? rays->size() : 0;
        if (rays)
            AppendLine(*rays, ray, centre, plainDb, firsts);
        // Of equal ones the first; one that has no power loses to any that has.
        const double powerDb = plainDb + gainRx;
        const double comparedDb = std::isfinite(powerDb) ? powerDb : -std::numeric_limits<double>::infinity();
        if (index == 0 || strongestDb < comparedDb) {
            std::tie(strongestIndex, strongestDb) = std::pair(index, comparedDb);
            std::tie(strongestStart, strongestEnd) = std::pair(start, rays ? rays->size() : 0);
        }
        if (summed) {
            const double watts = FromDecibels(plainDb);
            wattsByBeam.emplace_back(ray.beamId, std::isfinite(watts) ? watts : 0.0);
        }
    }
    if (strongest && rays)
        strongest->append(*rays, strongestStart, strongestEnd - strongestStart);
    else if (strongest)
        AppendLine(*strongest, *caughtRays[strongestIndex], centre, PowerAtDb(*caughtRays[strongestIndex], centre, 0),
                   firsts);
    if (summed)
        AppendSumLine(*summed, wattsByBeam, centre);
}

void TestPoint::AppendSumLine(std::string& text, std::vector<std::pair<int, double>>& wattsByBeam,
                              const CoordQUICK& centre) const {
    // Summed in the order of the beams' ids, so that the last digit does not depend on the order of the catches.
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
    line << first.origin.Quick() << csvStartTime << first.GetPower() << first.startPhase;
    line.End(", \n");
}
