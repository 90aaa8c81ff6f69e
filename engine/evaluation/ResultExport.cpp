// The results of the last calculation as comma-separated files on the user's desktop.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/WorkerPool.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/CsvLine.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/FirstSegments.h"
#include "engine/propagation/TestPoint.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <unordered_map>

namespace {

constexpr std::string_view filePrefix = "/Kestrane_export_";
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

void AppendAllRaysLine(std::string& text, const BeamQUICK& beam, const Ray& ray) {
    CsvLine line(text);
    line << beam.sourceName << ray.origin.Quick() << ray.direction.Quick() << ray.AzimuthDegrees()
         << ray.ElevationRadians();
    line << csvStartTime << ray.GetPower() << ray.GetStartPhase() << ray.End().Quick();
    if (const Ray* first = ray.getOriginalRay())
        line << first->AzimuthDegrees() << first->ElevationRadians() << first->GetPower();
    else
        line << ""
             << ""
             << "";
    line << ray.GetFrequency();
    line.End("\n");
}

/// The beams of the results in the order of the all-rays file, each with the number of rays written before it.
struct ExportedBeams {
    std::vector<const BeamQUICK*> beams;
    std::vector<std::size_t> raysBefore;
};

ExportedBeams BeamsOf(const SimulationDocument* document) {
    ExportedBeams exported;
    if (!document)
        return exported;
    std::size_t rays = 0;
    for (const SimulationResults* results : document->resultGroups) {
        for (const EMRadiation* radiation : results->emRadiations) {
            for (auto beamId = radiation->GetBeamRaysBeginIt(); beamId != radiation->GetBeamRaysEndIt(); ++beamId) {
                if (const BeamQUICK* beam = GETBEAM(*beamId)) {
                    exported.beams.push_back(beam);
                    exported.raysBefore.push_back(rays);
                    rays += static_cast<std::size_t>(beam->GetRaysCount());
                }
            }
        }
    }
    exported.raysBefore.push_back(rays);
    return exported;
}

/// Splits the beams into parts of about `raysPerPart` rays; gives the index of the first beam of each part and, last,
/// the number of beams.
std::vector<std::size_t> PartsOf(const ExportedBeams& exported, std::size_t raysPerPart) {
    std::vector<std::size_t> firstBeams = {0};
    for (std::size_t beam = 0; beam < exported.beams.size(); ++beam) {
        if (exported.raysBefore[beam] - exported.raysBefore[firstBeams.back()] >= raysPerPart)
            firstBeams.push_back(beam);
    }
    if (!exported.beams.empty())
        firstBeams.push_back(exported.beams.size());
    return firstBeams;
}

/// Calls `task(i)` once for every i below `count`, on the pool's threads, the calling thread among them. Each item is
/// a share of its own, taken by whichever thread is free: a part of the all-rays file costs as much as dozens of test
/// points.
template <class Task>
void OnPool(WorkerPool& pool, std::size_t count, const Task& task) {
    pool.ForShares(count, count, [&task](std::size_t first, std::size_t end, std::size_t) {
        for (std::size_t item = first; item < end; ++item)
            task(item);
    });
}

/// Rays in one part of the all-rays file, small enough that the parts share out among the processors.
constexpr std::size_t raysPerPart = 20000;
/// Bytes of a line of the all-rays file in most runs.
constexpr std::size_t typicalAllRaysLineBytes = 220;

} // namespace

