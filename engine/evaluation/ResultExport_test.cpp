#include "engine/evaluation/TestFloor_test.h"
#include "engine/propagation/EMSource.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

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

TEST_F(ExportedResults, ReportAFileThatCannotBeWritten) {
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    fs::create_directory(Exported("rxSumRayPower"));
    EXPECT_FALSE(floor.driver.ExportSimResults());
    // The others are still written.
    EXPECT_EQ(Lines(Exported("rxMaxRayPower")).size(), 3U);
    EXPECT_TRUE(fs::exists(Exported("allRays")));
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

} // namespace
