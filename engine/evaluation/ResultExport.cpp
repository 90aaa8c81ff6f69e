// The results of the last calculation as comma-separated files on the user's desktop.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/AtomicFile.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/TestPoint.h"

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

constexpr std::string_view filePrefix = "/Kestrane_export_";
constexpr int startTime = 0;

/// The desktop when there is one, else the home folder itself; empty without a home.
std::string ExportFolder() {
    const char* home = std::getenv("HOME");
    if (!home || !*home)
        return {};
    std::string desktop = std::string(home) + "/Desktop";
    std::error_code error;
    return std::filesystem::is_directory(desktop, error) ? desktop : std::string(home);
}

/// A name may come from a file, so nothing in it may lead out of the folder or hide in a control character.
std::string FileNamePart(std::string_view name) {
    std::string part(name);
    for (char& c : part) {
        const auto code = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || code < 0x20 || code == 0x7f)
            c = '_';
    }
    return part;
}

void WriteAllRaysLine(std::ostream& out, const BeamQUICK& beam, const Ray& ray) {
    CsvLine line;
    line << beam.sourceName << ray.origin << ray.direction << ray.AzimuthDegrees() << ray.ElevationRadians();
    line << startTime << ray.GetPower() << ray.GetStartPhase() << ray.end;
    if (const Ray* first = ray.getOriginalRay())
        line << first->AzimuthDegrees() << first->ElevationRadians() << first->GetPower();
    else
        line << ""
             << ""
             << "";
    line << ray.GetFrequency();
    out << line.Text() << "\n";
}

} // namespace

bool SimEvaluation::ExportSimResults() {
    const std::string folder = ExportFolder();
    if (folder.empty()) {
        errorLog_p() << "The results cannot be exported: HOME is not set\n";
        return false;
    }
    bool allWritten = true;
    const std::vector<TestPoint*>& points = TestPoint::testPointList();
    for (TestPoint* point : points) {
        const std::string path = folder + std::string(filePrefix) + FileNamePart(point->GetName()) + ".csv";
        allWritten = point->Export(path) && allWritten;
    }

    const auto writeSummary = [&folder, &allWritten](std::string_view name, const std::ostringstream& text) {
        const std::string path = folder + std::string(filePrefix) + std::string(name) + ".csv";
        if (!ReplaceFile(path, text.view(), FileSync::Cached)) {
            errorLog_p() << "Could not write " << path << "\n";
            allWritten = false;
        }
    };

    std::ostringstream strongest;
    strongest << "export Max rx ray power\n";
    for (TestPoint* point : points) {
        if (point == points.front())
            TestPoint::writeLineHeader(strongest);
        point->writeMaxLine(strongest);
    }
    writeSummary("rxMaxRayPower", strongest);

    std::ostringstream summed;
    summed << "export Sum rx power\n";
    for (TestPoint* point : points) {
        if (point == points.front())
            TestPoint::writeSumHeader(summed);
        point->writeSumRayPowerLine(summed);
    }
    writeSummary("rxSumRayPower", summed);

    std::ostringstream allRays;
    allRays << "export all ray data\n"
            << "sourceName, start_x, start_y, start_z, dir_x, dir_y, dir_z, start_az, start_el, start_time, "
               "start_power, start_phase, end_x, end_y, end_z, orig_az, orig_el, orig_power, frequency\n";
    if (resultsDoc) {
        for (const SimulationResults* results : resultsDoc->resultGroups) {
            for (const EMRadiation* radiation : results->emRadiations) {
                for (auto beamId = radiation->GetBeamRaysBeginIt(); beamId != radiation->GetBeamRaysEndIt(); ++beamId) {
                    const BeamQUICK* beam = GETBEAM(*beamId);
                    if (!beam)
                        continue;
                    for (auto ray = beam->RaysBeginIt(); ray != beam->RaysEndIt(); ++ray)
                        WriteAllRaysLine(allRays, *beam, *ray->second);
                }
            }
        }
    }
    writeSummary("allRays", allRays);
    return allWritten;
}
