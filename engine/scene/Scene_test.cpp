#include "engine/base/ErrorLog_test.h"
#include "engine/evaluation/TestFloor_test.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Translation.h"
#include "engine/objects/Action.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/PointSet.h"
#include "engine/scene/SceneTesting_test.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/Medium.h"
#include "engine/structures/Tunnel.h"
#include "engine/structures/WayLine.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>

TEST(SceneObjects, EachKindIsSavedUnderItsOwnTypeAndSoAreItsCopies) {
    // The type is the tag that a saved scene is read back by.
    std::vector<std::pair<std::unique_ptr<SimObject>, const char*>> made;
    made.emplace_back(std::make_unique<Component>(), "Component");
    made.emplace_back(std::make_unique<Parameter>(), "Parameter");
    made.emplace_back(std::make_unique<Layout>(), "Layout");
    made.emplace_back(std::make_unique<Translation>(Coordinates(1, 2, 3)), "Translation");
    made.emplace_back(std::make_unique<FreqResponse>(), "FreqResponse");
    made.emplace_back(std::make_unique<Barrier>(), "Barrier");
    made.emplace_back(std::make_unique<Interface>(), "Interface");
    made.emplace_back(std::make_unique<Volume>(), "Volume");
    made.emplace_back(std::make_unique<TestPoint>(), "TestPoint");
    made.emplace_back(std::make_unique<Component>(Barrier()), "Barrier");
    made.emplace_back(std::make_unique<Parameter>(Parameter()), "Parameter");
    made.emplace_back(std::make_unique<Barrier>(Barrier()), "Barrier");
    made.emplace_back(std::make_unique<Interface>(Interface()), "Interface");
    for (const auto& [object, type] : made)
        EXPECT_EQ(object->GetType(), type);
}

TEST(OpticElement, MakesNothingOfAnEventThatItCannotUse) {
    TestFloor floor;
    const int children = floor.building.GetChildCount();
    for (const auto& [kind, answer] : {std::pair(1, 0), {2, -1}, {3, -1}, {-1, -1}}) {
        const APIEvent event(static_cast<eAPIEvents>(kind));
        EXPECT_EQ(floor.building.ReceiveAPIEvent(&event), answer) << kind;
    }
    EXPECT_EQ(floor.building.GetChildCount(), children);
}

TEST(OpticElement, ATestPointTakesTheSmallestFreeNumber) {
    TestFloor floor;
    const std::vector<TestPoint*>& points = floor.building.testPoints;
    for (int count = 0; count < 3; ++count)
        floor.AddPoint(1, -1);
    floor.building.RemoveChild(points[1], true);
    floor.AddPoint(1, -1);
    floor.AddPoint(1, -1);
    EXPECT_EQ(Names(points), "testPoint1 testPoint3 testPoint2 testPoint4");

    points[0]->SetName("testPoint5");
    floor.AddPoint(1, -1);
    floor.AddPoint(1, -1);
    EXPECT_EQ(Names(points), "testPoint5 testPoint3 testPoint2 testPoint4 testPoint1 testPoint6");

    // Past one digit, and past a taken number that has more digits than the free one before it.
    points[2]->SetName("testPoint10");
    for (int count = 0; count < 5; ++count)
        floor.AddPoint(1, -1);
    EXPECT_EQ(Names(points), "testPoint5 testPoint3 testPoint10 testPoint4 testPoint1 testPoint6 testPoint2 testPoint7 "
                             "testPoint8 testPoint9 testPoint11");
}

