// A test point's results as comma-separated lines. Azimuths are in degrees but elevations in radians, as the readers of
// these files expect.

#include "engine/base/AtomicFile.h"
#include "engine/base/NumberText.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/TestPoint.h"

#include <iostream>
#include <map>
#include <sstream>

namespace {

constexpr int startTime = 0;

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

} // namespace

bool TestPoint::Export(const std::string& fileName) {
    std::ostringstream text;
    writeLineHeader(text);
    for (Ray* ray : caughtRays)
        writeLine(text, ray);
    // Results can be exported again, so they need not wait for the disk.
    if (ReplaceFile(fileName, text.view(), FileSync::Cached))
        return true;
    std::cout << "file open failed\n";
    return false;
}

bool TestPoint::writeLineHeader(std::ostream& out) {
    out << "TX, RX, end_x, end_y, end_z, end_dx, end_dy, end_dz, end_az, end_el, tNum, LOS, ray_power, expect_power, "
           "LOS_dist, powerLoss, start_x, start_y, start_z, dir_x, dir_y, dir_z, start_az, start_el, start_time, "
           "start_power, start_phase, end_phase_distance, end_delay\n";
    return true;
}

bool TestPoint::writeLine(std::ostream& out, Ray* ray) {
    const Ray& first = FirstSegment(*ray);
    const CoordQUICK centre = Centre();
    const double powerDb = PowerAtCentreDb(*ray, gainRx);
    const double pathM = ray->GetEndPhaseDist(ray->origin.diff(centre));

    CsvLine line;
    line << SourceName(first) << GetName();
    line << ray->end << ray->direction << ray->AzimuthDegrees() << ray->ElevationRadians();
    line << ray->traceCount << LineOfSight(*ray) << powerDb << rxTargetPower;
    line << first.origin.diff(centre) << ray->sourcePowerDB - powerDb;
    line << first.origin << first.direction << first.AzimuthDegrees() << first.ElevationRadians();
    line << startTime << first.sourcePowerDB << first.startPhase << pathM << pathM / speedOfLight;
    out << line.Text() << " \n";
    return true;
}

bool TestPoint::writeMaxLine(std::ostream& out) {
    const auto strongest = std::ranges::max_element(caughtRays, {}, [this](Ray* ray) {
        const double powerDb = PowerAtCentreDb(*ray, gainRx);
        return std::isfinite(powerDb) ? powerDb : -std::numeric_limits<double>::infinity();
    });
    return strongest == caughtRays.end() || writeLine(out, *strongest);
}

bool TestPoint::writeSumHeader(std::ostream& out) {
    out << "TX, RX, end_x, end_y, end_z, LOS, sum_power, expect_power, LOS_dist, powerLoss, beamCount, start_x, "
           "start_y, start_z, start_time, start_power, start_phase\n";
    return true;
}

bool TestPoint::writeSumRayPowerLine(std::ostream& out) {
    if (caughtRays.empty())
        return false;

    // The rays of one beam are samples of one wave, so only the strongest of each counts.
    std::map<int, double> wattsByBeam;
    for (Ray* ray : caughtRays) {
        double& strongest = wattsByBeam[ray->beamId];
        if (const double watts = FromDecibels(PowerAtCentreDb(*ray, 0)); std::isfinite(watts))
            strongest = std::max(strongest, watts);
    }
    double totalWatts = 0;
    for (const auto& [beamId, watts] : wattsByBeam)
        totalWatts += watts;
    const double sumDb = ToDecibels(totalWatts) + gainRx;

    const Ray& ray = *caughtRays.front();
    const Ray& first = FirstSegment(ray);
    CsvLine line;
    line << SourceName(first) << GetName() << Centre() << LineOfSight(ray) << sumDb << rxTargetPower;
    line << first.origin.diff(Centre()) << ray.sourcePowerDB - sumDb << static_cast<int>(wattsByBeam.size());
    line << first.origin << startTime << first.sourcePowerDB << first.startPhase;
    out << line.Text() << ", \n";
    return true;
}
