#include "engine/evaluation/TestFloor_test.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/EMSource.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

/// Points HOME at a scratch folder until the end of the scope.
class ScratchHome {
public:
    ScratchHome() {
        const char* home = std::getenv("HOME");
        m_earlier = home ? home : "";
        setenv("HOME", folder.Path().c_str(), 1);
    }
    ~ScratchHome() { setenv("HOME", m_earlier.c_str(), 1); }
    ScratchHome(const ScratchHome&) = delete;
    ScratchHome& operator=(const ScratchHome&) = delete;

    const ScratchFolder folder;

private:
    std::string m_earlier;
};

std::vector<std::string> Lines(const fs::path& path) {
    std::ifstream file(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (std::size_t comma; (comma = line.find(", ", start)) != std::string::npos; start = comma + 2)
        fields.push_back(line.substr(start, comma - start));
    fields.push_back(line.substr(start));
    return fields;
}

/// A 0.1 W source with 8 dBi on channel 1 (12.43 cm), 5 m from a test point with a gain of 1 dBi, in free space with
/// the exponent 2: -10 + 8 - 20 log10(4 pi 5 / 0.12429) + 1 = -55.07 dBW.
class ExportedResults : public testing::Test {
protected:
    ExportedResults() {
        ApplySettings(floor.building, {{PN_PWRWATT, 0.1},
                                       {PN_GAINTX, 8.0},
                                       {PN_FREQCHAN, PV_CHANNEL24_1},
                                       {PN_RPAT, PV_PATTERN_OMNIDIRECTIONAL},
                                       {PN_RXSIZ, 1.0},
                                       {PN_GAINRX, 1.0}});
        const Coordinates source(5, -5, 0);
        floor.building.NewEMSource(&source);
        const Coordinates receiver(10, -5, 0);
        floor.building.NewTestPoint(&receiver);
        point = floor.building.testPoints.back();
        // Threads, so that what is written cannot depend on which is faster.
        floor.driver.SetThreadCount(4);
    }

    fs::path Exported(const std::string& name) const {
        return home.folder.Path() / ("Kestrane_export_" + name + ".csv");
    }

    ScratchHome home;
    TestFloor floor;
    TestPoint* point = nullptr;
};

TEST_F(ExportedResults, GiveTheStrongestAndTheSummedPowerOfEachTestPoint) {
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    ASSERT_TRUE(floor.driver.ExportSimResults());

    const std::vector<std::string> strongest = Lines(Exported("rxMaxRayPower"));
    ASSERT_EQ(strongest.size(), 3U);
    EXPECT_EQ(strongest[0], "export Max rx ray power");
    EXPECT_EQ(Fields(strongest[1]).size(), 29U);
    const std::vector<std::string> ray = Fields(strongest[2]);
    ASSERT_EQ(ray.size(), 29U);
    EXPECT_EQ(ray[1], point->GetName());
    EXPECT_EQ(ray[11], "Y");
    EXPECT_NEAR(std::stod(ray[12]), -55.07, 0.01);
    EXPECT_NEAR(std::stod(ray[15]), 53.07, 0.01);

    const std::vector<std::string> summed = Lines(Exported("rxSumRayPower"));
    ASSERT_EQ(summed.size(), 3U);
    EXPECT_EQ(summed[0], "export Sum rx power");
    const std::vector<std::string> sum = Fields(summed[2]);
    EXPECT_EQ(sum[5], "Y");
    EXPECT_NEAR(std::stod(sum[6]), -55.07, 0.01);
    EXPECT_NEAR(std::stod(sum[9]), 53.07, 0.01);
    EXPECT_EQ(sum[10], "1");

    const std::vector<std::string> own = Lines(Exported(point->GetName()));
    ASSERT_GE(own.size(), 2U);
    EXPECT_EQ(own[0], strongest[1]);

    const std::vector<std::string> all = Lines(Exported("allRays"));
    ASSERT_GT(all.size(), 2U);
    EXPECT_EQ(all[0], "export all ray data");
    EXPECT_EQ(Fields(all[1]).size(), 19U);
    for (std::size_t line = 2; line < all.size(); ++line) {
        const std::vector<std::string> fields = Fields(all[line]);
        ASSERT_EQ(fields.size(), 19U) << all[line];
        EXPECT_EQ(fields[0], floor.building.sources.back()->GetName());
        EXPECT_NEAR(std::stod(fields[18]), 2.412e9, 1e4);
    }
}

TEST_F(ExportedResults, GoToTheDesktopWhenThereIsOneAndElseToTheHomeFolder) {
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    ASSERT_TRUE(floor.driver.ExportSimResults());
    EXPECT_TRUE(fs::exists(Exported("allRays")));

    fs::create_directory(home.folder.Path() / "Desktop");
    ASSERT_TRUE(floor.driver.ExportSimResults());
    for (const char* name : {"rxMaxRayPower", "rxSumRayPower", "allRays"})
        EXPECT_TRUE(fs::exists(home.folder.Path() / "Desktop" / ("Kestrane_export_" + std::string(name) + ".csv")));
}

TEST_F(ExportedResults, KeepANameFromAFileInsideTheFolder) {
    point->SetName("../up/\tdown\\");
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    ASSERT_TRUE(floor.driver.ExportSimResults());
    EXPECT_TRUE(fs::exists(home.folder.Path() / "Kestrane_export_.._up__down_.csv"));
    EXPECT_FALSE(fs::exists(home.folder.Path() / "up"));
}

// Points whose names give the same file all write it; which is left must not depend on the threads' timing.
TEST_F(ExportedResults, LeaveTheFileOfEqualNamesToTheLastPointOfThatName) {
    std::vector<TestPoint*> twins = {point};
    for (const double x : {6.0, 7.0, 8.0, 9.0, 12.0, 13.0}) {
        const Coordinates position(x, -5, 0);
        floor.building.NewTestPoint(&position);
        twins.push_back(floor.building.testPoints.back());
    }
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    // What the last one writes when no other point has its name.
    for (std::size_t twin = 0; twin + 1 < twins.size(); ++twin)
        twins[twin]->SetName("other " + std::to_string(twin));
    twins.back()->SetName("Twin");
    ASSERT_TRUE(floor.driver.ExportSimResults());
    const std::vector<std::string> alone = Lines(Exported("Twin"));
    ASSERT_GE(alone.size(), 2U);

    for (TestPoint* twin : twins)
        twin->SetName("Twin");
    for (int round = 0; round < 10; ++round) {
        ASSERT_TRUE(floor.driver.ExportSimResults());
        EXPECT_EQ(Lines(Exported("Twin")), alone) << round;
        // Every point still has its lines in the summaries.
        EXPECT_EQ(Lines(Exported("rxMaxRayPower")).size(), twins.size() + 2);
        EXPECT_EQ(Lines(Exported("rxSumRayPower")).size(), twins.size() + 2);
    }
}

// The export's own files are written while the test points' files are, yet always replace a point's file of their name.
TEST_F(ExportedResults, LeaveTheFilesOfTheWholeExportToTheExport) {
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    const std::pair<const char*, const char*> titles[] = {{"allRays", "export all ray data"},
                                                          {"rxMaxRayPower", "export Max rx ray power"},
                                                          {"rxSumRayPower", "export Sum rx power"}};
    for (const auto& [name, title] : titles) {
        point->SetName(name);
        for (int round = 0; round < 10; ++round) {
            ASSERT_TRUE(floor.driver.ExportSimResults());
            const std::vector<std::string> lines = Lines(Exported(name));
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), title) << round;
        }
    }
}