TEST(OpticElement, ATestPointIsPlacedAsAWalkOfThePlacementsWouldPlaceIt) {
    // An element away from the origin, so that every placement above the point's own counts.
    TestFloor floor;
    floor.building.GetLayout()->setToCentre(Coordinates(10.0, -20.0, 0.5));
    floor.building.ApplyTransformation(true);
    TestPoint& point = *floor.AddPoint(1.5, -2.25, 1);
    const auto matrixOf = [&] {
        const MatrixTemplate<double>& matrix = point.GetLayout()->globalTransformation.transMatrix;
        return std::vector<double>(matrix.getData(true), matrix.getData(true) + matrix.Count());
    };
    const auto centreOf = [&] {
        const Coordinates& centre = point.GetCentre();
        return std::vector<double>(centre.getData(true), centre.getData(true) + centre.Rows());
    };
    const std::vector<double> placed = matrixOf();
    const std::vector<double> centre = centreOf();
    EXPECT_EQ(centre, (std::vector<double>{11.5, -22.25, 1.5}));

    point.ApplyTransformation(true);
    EXPECT_EQ(matrixOf(), placed);
    EXPECT_EQ(centreOf(), centre);
}

// Rays are caught at the centre as the point holds it, which nothing asks it to take again before the catch.
TEST(OpticElement, AMadeTestPointHoldsItsPlacedCentreBeforeAnythingReadsIt) {
    TestFloor floor;
    floor.building.GetLayout()->setToCentre(Coordinates(10.0, -20.0, 0.5));
    floor.building.ApplyTransformation(true);
    const TestPoint& point = *floor.AddPoint(1.5, -2.25, 1);
    const auto held = std::find_if(point.Children().begin(), point.Children().end(),
                                   [](const SimObject* child) { return child->GetName() == "centrePoint"; });
    ASSERT_NE(held, point.Children().end());
    const auto& centre = dynamic_cast<const Coordinates&>(**held);
    EXPECT_TRUE(centre.IsTransformed());
    EXPECT_EQ(std::vector<double>(centre.getData(true), centre.getData(true) + centre.Rows()),
              (std::vector<double>{11.5, -22.25, 1.5}));
}

// Placing builds the placement anew, so leaving it out of the initialisation before must change nothing.
TEST(OpticElement, APointPlacedByItsMakerIsNumberedAndPlacedAsOneInitialisedThePlainWay) {
    TestFloor floor;
    floor.building.GetLayout()->setToCentre(Coordinates(10.0, -20.0, 0.5));
    floor.building.ApplyTransformation(true);
    std::vector<double> matrices[2];
    int layoutIds[2] = {};
    for (const bool byMaker : {false, true}) {
        auto made = std::make_unique<TestPoint>();
        made->placedByMaker = byMaker;
        TestPoint& point = *floor.building.AddChild(std::move(made));
        point.Initialize();
        EXPECT_FALSE(point.placedByMaker);
        ASSERT_NE(point.GetLayout(), nullptr);
        layoutIds[byMaker] = point.GetLayout()->GetSimObjectID() - point.GetSimObjectID();
        point.GetLayout()->setToCentre(Coordinates(1.5, -2.25, 1));
        const MatrixTemplate<double>& matrix = point.GetLayout()->globalTransformation.transMatrix;
        matrices[byMaker].assign(matrix.getData(true), matrix.getData(true) + matrix.Count());
        EXPECT_EQ(point.GetCentre()[0], 11.5);
        EXPECT_EQ(point.GetCentre()[1], -22.25);
    }
    EXPECT_EQ(matrices[1], matrices[0]);
    EXPECT_EQ(layoutIds[1], layoutIds[0]);
}

TEST(Network, HasOneFloorAndOneCeilingIn3dAndNoneIn2d) {
    TestFloor floor({.widthM = 30, .in3d = true});
    OpticElement& building = floor.building;
    building.QuickSetToChildren(true);
    EXPECT_EQ(Names(building.barriers), "floor ceiling");
    EXPECT_EQ(Names(building.interfaces), "outerLimit face1 face1");
    EXPECT_EQ(Number(*building.interfaces[0], PN_SPHERRAD), 60);

    ApplySettings(building, {{PN_TRACEDIM, NUM_DIM_2D}});
    building.QuickSetToChildren(true);
    EXPECT_EQ(Names(building.barriers), "");
    EXPECT_EQ(Names(building.interfaces), "outerLimit");
}

