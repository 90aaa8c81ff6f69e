#include "engine/base/PlainFile.h"
#include "engine/evaluation/TestFloor_test.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/EMSource.h"
#include "engine/scene/ElementPresets.h"
#include "engine/structures/Barrier.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>

#include <sys/stat.h>

namespace {

SimulationData& SceneOf(SimEvaluation& driver) {
    return *driver.GetWorkingDocument()->GetTopActionable();
}

TEST(SimulationFiles, AreKeptOncePerNameAndFolder) {
    SimEvaluation driver;
    EXPECT_TRUE(driver.AddFile("a.xml", "/x"));
    EXPECT_FALSE(driver.AddFile("a.xml", "/x"));
    EXPECT_TRUE(driver.AddFile("a.xml", "/y"));
    EXPECT_TRUE(driver.ContainsFile("a.xml", "/y"));
    EXPECT_FALSE(driver.ContainsFile("A.xml", "/y"));
    ASSERT_NE(driver.GetSimDoc("a.xml", "/x"), nullptr);
    EXPECT_TRUE(driver.RemoveFile("a.xml", "/x"));
    EXPECT_FALSE(driver.RemoveFile("a.xml", "/x"));
    EXPECT_EQ(driver.GetSimDoc("a.xml", "/x"), nullptr);
    EXPECT_EQ(driver.documents.size(), 1U);
}

TEST(SimulationFiles, RemovingTheWorkingDocumentStartsAFreshOneAfterARun) {
    TestFloor floor;
    floor.AddWall(5, 0, 5, -10);
    floor.AddSource(2, -5);
    floor.AddPoint(8, -5);
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    SimulationDocument* working = floor.driver.GetWorkingDocument();
    ASSERT_TRUE(floor.driver.RemoveFile(working->GetFileName(), working->GetFileDir()));
    EXPECT_EQ(floor.driver.GetWorkingDocument(), nullptr);
    EXPECT_EQ(floor.driver.GetEvaluatedData(), nullptr);
    ASSERT_NE(floor.driver.startNewSystem(PV_TYPE_BUILDING), nullptr);
    EXPECT_NE(floor.driver.GetWorkingDocument(), nullptr);
}

TEST(SimulationFiles, OnlyDocumentsWithNothingInAnyScene) {
    TestFloor floor;
    SimEvaluation& driver = floor.driver;
    ASSERT_TRUE(driver.AddFile("bare.xml", "/f"));
    ASSERT_TRUE(driver.AddFile("empty.xml", "/f"));
    SimulationDocument& empty = *driver.GetSimDoc("empty.xml", "/f");
    empty.dataGroups.push_back(empty.CreateChild<SimulationData>());
    empty.resultGroups.push_back(empty.CreateChild<SimulationResults>());
    ASSERT_TRUE(driver.AddFile("half.xml", "/f"));
    SimulationDocument& half = *driver.GetSimDoc("half.xml", "/f");
    half.dataGroups.push_back(half.CreateChild<SimulationData>());
    half.dataGroups.push_back(half.CreateChild<SimulationData>());
    half.dataGroups.back()->CreateFromPreset(NEW_NETWORK_BUILDING);

    EXPECT_TRUE(driver.ClearEmptySimDocs());
    EXPECT_FALSE(driver.ContainsFile("bare.xml", "/f"));
    EXPECT_FALSE(driver.ContainsFile("empty.xml", "/f"));
    EXPECT_TRUE(driver.ContainsFile("half.xml", "/f"));
    EXPECT_EQ(driver.GetWorkingDocument(), driver.documents.front());
}

TEST(SimulationFiles, ANewWorkingDocumentNeverTakesTheFileOfALoadedOne) {
    const std::string home = std::getenv("HOME");
    {
        TestFloor saved;
        saved.AddWall(5, 0, 5, -10);
        ASSERT_EQ(saved.driver.GetWorkingDocument()->GetFileName(), "newSim1.xml");
        ASSERT_TRUE(saved.driver.DocumentsToSourceFiles());
    }
    const std::string path = home + "/newSim1.xml";

    SimEvaluation driver;
    ASSERT_TRUE(driver.AddFile("newSim1.xml", home));
    ASSERT_TRUE(driver.SourceFilesToDocuments());
    ASSERT_TRUE(driver.DocumentsToData());
    // There is no working document, and this response looks for a building in it, so it makes one.
    EXPECT_EQ(driver.DropFile("sector.pat", DROP_PATTERN_SOURCE_IN_BUILDING), -1);
    ASSERT_EQ(driver.documents.size(), 2U);
    EXPECT_EQ(driver.GetWorkingDocument()->GetFileName(), "newSim2.xml");
    ASSERT_TRUE(driver.DocumentsToSourceFiles());

    SimEvaluation reader;
    ASSERT_TRUE(reader.AddFile("newSim1.xml", home));
    ASSERT_TRUE(reader.SourceFilesToDocuments() && reader.DocumentsToData());
    const SimulationData& scene = *reader.documents.front()->GetTopActionable();
    ASSERT_EQ(scene.opticElements.size(), 1U);
    EXPECT_EQ(scene.opticElements.front()->barriers.size(), 1U);
    std::filesystem::remove(path);
    std::filesystem::remove(home + "/newSim2.xml");
}

TEST(SimulationFiles, AreReadOnlyFromRegularFilesOfASensibleSize) {
    const ScratchFolder folder;
    ASSERT_EQ(mkfifo(folder.File("pipe.xml").c_str(), 0600), 0);
    std::ofstream{folder.File("huge.xml")}.close();
    std::filesystem::resize_file(folder.File("huge.xml"), maxReadFileBytes + 1);
    for (const auto& [name, where] : {std::pair{"pipe.xml", folder.Path().string()},
                                      {"zero", std::string("/dev")},
                                      {"huge.xml", folder.Path().string()}}) {
        SimEvaluation driver;
        ASSERT_TRUE(driver.AddFile(name, where));
        // A reader that waited for a writer would be released by this one, too late.
        auto read = std::async(std::launch::async, [&driver] { return driver.SourceFilesToDocuments(); });
        const bool returned = read.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        if (!returned)
            std::ofstream{folder.File("pipe.xml")};
        EXPECT_TRUE(returned) << name;
        EXPECT_FALSE(read.get()) << name;
    }
}

/// A building with a wall, a source and a test point, saved by one driver and read back by another.
class SavedScene : public testing::Test {
protected:
    SavedScene() {
        TestFloor floor;
        floor.AddWall(5, 0, 5, -10);
        floor.AddSource(2, -5);
        TestPoint* point = floor.AddPoint(8, -5);
        EXPECT_EQ(floor.Run(), CalculationOutcome::Complete);
        powerDbm = TestFloor::PowerDbm(point).value_or(-999);
        SimulationDocument& document = *floor.driver.GetWorkingDocument();
        document.SetFileDir(folder.Path());
        document.SetFileName("saved.xml");
        EXPECT_TRUE(floor.driver.DocumentsToSourceFiles());
    }