TEST_F(ExportedResults, ReportAFileThatCannotBeWritten) {
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    for (const char* unwritable : {"rxSumRayPower", "allRays"}) {
        fs::remove(Exported(unwritable));
        fs::create_directory(Exported(unwritable));
        EXPECT_FALSE(floor.driver.ExportSimResults()) << unwritable;
        // The others are still written.
        EXPECT_EQ(Lines(Exported("rxMaxRayPower")).size(), 3U);
        for (const std::string& written : {std::string("rxSumRayPower"), std::string("allRays"), point->GetName()})
            EXPECT_TRUE(written == unwritable || fs::is_regular_file(Exported(written))) << written;
        fs::remove(Exported(unwritable));
    }
}

TEST(ExportWithoutTestPoints, WritesOnlyTheTitlesAndNoRays) {
    const ScratchHome home;
    SimEvaluation driver;
    ASSERT_TRUE(driver.ExportSimResults());
    EXPECT_EQ(Lines(home.folder.Path() / "Kestrane_export_rxMaxRayPower.csv"),
              std::vector<std::string>{"export Max rx ray power"});
    EXPECT_EQ(Lines(home.folder.Path() / "Kestrane_export_rxSumRayPower.csv"),
              std::vector<std::string>{"export Sum rx power"});
    EXPECT_EQ(Lines(home.folder.Path() / "Kestrane_export_allRays.csv").size(), 2U);
}