TEST(Network, EveryWallHasItsFacesAndVolumesAfterARebuild) {
    for (const eParamValue type : {PV_TYPE_BUILDING, PV_TYPE_URBAN_CITY, PV_TYPE_TUNNEL}) {
        TestFloor floor;
        floor.AddWall(5, 0, 5, -5, "Brick (ITU)", 0.2, PV_LOSS_CONDUCT_PERMITTIVITY);
        floor.AddWall(8, 0, 8, -5, "Brick (ITU)", 0.2, PV_LOSS_CONDUCT_PERMITTIVITY);
        ApplySettings(floor.building, {{PN_SYSTYP, type}});
        floor.building.QuickSetToChildren(true);
        EXPECT_EQ(floor.building.interfaces.size(), 7U) << type;
        EXPECT_EQ(floor.building.volumes.size(), 2U) << type;

        floor.building.RemoveChild(floor.building.barriers[0], true);
        EXPECT_EQ(floor.building.interfaces.size(), 4U) << type;
        EXPECT_EQ(floor.building.volumes.size(), 1U) << type;
    }
}

TEST(Network, ThePropagationPresetActsOnlyForRayTracing) {
    TestFloor floor;
    OpticElement& network = floor.building;
    const auto diffractionAfter = [&](const ParameterSettings& settings) {
        ApplySettings(network, settings);
        network.QuickSetToChildren(true);
        return Keyword(network, PN_BARDIFMDL);
    };
    EXPECT_EQ(diffractionAfter({{PN_BARPROPMDL, PV_BARRIER_REFLECT_DIFFRACT}}), PV_DIFFRACT_OFF);
    EXPECT_EQ(diffractionAfter({{PN_PRPMDL, PV_PROPAGATION_RAY_TRACING}}), PV_DIFFRACT_KNIFE_EDGE);
    EXPECT_EQ(Keyword(network, PN_BARTRNMDL), PV_TRANSMIT_OFF);
    EXPECT_EQ(diffractionAfter({{PN_SYSTYP, PV_TYPE_RURAL_REGION}}), PV_DIFFRACT_BERG);
}

TEST(Network, AChannelOfAnotherBandBecomesTheFirstOfThisOne) {
    const std::tuple<eParamValue, eParamValue, eParamValue, double> cases[] = {
        {PV_BAND_2_4_GHZ, PV_CHANNEL5_11, PV_CHANNEL24_1, 2412e6},
        {PV_BAND_5_GHZ, PV_CHANNEL24_1, PV_CHANNEL5_183, 4915e6},
        {PV_BAND_5_GHZ, PV_CHANNEL5_52, PV_CHANNEL5_52, 5260e6},
        {PV_BAND_NONE, PV_CHANNEL24_6, PV_CHANNEL_NONE, 5260e6},
    };
    TestFloor floor;
    for (const auto& [band, channel, expectedChannel, frequencyHz] : cases) {
        ApplySettings(floor.building, {{PN_FREQBAND, band}, {PN_FREQCHAN, channel}});
        floor.building.QuickSetToChildren(true);
        EXPECT_EQ(Keyword(floor.building, PN_FREQCHAN), expectedChannel);
        EXPECT_EQ(Number(floor.building, PN_FREQ), frequencyHz);
    }
}

TEST(MaterialPresets, FillOneResponsePerFrequencyWhichNewWallsInherit) {
    TestFloor floor;
    OpticElement& building = floor.building;
    for (const eEditOption option :
         {OPTION_WALL_GLASS, OPTION_WALL_GLASS, OPTION_FLOOR_BOARD, OPTION_SOURCE_5GHZ_100MW_CH52})
        building.ReceiveEditOption(static_cast<eActionEditOptions>(option));
    floor.AddWall(0, 0, 1, 0);

    const FreqResponseArray& wall = building.barriers[0]->responses();
    EXPECT_EQ(wall.size(), 2U);
    EXPECT_EQ(wall.getParamAtFreq(PN_REFLOSS, 5.18e9), 4);
    EXPECT_EQ(wall.getParamAtFreq(PN_TRANSLOSS, 5.18e9), 1.5);
    EXPECT_EQ(building.floorResponses->getParamAtFreq(PN_REFLOSS, 2.4e9), 0);
    EXPECT_EQ(building.floorResponses->getParamAtFreq(PN_TRANSLOSS, 2.4e9), 5) << "that of the concrete before";
    EXPECT_EQ(Number(building, PN_FREQ), 5260e6);
    EXPECT_DOUBLE_EQ(Number(building, PN_PWRWATT), 0.1);
}

