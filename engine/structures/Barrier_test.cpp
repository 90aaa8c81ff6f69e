#include "engine/geometry/Layout.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/StructureScene_test.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

class Barriers : public StructureScene {
protected:
    /// From 1.0 m to 2.2 m, 0.2 m thick.
    Barrier* AddWall(eParamValue lossModel, const std::vector<Vec3>& corners = {{5, -2, 0}, {5, 2, 0}}) {
        auto* wall = element.CreateChild<Barrier>();
        wall->SetQuickParameterValue(PN_BARLOSMDL, lossModel);
        wall->SetQuickParameterValue(PN_MED, "Brick (ITU)");
        wall->SetParameterValue(PN_BARBSE, 1.0);
        wall->SetParameterValue(PN_BARHGT, 1.2);
        wall->SetParameterValue(PN_THICKNESS, 0.2);
        for (const Vec3& corner : corners)
            wall->AddPoint(Coordinates(corner.AsPoint()));
        wall->QuickSetToChildren(true);
        return wall;
    }

    Barrier* AddSlab(eParamValue lossModel, double level) {
        auto* slab = element.CreateChild<Barrier>();
        slab->SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_HORIZONTAL);
        slab->SetParameterValue(PN_BARLOSMDL, lossModel);
        for (const auto& [name, value] : {std::pair{PN_HEIGHT, level},
                                          {PN_THICKNESS, 0.3},
                                          {PN_XMIN, 1.0},
                                          {PN_XMAX, 3.0},
                                          {PN_YMIN, -4.0},
                                          {PN_YMAX, 6.0}})
            slab->SetParameterValue(name, value);
        slab->QuickSetToChildren(true);
        return slab;
    }

    static constexpr eParamValue thin = PV_LOSS_CONDUCT_THICKNESS;
    static constexpr eParamValue thick = PV_LOSS_CONDUCT_PERMITTIVITY;
};

TEST_F(Barriers, AWallStandsOnItsBaseWhetherThinOrThick) {
    for (const auto& [model, distance] : {std::pair{thin, 5.0}, {thick, 4.9}}) {
        Barrier* wall = AddWall(model);
        for (const double z : {1.1, 2.1})
            EXPECT_NEAR(Hit({0, 0, z}, unitX), distance, 1e-9) << z;
        for (const double z : {0.9, 2.3})
            EXPECT_EQ(Hit({0, 0, z}, unitX), -1) << z;
        element.RemoveChild(wall, true);
    }
}

TEST_F(Barriers, AThickPieceContainsExactlyItsMaterial) {
    AddWall(thick);
    AddSlab(thick, 0);
    AddSlab(thick, 2.5);
    const struct {
        int volume;
        Vec3 point;
        bool inside;
    } cases[] = {{0, {5.05, 2.05, 2.1}, true}, {0, {5, 0, 1.05}, true},    {0, {5, 0, 0.95}, false},
                 {0, {5.15, 0, 1.5}, false},   {0, {5, 2.15, 1.5}, false}, {1, {1.1, 5.9, -0.25}, true},
                 {1, {2, 0, 0.05}, false},     {1, {3.1, 0, -0.1}, false}, {1, {2, 6.1, -0.1}, false},
                 {2, {2.9, -3.9, 2.75}, true}, {2, {2, 0, 2.45}, false}};
    for (const auto& [volume, point, inside] : cases)
        EXPECT_EQ(element.volumes.at(volume)->Contains(point), inside) << point.x << " " << point.y << " " << point.z;
    EXPECT_EQ(element.volumes[0]->GetMedium()->GetName(), "Brick (ITU)");
    EXPECT_NEAR(Hit({2, 0, -1}, unitZ), 0.7, 1e-9);
    EXPECT_NEAR(Hit({0, 0, 2.6}, unitX), 1, 1e-9);
}

TEST_F(Barriers, ABarrierAndItsBlocksTakeTheMediumThatItsSettingsGive) {
    // Longer than a text holds without the heap.
    constexpr const char* board = "Plasterboard (ITU)";
    for (const eParamValue lossModel : {thin, thick}) {
        Barrier* wall = AddWall(lossModel);
        EXPECT_EQ(wall->Medium(), "Brick (ITU)");
        wall->SetQuickParameterValue(PN_MED, board);
        wall->QuickSetToChildren(true);
        EXPECT_EQ(wall->Medium(), board);
        if (lossModel == thick) {
            EXPECT_EQ(element.volumes.back()->GetMedium()->GetName(), board);
        }
        Barrier* slab = AddSlab(lossModel, 0);
        slab->SetQuickParameterValue(PN_MED, board);
        slab->QuickSetToChildren(true);
        EXPECT_EQ(slab->Medium(), board);
    }
}