    /// Points the new driver's working document at the file, and reads it.
    bool Load(TestFloor& floor, const std::string& fileName) {
        SimulationDocument& document = *floor.driver.GetWorkingDocument();
        document.SetFileDir(folder.Path());
        document.SetFileName(fileName);
        const bool read = floor.driver.SourceFilesToDocuments();
        return floor.driver.DocumentsToData() && read;
    }

    const ScratchFolder folder;
    double powerDbm = 0;
};

TEST_F(SavedScene, PredictsTheSamePowerInAnotherDriver) {
    ASSERT_GT(powerDbm, -999);
    TestFloor floor;
    ASSERT_TRUE(Load(floor, "saved.xml"));
    OpticElement* building = floor.driver.GetSystem();
    ASSERT_NE(building, nullptr);
    ASSERT_EQ(building->barriers.size(), 1U);
    ASSERT_EQ(building->testPoints.size(), 1U);
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    EXPECT_EQ(TestFloor::PowerDbm(building->testPoints.front()), powerDbm);
}

TEST_F(SavedScene, FilesThatAreNoSimulationLeaveTheSceneAsItWas) {
    std::ifstream saved(folder.File("saved.xml"));
    const std::string text((std::istreambuf_iterator<char>(saved)), {});
    std::ofstream(folder.File("cut.xml")) << text.substr(0, text.size() / 2);
    std::ofstream(folder.File("text.xml")) << "walls: 3\n";
    std::ofstream(folder.File("other.xml")) << "<?xml version=\"1.0\" ?>\n<Survey><SimulationData/></Survey>\n";
    for (const char* name : {"missing.xml", "cut.xml", "text.xml", "other.xml"}) {
        TestFloor floor;
        floor.AddWall(0, 0, 3, 0);
        OpticElement* building = floor.driver.GetSystem();
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Load(floor, name)) << name;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(floor.driver.GetSystem(), building) << name;
        EXPECT_EQ(building->barriers.size(), 1U) << name;
    }
}