TEST(ElementGroup, MakesAnElementOfEveryNamedPresetAndOfNoOtherNumber) {
    TestFloor floor;
    SimulationData& scene = SceneOf(floor);
    std::map<int, Component*> made;
    for (int preset = -1; preset <= 75; ++preset) {
        made[preset] = scene.CreateFromPreset(preset);
        EXPECT_EQ(made[preset] ? made[preset]->GetName() : "", ElementGroup::newElementNames(preset));
    }
    EXPECT_EQ(scene.opticElements.size(), 1U + 11 + 5 + 8 + 8 + 3 + 5 + 1 + 6 + 6);
    EXPECT_EQ(Names(scene.childGroups), "Group");

    const std::tuple<int, eParamName, double> values[] = {
        {2, PN_LMDA, 1e-6},  {5, PN_ANG, 45},         {12, PN_ARMS, 5},    {16, PN_FACEMULT, -1},
        {34, PN_LEN, 0.02},  {47, PN_TRLIM, 5},       {47, CETHK, 0.02},   {47, PN_FREQ, 2412e6},
        {50, PN_BARHGT, 20}, {57, PN_TMSTP, 100e-18}, {70, PN_TRACEGAP, 1}};
    for (const auto& [preset, name, value] : values)
        EXPECT_DOUBLE_EQ(Number(*made[preset], name), value) << preset;
    EXPECT_EQ(Keyword(*made[50], PN_SYSTYP), PV_TYPE_URBAN_CITY);
    EXPECT_EQ(static_cast<OpticElement*>(made[65])->wallResponses->getParamAtFreq(PN_GAINRX, 5e9), 4);
}

TEST(ElementGroup, CarriesOutAClientsChoices) {
    TestFloor floor;
    SimulationData& scene = SceneOf(floor);
    OpticElement& building = floor.building;
    const int id = building.GetSimObjectID();

    Act(scene, ACTTYPE_PARAMETER_VALUE, id, PN_TRACEDIM, NUM_DIM_3D);
    ASSERT_EQ(Names(building.barriers), "floor ceiling");
    const int floorId = building.barriers[0]->GetSimObjectID();
    Act(scene, ACTTYPE_RENDER_REQUEST, id);
    EXPECT_EQ(building.barriers[0]->GetSimObjectID(), floorId) << "a request number is no object id";

    Act(scene, ACTTYPE_PARAMETER_CHOICE, id, PN_MED, 2);
    Act(scene, ACTTYPE_PARAMETER_CHOICE, id, PN_MED, 999);
    EXPECT_EQ(building.GetParameterValueOr(PN_MED, std::string()), "Brick (ITU)");
    Act(scene, ACTTYPE_PARAMETER_MULTIPLIER, id, PN_THICKNESS, PM_MICRO);
    EXPECT_DOUBLE_EQ(Number(building, PN_THICKNESS), 200e-6);

    Act(scene, ACTTYPE_POSITION, id, 13);
    EXPECT_NE(building.GetLayout()->array, nullptr);
    Act(scene, ACTTYPE_REMOVE_ELEMENT, id);
    Act(scene, ACTTYPE_REMOVE_ELEMENT, id);
    EXPECT_EQ(floor.driver.GetSystem(), nullptr);
    EXPECT_FALSE(OpticElement::opticElementMap().contains(id));
}