TEST_F(Barriers, AThinSlabIsItsRectangleOrASquareAboutTheOrigin) {
    Barrier* slab = AddSlab(thin, 2.5);
    EXPECT_NEAR(Hit({2, 5, 0}, unitZ), 2.5, 1e-9);
    EXPECT_EQ(Hit({0, 0, 0}, unitZ), -1);
    slab->SetParameterValue(PN_SIZ, 8.0);
    slab->QuickSetToChildren(true);
    EXPECT_NEAR(Hit({-3.9, 3.9, 0}, unitZ), 2.5, 1e-9);
    EXPECT_EQ(Hit({2, 5, 0}, unitZ), -1);

    ObjectRenderData record;
    ASSERT_TRUE(slab->ToRenderData(&record));
    EXPECT_EQ(record.pointCount, 24);
    EXPECT_EQ(std::vector(record.vertexData.begin(), record.vertexData.begin() + 9),
              (std::vector<float>{0.25, 0.25, 0.25, -4, -4, 2.8F, 0, 0, 1}));
}

TEST_F(Barriers, AWallIsAnOpenLineOfSegments) {
    Barrier* wall = AddWall(thin, {{5, -2, 0}, {5, 2, 0}, {-5, 2, 0}});
    EXPECT_NEAR(Hit({0, 1, 1.5}, unitY), 1, 1e-9);
    EXPECT_EQ(Hit({0, 1, 1.5}, -unitY), -1);

    ObjectRenderData record;
    ASSERT_TRUE(wall->ToRenderData(&record));
    EXPECT_EQ(record.vertexData, (std::vector<float>{0, 1, 0, 5, -2, 0, 0, 1, 0, 5,  2, 0, //
                                                     0, 1, 0, 5, 2,  0, 0, 1, 0, -5, 2, 0}));
    wall->points.resize(1);
    wall->QuickSetToChildren(true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(0, 0));
}