/// The files as a plain stream writes them: field after field with the stream's default formatting ("%g" with six
/// digits) in the classic locale, in the layout the readers of the files know. The export has to match it byte for
/// byte, however it gets there.
class PlainLines {
public:
    PlainLines() { m_out.imbue(std::locale::classic()); }

    template <class Field>
    requires(!std::is_base_of_v<VectorQUICK, Field> && !std::is_same_v<CoordXYZ, Field> &&
             !std::is_same_v<DirXYZ, Field>) PlainLines&
    operator<<(const Field& field) {
        m_out << (m_started ? ", " : "") << field;
        m_started = true;
        return *this;
    }
    PlainLines& operator<<(const VectorQUICK& vector) { return *this << vector.x << vector.y << vector.z; }
    PlainLines& operator<<(const CoordXYZ& point) { return *this << point.Quick(); }
    PlainLines& operator<<(const DirXYZ& direction) { return *this << direction.Quick(); }
    void End(const char* end) {
        m_out << end;
        m_started = false;
    }
    void Text(const char* text) { m_out << text; }
    std::string Str() const { return m_out.str(); }

private:
    std::ostringstream m_out;
    bool m_started = false;
};

const char* const rayHeader = "TX, RX, end_x, end_y, end_z, end_dx, end_dy, end_dz, end_az, end_el, tNum, LOS, "
                              "ray_power, expect_power, LOS_dist, powerLoss, start_x, start_y, start_z, dir_x, dir_y, "
                              "dir_z, start_az, start_el, start_time, start_power, start_phase, end_phase_distance, "
                              "end_delay\n";

std::string BeamSource(const Ray& ray) {
    const BeamQUICK* beam = GETBEAM(ray.beamId);
    return beam ? beam->sourceName.Text() : "";
}

struct PointValues {
    explicit PointValues(TestPoint& point) : centre(point.GetCentre()) {
        point.GetParameterValue(PN_GAINRX, gainDb);
        point.GetParameterValue(PN_RXPWR, expectedDbw);
    }
    CoordQUICK centre;
    double gainDb = 0;
    double expectedDbw = 0;
};

void PlainRayLine(PlainLines& lines, TestPoint& point, Ray& ray) {
    const PointValues values(point);
    const Ray& first = ray.getOriginalRay() ? *ray.getOriginalRay() : ray;
    const double distance = ray.origin.diff(values.centre);
    const double powerDbw = ray.getPowerAtDistDB(distance, values.gainDb);
    const double pathM = ray.GetEndPhaseDist(distance);
    lines << BeamSource(first) << point.GetName() << ray.End() << ray.direction << ray.AzimuthDegrees()
          << ray.ElevationRadians() << ray.traceCount << (ray.traceCount == 0 ? "Y" : "N") << powerDbw
          << values.expectedDbw << first.origin.diff(values.centre) << ray.sourcePowerDB - powerDbw << first.origin
          << first.direction << first.AzimuthDegrees() << first.ElevationRadians() << 0 << first.power
          << first.startPhase << pathM << pathM / 3e8;
    lines.End(" \n");
}

void PlainSumLine(PlainLines& lines, TestPoint& point) {
    const PointValues values(point);
    std::map<int, Ray*> strongest;
    const auto powerDbw = [&values](Ray& ray, double gainDb) {
        return ray.getPowerAtDistDB(ray.origin.diff(values.centre), gainDb);
    };
    for (Ray* ray : point.GetCaughtRays()) {
        Ray*& kept = strongest[ray->beamId];
        if (!kept || powerDbw(*ray, values.gainDb) > powerDbw(*kept, values.gainDb))
            kept = ray;
    }
    double watts = 0;
    for (const auto& [beam, ray] : strongest)
        watts += std::pow(10.0, powerDbw(*ray, 0) / 10);
    const double sumDbw = (watts < 1e-12 ? -120 : 10 * std::log10(watts)) + values.gainDb;
    Ray& ray = *point.GetCaughtRays().front();
    const Ray& first = ray.getOriginalRay() ? *ray.getOriginalRay() : ray;
    lines << BeamSource(first) << point.GetName() << values.centre << (ray.traceCount == 0 ? "Y" : "N") << sumDbw
          << values.expectedDbw << first.origin.diff(values.centre) << ray.sourcePowerDB - sumDbw << strongest.size()
          << first.origin << 0 << first.power << first.startPhase;
    lines.End(", \n");
}