bool SimEvaluation::ExportSimResults() {
    const std::string folder = ExportFolder();
    if (folder.empty()) {
        errorLog_p() << "The results cannot be exported: HOME is not set\n";
        return false;
    }
    const std::vector<TestPoint*>& points = TestPoint::testPointList();
    // The pool that the calculations keep, so that an export after a calculation starts no threads.
    std::unique_ptr<WorkerPool> pool = WorkerPool::Reuse(m_threadCount);
    // Test points share rays, and asking a ray for its power first stores its volume's optics in it. Done first for
    // all of them, the rest only reads, and the files are written on the calculation's threads. Each piece of text has
    // its place, so the files do not depend on which thread is faster.
    const FirstSegments firsts(*pool, points);
    const ExportedBeams exported = BeamsOf(resultsDoc);
    const std::vector<std::size_t> parts = PartsOf(exported, raysPerPart);
    const std::size_t partCount = parts.empty() ? 0 : parts.size() - 1;

    struct PointText {
        std::string strongest;
        std::string summed;
        bool written = false;
    };
    std::vector<PointText> pointTexts(points.size());
    const auto pathOf = [&folder](std::string_view name) {
        return folder + std::string(filePrefix) + std::string(name) + ".csv";
    };
    const std::string allRaysPath = pathOf("allRays");
    // Test points whose names make the same file name would write that file from two threads at once, and which of
    // them is left would depend on timing: the one that comes last in the list writes it, as one thread writing them
    // in turn would leave it. The all-rays file comes after all of them, though it is written during the round.
    std::vector<std::string> paths;
    std::unordered_map<std::string_view, std::size_t> lastWithPath;
    paths.reserve(points.size());
    for (const TestPoint* point : points)
        paths.push_back(pathOf(FileNamePart(point->GetName())));
    for (std::size_t point = 0; point < points.size(); ++point)
        lastWithPath[paths[point]] = point;
    lastWithPath[allRaysPath] = points.size();

    std::vector<std::string> allRaysParts(partCount);
    bool allRaysWritten = false;
    // Whichever thread finishes the last part writes the file, while the others go on with the test points, and gives
    // back the parts' memory.
    std::atomic<std::size_t> partsLeft = partCount;
    const auto writeAllRays = [&allRaysParts, &allRaysPath, &allRaysWritten] {
        constexpr std::string_view allRaysHead =
            "export all ray data\n"
            "sourceName, start_x, start_y, start_z, dir_x, dir_y, dir_z, start_az, start_el, start_time, start_power, "
            "start_phase, end_x, end_y, end_z, orig_az, orig_el, orig_power, frequency\n";
        std::vector<std::string_view> allRays = {allRaysHead};
        allRays.insert(allRays.end(), allRaysParts.begin(), allRaysParts.end());
        allRaysWritten = ReplaceFile(allRaysPath, allRays, FileSync::Cached);
        allRaysParts = {};
    };
    if (partCount == 0)
        writeAllRays();
    // The parts of the all-rays file come first, since a part holds more than the file of a test point.
    OnPool(*pool, partCount + points.size(), [&](std::size_t item) {
        if (item < partCount) {
            std::string& text = allRaysParts[item];
            text.reserve((exported.raysBefore[parts[item + 1]] - exported.raysBefore[parts[item]]) *
                         typicalAllRaysLineBytes);
            for (std::size_t beam = parts[item]; beam < parts[item + 1]; ++beam) {
                for (auto ray = exported.beams[beam]->RaysBeginIt(); ray != exported.beams[beam]->RaysEndIt(); ++ray)
                    AppendAllRaysLine(text, *exported.beams[beam], *ray->second);
            }
            // The last to count down sees every part's text complete.
            if (partsLeft.fetch_sub(1, std::memory_order_acq_rel) == 1)
                writeAllRays();
            return;
        }
        const std::size_t number = item - partCount;
        const TestPoint& point = *points[number];
        PointText& text = pointTexts[number];
        if (lastWithPath.at(paths[number]) != number) {
            point.AppendFetchedSummary(&text.strongest, &text.summed, &firsts);
            text.written = true;
            return;
        }
        text.written = point.ExportFetched(paths[number], &text.strongest, &text.summed, &firsts);
    });
    WorkerPool::Keep(std::move(pool));

    bool allWritten = true;
    for (const PointText& text : pointTexts) {
        if (!text.written) {
            std::cout << TestPoint::exportFailedMessage;
            allWritten = false;
        }
    }
    const auto reportUnwritten = [&allWritten](const std::string& path) {
        errorLog_p() << "Could not write " << path << "\n";
        allWritten = false;
    };
    const auto writeSummary = [&](std::string_view name, std::string_view text) {
        if (const std::string path = pathOf(name); !ReplaceFile(path, text, FileSync::Cached))
            reportUnwritten(path);
    };

    // A header only before the first test point, so that without test points there is only the title.
    std::string strongest = "export Max rx ray power\n";
    std::string summed = "export Sum rx power\n";
    if (!points.empty()) {
        strongest.append(TestPoint::LineHeaderText());
        summed.append(TestPoint::SumHeaderText());
    }
    for (const PointText& text : pointTexts) {
        strongest.append(text.strongest);
        summed.append(text.summed);
    }
    writeSummary("rxMaxRayPower", strongest);
    writeSummary("rxSumRayPower", summed);
    if (!allRaysWritten)
        reportUnwritten(allRaysPath);
    return allWritten;
}