TEST_F(Barriers, EachWallReplacesAndRemovesOnlyItsOwnPieces) {
    Barrier* first = AddWall(thick);
    Barrier* second = AddWall(thick, {{0, 0, 0}, {0, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(FacesAndVolumes(), std::pair(6, 2));
    first->QuickSetToChildren(true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(6, 2));
    element.RemoveChild(first, true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(3, 1));
    EXPECT_EQ(second->interfaces(), element.interfaces);

    EXPECT_FALSE(second->HasLostPieces());
    element.RemoveChildrenType("Volume", true);
    EXPECT_TRUE(second->HasLostPieces());
    second->QuickSetToChildren(true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(3, 1));
}

TEST_F(Barriers, CopiedLossesReplaceEarlierOnesAndAreSavedWithThePoints) {
    Barrier* wall = AddWall(thin, {{5, -2, 0}, {5, 2, 0}, {1.0 / 3.0, 2, 0}});
    FreqResponseArray table;
    for (const double lossDb : {3.0, 4.0}) {
        table.getResponse(NUM_FREQ_2400, PM_MEGA, true)->SetQuickParameterValue(PN_TRANSLOSS, lossDb);
        table.getResponse(NUM_FREQ_5000, PM_MEGA, true)->SetQuickParameterValue(PN_TRANSLOSS, 2 * lossDb);
        OpticElement::passLossValues(&table, wall);
    }
    CElement saved;
    wall->ToXml(&saved, false);
    wall->ToXml(&saved, false);
    element.RemoveChild(wall, true);

    auto* loaded = element.AddChild(std::make_unique<Barrier>());
    ASSERT_TRUE(loaded->FromXml(&saved) && loaded->FromXml(&saved));
    ASSERT_EQ(loaded->points.size(), 3U);
    EXPECT_EQ((*loaded->points[2])[0], 1.0 / 3.0);
    EXPECT_EQ(loaded->responses().size(), 2U);
    EXPECT_EQ(loaded->getParamAtFreq(PN_TRANSLOSS, 2.437e9), 4);
    EXPECT_EQ(loaded->getParamAtFreq(PN_TRANSLOSS, 5.18e9), 8);
    EXPECT_EQ(FacesAndVolumes(), std::pair(2, 0));
    EXPECT_NEAR(Hit({0, 0, 2.1}, unitX), 5, 1e-9);
}

TEST_F(Barriers, AWallKeepsTheValuesOfTheTemplateThatItWasMadeAfterAndSavesThem) {
    element.SetParameterValue(PN_BARLOSMDL, thin);
    element.SetParameterValue(PN_MED, "Glass (ITU)");
    element.SetParameterValue(PN_THICKNESS, 0.05);
    element.NewBarrier({Coordinates(VectorQUICK(0, 0, 0)), Coordinates(VectorQUICK(4, 0, 0))});
    Barrier* wall = element.barriers.back();
    ASSERT_EQ(wall->interfaces().size(), 1U);
    Interface* face = wall->interfaces().front();

    element.SetParameterValue(PN_MED, "Brick (ITU)");
    wall->UpdateParameterValue(PN_THICKNESS, 0.3);
    element.SetParameterValue(PN_THICKNESS, 0.1);
    EXPECT_EQ(wall->GetParameterValueOr(PN_MED, std::string()), "Glass (ITU)");
    EXPECT_EQ(wall->GetParameterValueOr(PN_THICKNESS, 0.0), 0.3);
    // The face is what the wall was when it was built, until it is built again.
    EXPECT_EQ(face->Settings().mediumName, "Glass (ITU)");
    EXPECT_EQ(face->Settings().thickness, 0.05);
    wall->QuickSetToChildren(true);
    EXPECT_EQ(wall->interfaces().front()->Settings().thickness, 0.3);

    CElement saved;
    wall->ToXml(&saved, false);
    element.RemoveChild(wall, true);
    auto* loaded = element.AddChild(std::make_unique<Barrier>());
    ASSERT_TRUE(loaded->FromXml(&saved));
    EXPECT_EQ(loaded->GetParameterValueOr(PN_MED, std::string()), "Glass (ITU)");
    EXPECT_EQ(loaded->GetParameterValueOr(PN_THICKNESS, 0.0), 0.3);
}

TEST_F(Barriers, WallsReadWhatTheirFacesAndLossesSetAlikeFromOneHolderEach) {
    element.SetParameterValue(PN_BARLOSMDL, thin);
    element.SetParameterValue(PN_BARBSE, 0.5);
    element.SetParameterValue(PN_BARHGT, 2.0);
    element.wallResponses = std::make_unique<FreqResponseArray>();
    element.wallResponses->getResponse(NUM_FREQ_2400, PM_MEGA, true)->SetQuickParameterValue(PN_TRANSLOSS, 3.0);
    for (const double y : {0.0, 1.0})
        element.NewBarrier({Coordinates(VectorQUICK(0, y, 0)), Coordinates(VectorQUICK(4, y, 0))});

    constexpr eParamName shared[] = {PN_TYP, PN_RDET, PN_BASE, PN_HEIGHT, PN_BARLOSMDL};
    std::vector<Interface*> faces;
    for (Barrier* wall : element.barriers) {
        ASSERT_EQ(wall->interfaces().size(), 1U);
        Interface* face = faces.emplace_back(wall->interfaces().front());
        for (const eParamName name : shared) {
            EXPECT_FALSE(std::ranges::any_of(face->GetParameters(), [name](auto* own) {
                return own->getName() == name;
            })) << ParamVocabulary::paramNameFILEStrings(name);
        }
        EXPECT_TRUE(face->TestParameterValue(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT));
        EXPECT_TRUE(face->TestParameterValue(PN_BARLOSMDL, thin));
        EXPECT_EQ(std::pair(face->GetParameterValueOr(PN_BASE, 0.0), face->GetParameterValueOr(PN_HEIGHT, 0.0)),
                  std::pair(0.5, 2.0));
        ASSERT_EQ(wall->responses().size(), 1U);
        EXPECT_TRUE(wall->responses().front()->GetParameters().empty());
        EXPECT_EQ(wall->getParamAtFreq(PN_TRANSLOSS, 2.4e9), 3);
    }
    EXPECT_EQ(faces[0]->GetParameterp(PN_HEIGHT), faces[1]->GetParameterp(PN_HEIGHT));
    // The five values of the faces, the type and detail together and the base and height together, and the frequency
    // of the losses.
    EXPECT_EQ(element.pieceValues.Count(), 4U);

    // A face that changes gets a copy of its own, and the other keeps what it had.
    faces[0]->UpdateParameterValue(PN_HEIGHT, 1.0);
    EXPECT_EQ(faces[0]->GetParameterValueOr(PN_HEIGHT, 0.0), 1.0);
    EXPECT_EQ(faces[1]->GetParameterValueOr(PN_HEIGHT, 0.0), 2.0);
    EXPECT_NEAR(Hit({0, 0.5, 2.4}, unitY), 0.5, 1e-9);
}

/// What a wall holds, to the bit, with every id counted from the wall's own: the ids of its face and of its losses,
/// and for each value that they read the value and the id that its copy takes. Making the copies changes nothing
/// that is read before them.
std::vector<std::string> Described(Barrier& wall) {
    std::vector<std::string> lines;
    const auto describe = [&](const char* what, Component& piece) {
        lines.push_back(std::string(what) + " " + std::to_string(piece.GetSimObjectID() - wall.GetSimObjectID()) +
                        " inherits " + std::to_string(piece.InheritedCount()));
        std::vector<eParamName> read;
        for (int name = PN_UNK; name <= lastParamName; ++name) {
            if (const Parameter* parameter = piece.GetParameterp(static_cast<eParamName>(name))) {
                read.push_back(static_cast<eParamName>(name));
                lines.push_back(std::string(ParamVocabulary::paramNameFILEStrings(name)) + " " +
                                piece.GetParameterValueOr(static_cast<eParamName>(name), std::string()) + " mult " +
                                std::to_string(parameter->getMult()));
            }
        }
        for (const eParamName name : read)
            lines.push_back(std::string(ParamVocabulary::paramNameFILEStrings(name)) + " copied at " +
                            std::to_string(piece.OwnParameter(name)->GetSimObjectID() - wall.GetSimObjectID()));
    };
    for (const auto& response : wall.responses()) {
        // The frequency as the building left it read, and then as it reads now.
        lines.push_back("loss frequency " + std::to_string(response->frequency));
        response->checkParams();
        describe("loss", *response);
    }
    for (Interface* face : wall.interfaces())
        describe("face", *face);
    return lines;
}

// A wall given the same values as the wall before, from the same table of losses, gives its face and its losses what
// that one gave its own at once: whatever changed in between, each wall must hold what building it step by step gives.
TEST_F(Barriers, AWallMadeLikeTheOneBeforeHoldsWhatBuildingItStepByStepGives) {
    const auto prepare = [](OpticElement& scene) {
        scene.SetParameterValue(PN_BARLOSMDL, thin);
        scene.SetParameterValue(PN_BARBSE, 0.5);
        scene.SetParameterValue(PN_BARHGT, 2.0);
        scene.wallResponses = std::make_unique<FreqResponseArray>();
        scene.wallResponses->getResponse(NUM_FREQ_2400, PM_MEGA, true)->SetQuickParameterValue(PN_TRANSLOSS, 3.0);
        scene.wallResponses->getResponse(NUM_FREQ_5000, PM_MEGA, true)->SetQuickParameterValue(PN_REFLOSS, 6.0);
    };
    const struct {
        const char* change;
        std::function<void(OpticElement&)> make;
    } changes[] = {
        {"nothing", [](OpticElement&) {}},
        {"the height", [](OpticElement& scene) { scene.SetParameterValue(PN_BARHGT, 2.5); }},
        {"the height set as it was", [](OpticElement& scene) { scene.SetParameterValue(PN_BARHGT, 2.0); }},
        {"the base", [](OpticElement& scene) { scene.SetParameterValue(PN_BARBSE, 0.0); }},
        {"a loss",
         [](OpticElement& scene) { scene.wallResponses->front()->SetQuickParameterValue(PN_TRANSLOSS, 4.0); }},
        {"a loss gained",
         [](OpticElement& scene) { scene.wallResponses->back()->SetQuickParameterValue(PN_VOLLOSS, 1.0); }},
        {"a frequency, in place",
         [](OpticElement& scene) {
             scene.wallResponses->back()->SetQuickParameterValue(PN_FREQ, NUM_FREQ_3500, PU_HZ, PM_MEGA);
         }},
        {"a frequency gained",
         [](OpticElement& scene) { scene.wallResponses->getResponse(NUM_FREQ_3500, PM_MEGA, true); }},
        {"the table replaced",
         [](OpticElement& scene) {
             scene.wallResponses = std::make_unique<FreqResponseArray>();
             scene.wallResponses->getResponse(NUM_FREQ_2400, PM_MEGA, true)->SetQuickParameterValue(PN_TRANSLOSS, 3.0);
         }},
    };
    for (const auto& [change, make] : changes) {
        SCOPED_TRACE(change);
        OpticElement stepByStep;
        stepByStep.Initialize();
        OpticElement scene;
        scene.Initialize();
        prepare(stepByStep);
        prepare(scene);
        for (int turn = 0; turn < 5; ++turn) {
            if (turn == 3) {
                make(stepByStep);
                make(scene);
            }
            stepByStep.lastThinFace.source = 0;
            stepByStep.lastWallResponses.Clear();
            const std::vector<Coordinates> corners = {Coordinates(VectorQUICK(0, turn, 0)),
                                                      Coordinates(VectorQUICK(4, turn, 0))};
            stepByStep.NewBarrier(corners);
            scene.NewBarrier(corners);
        }
        for (std::size_t turn = 0; turn < scene.barriers.size(); ++turn)
            EXPECT_EQ(Described(*scene.barriers[turn]), Described(*stepByStep.barriers[turn])) << "turn " << turn;
    }
}

TEST_F(Barriers, AThinFaceReadsItsLimitsLooksAndThicknessFromItsWallWhereverTheWallHasThem) {
    // The wall inherits the looks and the thickness from the element, and the limits only where it has its own; its
    // face must read each as the wall has it, also once earlier faces have taken the same list from their walls.
    constexpr double missing = -1.0;
    element.SetParameterValue(PN_BARLOSMDL, thin);
    element.SetParameterValue(PN_BRGHT, 0.4);
    element.SetParameterValue(PN_THICKNESS, 0.05);
    struct Case {
        const char* what;
        std::vector<std::pair<eParamName, double>> own;
        std::array<double, 4> read; ///< Limits, brightness, thickness
    };
    const Case cases[] = {
        {"all from the element", {}, {missing, missing, 0.4, 0.05}},
        {"again from the element", {}, {missing, missing, 0.4, 0.05}},
        {"a limit of its own", {{PN_SCLL, -80.0}}, {missing, -80.0, 0.4, 0.05}},
        {"the first and the last of its own", {{PN_TRCMIN, -70.0}, {PN_THICKNESS, 0.3}}, {-70.0, missing, 0.4, 0.3}},
        {"from the element after walls of their own", {}, {missing, missing, 0.4, 0.05}},
    };
    for (const Case& wallCase : cases) {
        SCOPED_TRACE(wallCase.what);
        const int id = element.NewBarrier({Coordinates(VectorQUICK(0, 0, 0)), Coordinates(VectorQUICK(4, 0, 0))});
        Barrier& wall = *element.barriers.back();
        ASSERT_EQ(wall.GetSimObjectID(), id);
        if (!wallCase.own.empty()) {
            // Built again with them, as an edit of the wall would.
            for (const auto& [name, value] : wallCase.own)
                wall.SetParameterValue(name, value);
            wall.QuickSetToChildren(true);
        }
        ASSERT_EQ(wall.interfaces().size(), 1U);
        const Interface& face = *wall.interfaces().front();
        constexpr eParamName passed[] = {PN_TRCMIN, PN_SCLL, PN_BRGHT, PN_THICKNESS};
        for (std::size_t i = 0; i < std::size(passed); ++i)
            EXPECT_EQ(face.GetParameterValueOr(passed[i], missing), wallCase.read[i])
                << ParamVocabulary::paramNameFILEStrings(passed[i]);
    }
}

TEST_F(Barriers, AFaceTakesALayoutOnlyWhenAskedAndLiesWhereItsSceneDoesMeanwhile) {
    element.SetParameterValue(PN_BARLOSMDL, thin);
    element.NewBarrier({Coordinates(VectorQUICK(0, 0, 0)), Coordinates(VectorQUICK(4, 0, 0))});
    Interface* face = element.barriers.back()->interfaces().front();
    EXPECT_EQ(std::as_const(*face).GetLayout(), nullptr);
    const int next = SimObject::ReserveId();
    element.GetLayout()->setToCentre(Coordinates(VectorQUICK(1, 2, 3)));

    const auto expectAtSceneCentre = [face] {
        const CoordQUICK origin = face->GetGlobalTransformation()->TransformPoint({0, 0, 0});
        EXPECT_EQ(std::tuple(origin.x, origin.y, origin.z), std::tuple(1.0, 2.0, 3.0));
    };
    expectAtSceneCentre();
    const Layout* made = face->GetLayout();
    ASSERT_NE(made, nullptr);
    EXPECT_LT(made->GetSimObjectID(), next); // the place that was kept for it
    expectAtSceneCentre();
}

} // namespace