std::string FileText(const std::string& path) {
    std::ifstream file(path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

TEST_F(SavedScene, SavedAgainKeepsTheFormOfEveryValue) {
    TestFloor floor;
    ASSERT_TRUE(Load(floor, "saved.xml"));
    floor.driver.GetWorkingDocument()->SetFileName("again.xml");
    ASSERT_TRUE(floor.driver.DocumentsToSourceFiles());
    const std::string first = FileText(folder.File("saved.xml"));
    const std::string again = FileText(folder.File("again.xml"));
    ASSERT_GT(Occurrences(first, "A_PARNAME=\"PN_FREQCHAN\""), 0U);
    for (const char* form : {"\"PS_EVA\"", "\"PS_ENU\"", "\"PS_STR\"", "\"PS_DBL\"", "\"PS_INT\"", "\"PS_BOL\""})
        EXPECT_EQ(Occurrences(again, form), Occurrences(first, form)) << form;
}

TEST_F(SavedScene, AFileThatCannotBeReadWholeIsNeitherUsedNorWrittenOver) {
    const std::string sound = FileText(folder.File("saved.xml"));
    const auto damaged = [&sound](const std::string& from, const std::string& to) {
        std::string text = sound;
        const std::size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return at == std::string::npos ? text : text.replace(at, from.size(), to);
    };
    const std::string barrier =
        sound.substr(sound.find("<Barrier "), sound.find(" A_OBJTYP=\"Barrier\"") - sound.find("<Barrier "));
    const std::pair<const char*, std::string> cases[] = {
        {"a wall without its id", damaged(barrier, "<Barrier")},
        {"a wall of no type", damaged(" A_OBJTYP=\"Barrier\"", "")},
        {"a value of an unknown form", damaged("\"PS_EVA\"", "\"PS_EVX\"")},
        {"a channel that is no channel",
         damaged("A_PARNAME=\"PN_FREQCHAN\" A_VAL=\"6\"", "A_PARNAME=\"PN_FREQCHAN\" A_VAL=\"6x\"")},
    };
    for (const auto& [damage, text] : cases) {
        std::ofstream(folder.File("damaged.xml")) << text;
        TestFloor floor;
        testing::internal::CaptureStdout();
        EXPECT_FALSE(Load(floor, "damaged.xml")) << damage;
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(floor.driver.GetSystem(), nullptr) << damage;
        EXPECT_FALSE(floor.driver.DocumentsToSourceFiles()) << damage;
        EXPECT_TRUE(FileText(folder.File("damaged.xml")) == text) << damage;
    }
}

TEST(DroppedFiles, AreOfferedWhatSuitsThemAndTheScene) {
    using Offers = std::vector<eDropFileResponse>;
    const auto offers = [](SimEvaluation& driver, const char* name) {
        const Offers offered = driver.getFileDropOptions(name);
        return std::vector<int>(offered.begin(), offered.end());
    };
    {
        SimEvaluation driver;
        EXPECT_EQ(offers(driver, "plan.png"), (std::vector<int>{4, 5, 6, 7}));
        EXPECT_EQ(offers(driver, "plan.png.xml"), (std::vector<int>{1, 4, 5, 6, 7}));
        EXPECT_EQ(offers(driver, "walls.obj"), (std::vector<int>{14, 15, 16, 17, 18}));
        EXPECT_EQ(offers(driver, "dipole.pat"), (std::vector<int>{28}));
        EXPECT_TRUE(offers(driver, "notes.txt").empty());
    }
    TestFloor floor;
    EXPECT_EQ(offers(floor.driver, "plan.png"), (std::vector<int>{8, 9, 10, 11, 12}));
    EXPECT_EQ(offers(floor.driver, "a.xml.jpeg"), (std::vector<int>{2, 3, 8, 9, 10, 11, 12}));
    EXPECT_EQ(offers(floor.driver, "walls.3ds"), (std::vector<int>{19, 20, 21, 22, 23, 24, 26}));
    EXPECT_EQ(offers(floor.driver, "dipole.apf"), (std::vector<int>{29, 30}));
    ASSERT_NE(floor.driver.startNewSystem(PV_TYPE_URBAN_CITY), nullptr);
    EXPECT_EQ(offers(floor.driver, "plan.PNG"), (std::vector<int>{8, 9, 10, 11, 13}));
}

TEST(DroppedFiles, PlansStartNewSystemsThatKeepTheFile) {
    for (const auto& [response, type, dimension] : {std::tuple{DROP_PLAN_NEW_BUILDING_2D, PV_TYPE_BUILDING, NUM_DIM_2D},
                                                    {DROP_PLAN_NEW_BUILDING_3D, PV_TYPE_BUILDING, NUM_DIM_3D},
                                                    {DROP_PLAN_NEW_CITY_2D, PV_TYPE_URBAN_CITY, NUM_DIM_2D},
                                                    {DROP_CLEAR_PLAN_NEW_CITY_3D, PV_TYPE_URBAN_CITY, NUM_DIM_3D},
                                                    {DROP_CLEAR_MODEL_NEW_BUILDING_3D, PV_TYPE_BUILDING, NUM_DIM_3D}}) {
        TestFloor floor;
        floor.AddWall(0, 0, 3, 0);
        const int earlierId = floor.building.GetSimObjectID();
        const int id = floor.driver.DropFile("plan.png", response);
        OpticElement* system = floor.driver.GetSystem();
        ASSERT_NE(system, nullptr) << response;
        EXPECT_EQ(id, system->GetSimObjectID());
        EXPECT_EQ(SceneOf(floor.driver).opticElements.size(), 1U);
        EXPECT_NE(id, earlierId);
        EXPECT_EQ(system->GetParameterValueOr(PN_SYSTYP, PV_NONE), type) << response;
        EXPECT_EQ(system->GetParameterValueOr(PN_FNAM, std::string()), "plan.png");
        EXPECT_EQ(system->GetParameterValueOr(PN_TRACEDIM, NUM_NONE), dimension) << response;
    }

    TestFloor floor;
    floor.AddWall(0, 0, 3, 0);
    EXPECT_EQ(floor.driver.DropFile("plan.png", DROP_PLAN_EXISTING_BUILDING), floor.building.GetSimObjectID());
    EXPECT_EQ(floor.building.GetParameterValueOr(PN_FNAM, std::string()), "plan.png");
    EXPECT_EQ(floor.building.barriers.size(), 1U);
}

TEST(DroppedFiles, WhatIsNotBuiltChangesNothing) {
    TestFloor floor;
    floor.AddWall(0, 0, 3, 0);
    for (const int response : {0, 1, 2, 3, 13, 14, 19, 24, 25, 26, 27, 32}) {
        EXPECT_EQ(floor.driver.DropFile("model.obj", eDropFileResponse(response)), -1) << response;
        EXPECT_EQ(floor.driver.GetSystem(), &floor.building);
        EXPECT_EQ(floor.building.barriers.size(), 1U);
        EXPECT_EQ(floor.building.GetParameterValueOr(PN_FNAM, std::string()), "");
    }
    // Patterns come only from pattern files.
    EXPECT_EQ(floor.driver.DropFile("plan.png", DROP_PATTERN_SOURCE_IN_BUILDING), -1);
    EXPECT_EQ(floor.building.sources.size(), 0U);
}

TEST(DroppedFiles, ThatWorkOnTheSceneThereIsMakeNoScene) {
    SimEvaluation driver;
    EXPECT_EQ(driver.DropFile("plan.png", DROP_PLAN_EXISTING_BUILDING), -1);
    EXPECT_EQ(driver.DropFile("sector.pat", DROP_PATTERN_ADD_SOURCE), -1);
    EXPECT_TRUE(driver.documents.empty());
    EXPECT_EQ(driver.GetWorkingDocument(), nullptr);
}

TEST(DroppedFiles, ThatFindNothingToWorkOnKeepTheResults) {
    // A scene of one source and no building, so that a plan has no system to go to.
    SimEvaluation driver;
    testing::internal::CaptureStdout();
    ASSERT_NE(driver.DropFile("sector.pat", DROP_PATTERN_NEW_SOURCE), -1);
    testing::internal::GetCapturedStdout();
    driver.UpdateReq(EVALREQ_RAYTRACING, true);
    ASSERT_TRUE(driver.UpdateStart(false, false));
    ASSERT_NE(driver.GetEvaluatedData(), nullptr);
    const std::size_t radiations = driver.GetEvaluatedData()->emRadiations.size();
    ASSERT_GT(radiations, 0U);

    EXPECT_EQ(driver.DropFile("plan.png", DROP_PLAN_EXISTING_BUILDING), -1);
    EXPECT_EQ(driver.DropFile("sector.pat", DROP_PATTERN_SOURCE_IN_CITY), -1);
    ASSERT_NE(driver.GetEvaluatedData(), nullptr);
    EXPECT_EQ(driver.GetEvaluatedData()->emRadiations.size(), radiations);
}

TEST(DroppedFiles, APatternBecomesASourceWhereTheLastPickPointed) {
    TestFloor floor;
    const Coordinates from(4, -3, 10);
    const Coordinates to(4, -3, -10);
    floor.driver.trackPoints(&from, &to);
    EXPECT_EQ(floor.driver.DropFile("sector.pat", DROP_PATTERN_SOURCE_IN_BUILDING), floor.building.GetSimObjectID());
    ASSERT_EQ(floor.building.sources.size(), 1U);
    EMSource& source = *floor.building.sources.front();
    EXPECT_EQ(source.GetParameterValueOr(PN_RPFIL, std::string()), "sector.pat");
    EXPECT_EQ(source.GetParameterValueOr(PN_RPAT, PV_NONE), PV_PATTERN_FROM_FILE);
    const Coordinates& position = source.GetLayout()->translation->coord;
    EXPECT_NEAR(position[0], 4, 1e-12);
    EXPECT_NEAR(position[1], -3, 1e-12);
    EXPECT_NEAR(position[2], 0.3, 1e-12); // the trace layer of a two-dimensional building
    EXPECT_EQ(floor.building.GetParameterValueOr(PN_WHOWAS, PV_NONE), PV_SHOW_SOLID);

    const int id = floor.driver.DropFile("sector.pat", DROP_PATTERN_ADD_SOURCE);
    const std::vector<OpticElement*>& elements = SceneOf(floor.driver).opticElements;
    ASSERT_EQ(elements.size(), 2U);
    EXPECT_EQ(elements.back()->GetSimObjectID(), id);
    EXPECT_EQ(elements.back()->GetName(), "Point360deg");
    EXPECT_EQ(elements.back()->GetParameterValueOr(PN_RPFIL, std::string()), "sector.pat");
}

} // namespace