TEST(SimulationDocument, LoadsAllThatItSavedAndKeepsTheFirstStamp) {
    const ScratchFolder folder;
    TestFloor floor({.in3d = true});
    floor.AddWall(5, 0, 5, -5);
    floor.AddSource(1, -1);
    floor.AddPoint(2, -2);
    static_cast<ElementGroup*>(SceneOf(floor).CreateFromPreset(NEW_GROUP))->CreateFromPreset(NEW_MIRROR_PLANAR);
    SceneOf(floor).CreateChild<PointSet>();
    floor.Run();
    SimulationDocument& saved = *floor.driver.GetWorkingDocument();
    saved.SetFileDir(folder.Path());
    saved.setAttribute(A_INITSWDESC, "an older program");
    ASSERT_TRUE(saved.LoadDataToDocument(false) && saved.LoadDataToDocument(false) && saved.LoadDocumentToFile());

    EXPECT_EQ(saved.findElementp("SimulationData")->findElementp(""), nullptr) << "a point set writes no empty tag";

    SimulationDocument loaded;
    loaded.SetFileDir(folder.Path());
    loaded.SetFileName("newSim1.xml");
    ParvoBase::warningLog_p().ClearLog();
    ASSERT_TRUE(loaded.LoadFileToDocument() && loaded.LoadDocumentToData());
    EXPECT_EQ(ParvoBase::warningLog_p().GetText(), "") << "every saved element was read";
    EXPECT_STREQ(loaded.findAttributep(A_INITSWDESC)->getValue(), "an older program");
    EXPECT_STREQ(loaded.findAttributep(A_LASTSWDESC)->getValue(), "Kestrane_Voxtra_00_10_05_win_64");
    EXPECT_EQ(std::string(loaded.findAttributep(A_LASTSAVETSMP)->getValue()).size(), 25U);

    const SimulationData& scene = *loaded.GetTopActionable();
    EXPECT_EQ(Names(scene.childGroups.at(0)->opticElements), "Planar");
    const OpticElement& building = *scene.opticElements.at(0);
    EXPECT_EQ(Names(building.barriers), "Barrier floor ceiling");
    EXPECT_EQ(Names(building.interfaces), "face1 face1 face1 outerLimit");
    EXPECT_EQ(Names(building.sources) + Names(building.testPoints), "tx1testPoint1");
    EXPECT_FALSE(building.sources[0]->useTriRays);
    EXPECT_EQ(building.wallResponses->size(), 2U);
    EXPECT_EQ(building.ceilingResponses->getParamAtFreq(PN_TRANSLOSS, 5e9), 20);

    const CapturedErrors errors;
    loaded.SetFileName("missing.xml");
    EXPECT_FALSE(loaded.LoadFileToDocument());
    ASSERT_TRUE(loaded.readFromCharArray(R"(<html><SimulationData A_OBJTYP="SimulationData"/></html>)"));
    EXPECT_FALSE(loaded.LoadDocumentToData());
    EXPECT_EQ(loaded.GetTopActionable(), &scene) << "a foreign file does not cost the open scene";
}

TEST(Network, RebuildsItsCityPartsWithItsOwnWallSettings) {
    TestFloor floor;
    OpticElement& building = floor.building;
    CityPart& block = *building.cityParts.emplace_back(building.CreateChild<CityPart>());
    ApplySettings(block, {{PN_THICKNESS, 0.0}, {PN_BARHGT, 10.0}});
    for (const Coordinates& corner : {Coordinates(20, 0, 0), Coordinates(20, 10, 0), Coordinates(30, 10, 0)})
        block.AddPoint(corner);
    block.QuickSetToChildren(true);
    ASSERT_EQ(Names(block.interfaces()), "faceTop face1");

    ApplySettings(building, {{PN_THICKNESS, 0.25}, {PN_MED, "Brick (ITU)"}});
    building.QuickSetToChildren(true);
    EXPECT_EQ(block.interfaces().size(), 1 + 3 * 3U);
    EXPECT_EQ(Names(block.volumes()), "barrierVol1 barrierVol2 barrierVol3");
    EXPECT_EQ(block.volumes()[0]->GetMedium()->GetName(), "Brick (ITU)");
    ASSERT_EQ(block.responses().size(), building.wallResponses->size());
    EXPECT_EQ(block.getParamAtFreq(PN_TRANSLOSS, 2.4e9), building.wallResponses->getParamAtFreq(PN_TRANSLOSS, 2.4e9));
}