std::map<std::string, std::string> PlainFiles(const SimEvaluation& driver) {
    std::map<std::string, std::string> files;
    PlainLines strongest;
    PlainLines summed;
    strongest.Text("export Max rx ray power\n");
    summed.Text("export Sum rx power\n");
    for (TestPoint* point : TestPoint::testPointList()) {
        if (point == TestPoint::testPointList().front()) {
            strongest.Text(rayHeader);
            summed.Text("TX, RX, end_x, end_y, end_z, LOS, sum_power, expect_power, LOS_dist, powerLoss, beamCount, "
                        "start_x, start_y, start_z, start_time, start_power, start_phase\n");
        }
        PlainLines own;
        own.Text(rayHeader);
        Ray* best = nullptr;
        double bestDbw = 0;
        for (Ray* ray : point->GetCaughtRays()) {
            PlainRayLine(own, *point, *ray);
            double gainDb = 0;
            point->GetParameterValue(PN_GAINRX, gainDb);
            const double powerDbw = ray->getPowerAtDistDB(ray->origin.diff(CoordQUICK(point->GetCentre())), gainDb);
            if (!best || powerDbw > bestDbw)
                std::tie(best, bestDbw) = std::pair(ray, powerDbw);
        }
        files[point->GetName()] = own.Str();
        if (best) {
            PlainRayLine(strongest, *point, *best);
            PlainSumLine(summed, *point);
        }
    }
    files["rxMaxRayPower"] = strongest.Str();
    files["rxSumRayPower"] = summed.Str();

    PlainLines all;
    all.Text("export all ray data\nsourceName, start_x, start_y, start_z, dir_x, dir_y, dir_z, start_az, start_el, "
             "start_time, start_power, start_phase, end_x, end_y, end_z, orig_az, orig_el, orig_power, frequency\n");
    for (const SimulationResults* results : driver.GetResultsDocument()->resultGroups) {
        for (const EMRadiation* radiation : results->emRadiations) {
            for (const int id : radiation->beamIds) {
                const BeamQUICK* beam = GETBEAM(id);
                for (auto entry = beam ? beam->RaysBeginIt() : decltype(beam->RaysBeginIt())();
                     beam && entry != beam->RaysEndIt(); ++entry) {
                    const Ray& ray = *entry->second;
                    all << beam->sourceName << ray.origin << ray.direction << ray.AzimuthDegrees()
                        << ray.ElevationRadians() << 0 << ray.power << ray.startPhase << ray.End();
                    if (const Ray* first = ray.getOriginalRay())
                        all << first->AzimuthDegrees() << first->ElevationRadians() << first->power;
                    else
                        all << ""
                            << ""
                            << "";
                    all << 3e8 / ray.wavelength;
                    all.End("\n");
                }
            }
        }
    }
    files["allRays"] = all.Str();
    return files;
}

std::string FileText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

/// Empty when the texts are equal, else the line where they part.
std::string FirstDifference(const std::string& written, const std::string& expected) {
    if (written == expected)
        return {};
    const auto [at, other] = std::ranges::mismatch(written, expected);
    const auto start = static_cast<std::size_t>(at - written.begin());
    const std::size_t lineStart = expected.rfind('\n', start == 0 ? 0 : start - 1);
    const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
    return "written: " + written.substr(from, 300) + "\nexpected: " + expected.substr(from, 300);
}

TEST(ExportOfTheOffice, WritesWhatAPlainStreamWritesByteForByte) {
    const ScratchHome home;
    TestFloor::Options options = officeOptions;
    options.rayGapDegrees = 6;
    TestFloor office(options);
    office.AddRooms(10, 6);
    office.AddSource(26.7, -17.1, 2.5);
    // A receiver gain and an expected power, so that a slip in either shows.
    ApplySettings(office.building, {{PN_RXSIZ, 1.0}, {PN_GAINRX, 1.5}, {PN_RXPWR, -62.5}});
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 6; ++column) {
            const Coordinates position(50 * (column + 0.5) / 6, -30 * (row + 0.5) / 6, 1);
            office.building.NewTestPoint(&position);
        }
    }
    office.driver.SetThreadCount(4);
    ASSERT_EQ(office.Run(), CalculationOutcome::Complete);
    ASSERT_TRUE(office.driver.ExportSimResults());

    const std::map<std::string, std::string> expected = PlainFiles(office.driver);
    ASSERT_EQ(expected.size(), 36U + 3U);
    std::size_t caughtLines = 0;
    for (const auto& [name, text] : expected) {
        EXPECT_EQ(FirstDifference(FileText(home.folder.Path() / ("Kestrane_export_" + name + ".csv")), text), "")
            << name;
        caughtLines += static_cast<std::size_t>(std::ranges::count(text, '\n'));
    }
    EXPECT_GT(caughtLines, 36U * 50); // enough rays for the comparison to mean something
}

} // namespace