TEST(SimulationDocument, BringsBackCityPartsTunnelsAndWayLinesAsTheyWere) {
    const ScratchFolder folder;
    TestFloor floor;
    OpticElement& building = floor.building;
    floor.AddWall(5, 0, 5, -5, "Brick (ITU)", 0.3, PV_LOSS_CONDUCT_PERMITTIVITY);
    const auto addPoints = [](auto& structure, std::initializer_list<Coordinates> points) {
        for (const Coordinates& point : points)
            structure.AddPoint(point);
    };
    for (const double thicknessM : {0.0, 0.3}) {
        CityPart& block = *building.cityParts.emplace_back(building.CreateChild<CityPart>());
        block.SetName("block" + std::to_string(building.cityParts.size()));
        ApplySettings(block, {{PN_THICKNESS, thicknessM}, {PN_BARHGT, 10.0}, {PN_MED, "Concrete (ITU)"}});
        addPoints(block, {{20, 0, 0}, {20, 10, 0}, {30, 10, 0}, {30, 0, 0}});
        block.QuickSetToChildren(true);
    }
    Tunnel& tunnel = *building.tunnels.emplace_back(building.CreateChild<Tunnel>());
    addPoints(tunnel, {{0, -20, 0}, {10, -20, 0}, {10, -30, 0}});
    tunnel.QuickSetToChildren(true);
    WayLine& way = *building.wayLines.emplace_back(building.CreateChild<WayLine>());
    way.SetName("WayLine_1");
    addPoints(way, {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    ASSERT_EQ(building.interfaces.size(), 1 + 3 + 2 + 13 + 8U);

    SimulationDocument& saved = *floor.driver.GetWorkingDocument();
    saved.SetFileDir(folder.Path());
    ASSERT_TRUE(saved.LoadDataToDocument(false) && saved.LoadDocumentToFile());
    SimulationDocument loaded;
    loaded.SetFileDir(folder.Path());
    loaded.SetFileName(saved.GetFileName());
    ParvoBase::warningLog_p().ClearLog();
    ASSERT_TRUE(loaded.LoadFileToDocument() && loaded.LoadDocumentToData());
    EXPECT_EQ(ParvoBase::warningLog_p().GetText(), "") << "every saved element was read";

    OpticElement& copy = *loaded.GetTopActionable()->opticElements.at(0);
    const auto expectEqual = [](const auto& originals, const auto& copies) {
        ASSERT_EQ(originals.size(), copies.size());
        for (std::size_t i = 0; i < originals.size(); ++i) {
            auto& original = *originals[i];
            auto& twin = *copies[i];
            EXPECT_EQ(std::string(twin.GetType()) + " " + twin.GetName(),
                      std::string(original.GetType()) + " " + original.GetName());
            EXPECT_EQ(twin.GetParameters().size(), original.GetParameters().size()) << original.GetName();
            for (Parameter* parameter : original.GetParameters()) {
                Parameter* loadedParameter = twin.GetParameterp(parameter->getName());
                EXPECT_TRUE(loadedParameter && loadedParameter->CheckEq(parameter))
                    << original.GetName() << " " << Parameter::paramNameFILEStrings(parameter->getName());
            }
            ASSERT_EQ(twin.points.size(), original.points.size());
            for (std::size_t k = 0; k < original.points.size(); ++k)
                EXPECT_EQ(Vec3(*twin.points[k]), Vec3(*original.points[k])) << original.GetName();
            if constexpr (requires { original.interfaces(); }) {
                const std::vector<Interface*> faces = original.interfaces();
                const std::vector<Interface*> loadedFaces = twin.interfaces();
                EXPECT_EQ(Names(loadedFaces), Names(faces));
                for (std::size_t k = 0; k < std::min(faces.size(), loadedFaces.size()); ++k)
                    EXPECT_EQ(loadedFaces[k]->pointList, faces[k]->pointList) << original.GetName() << " " << k;
                EXPECT_EQ(Names(twin.volumes()), Names(original.volumes()));
                EXPECT_EQ(twin.responses().size(), original.responses().size());
            }
        }
    };
    expectEqual(building.barriers, copy.barriers);
    expectEqual(building.cityParts, copy.cityParts);
    expectEqual(building.tunnels, copy.tunnels);
    expectEqual(building.wayLines, copy.wayLines);
    EXPECT_EQ(copy.GetChildNamed("WayLine_1"), copy.wayLines.at(0));
    EXPECT_EQ(copy.tunnels.at(0)->interfaces().size(), 8U);
    EXPECT_EQ(copy.interfaces.size(), building.interfaces.size());
    EXPECT_EQ(copy.volumes.size(), building.volumes.size());
}

TEST(SimulationDocument, AnEditOfTheXmlReachesTheObject) {
    TestFloor floor;
    floor.AddWall(5, 0, 5, -5);
    SimulationDocument& document = *floor.driver.GetWorkingDocument();
    document.LoadDataToDocument(false);
    const auto change = [&](const SimObject& object, const char* attribute, const char* value) {
        const DocumentChange edit(object.GetSimObjectID(), std::string(object.GetType()), attribute, "", value);
        SimObject* changed = nullptr;
        return document.ProcessChange(&edit, &changed) && changed == &object;
    };

    const Parameter& thickness = *floor.building.GetParameterp(PN_THICKNESS);
    EXPECT_TRUE(change(thickness, "doubleValue", "250"));
    EXPECT_TRUE(change(thickness, "multiplier", "milli"));
    EXPECT_FALSE(change(thickness, "intValue", "1"));
    EXPECT_FALSE(change(thickness, "nonsense", "1"));
    EXPECT_DOUBLE_EQ(Number(floor.building, PN_THICKNESS), 0.25);

    EXPECT_TRUE(change(floor.building, "Name", "Annex"));
    EXPECT_EQ(floor.building.GetName(), "Annex");

    // Reloading a container neither doubles the children that its XML holds nor loses those that it does not.
    floor.AddWall(7, 0, 7, -5);
    const std::vector<Barrier*> walls = floor.building.barriers;
    EXPECT_TRUE(change(floor.building, "quickSet", "true"));
    EXPECT_TRUE(change(SceneOf(floor), "quickSet", "true"));
    EXPECT_TRUE(change(document, "quickSet", "true"));
    ASSERT_EQ(document.dataGroups.size(), 1U);
    ASSERT_EQ(SceneOf(floor).opticElements, std::vector{&floor.building});
    EXPECT_EQ(floor.building.barriers, walls);
    EXPECT_EQ(Names(floor.building.interfaces), "outerLimit face1 face1");
}

TEST(SimulationDocument, AnElementThatWasDuplicatedInTheXmlLoadsAsASecondObject) {
    TestFloor floor;
    floor.AddWall(5, 0, 5, -5);
    floor.driver.GetWorkingDocument()->LoadDataToDocument(false);
    OpticElement& building = floor.building;
    building.barriers[0]->SimObject::ReceiveAction("duplicateElement", ACTSRC_OBJECT_TREE, 0);
    ASSERT_TRUE(building.FromXml(building.GetBoundElement()));
    ASSERT_EQ(building.barriers.size(), 2U);
    EXPECT_NE(building.barriers[0]->GetSimObjectID(), building.barriers[1]->GetSimObjectID());
    EXPECT_EQ(Names(building.interfaces), "face1 face1 outerLimit");
}
