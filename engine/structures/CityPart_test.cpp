#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/StructureScene_test.h"

namespace {

class CityParts : public StructureScene {
protected:
    /// The 10 m square from the origin, its roof at 10 m.
    CityPart& AddBlock(double thicknessM, std::vector<Vec3> corners = {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}},
                       bool withHeight = true) {
        CityPart& part = *element.cityParts.emplace_back(element.CreateChild<CityPart>());
        part.SetParameterValue(PN_THICKNESS, thicknessM);
        part.SetQuickParameterValue(PN_MED, "Concrete (ITU)");
        if (withHeight)
            part.SetParameterValue(PN_BARHGT, 10.0);
        for (const Vec3& corner : corners)
            part.AddPoint(Coordinates(corner.AsPoint()));
        part.QuickSetToChildren(true);
        return part;
    }
};

TEST_F(CityParts, AreWallsAroundTheFootprintUnderARoof) {
    const struct {
        double thicknessM;
        const char* faces;
        int volumes;
        double wallM;
    } cases[] = {
        {0.0, "faceTop face1", 0, 5.0},
        {0.3, "faceTop face1 face2 guide face1 face2 guide face1 face2 guide face1 face2 guide", 4, 4.85},
    };
    for (const auto& [thicknessM, faces, volumes, wallM] : cases) {
        CityPart& part = AddBlock(thicknessM);
        for (int build = 0; build < 3; ++build) {
            EXPECT_EQ(Names(element.interfaces), faces) << thicknessM;
            EXPECT_EQ(element.volumes.size(), static_cast<std::size_t>(volumes)) << thicknessM;
            EXPECT_NEAR(Hit({-5, 5, 1}, unitX), wallM, 1e-9) << thicknessM;
            EXPECT_NEAR(Hit({-5, 5, 9.9}, unitX), wallM, 1e-9) << thicknessM;
            EXPECT_EQ(Hit({-5, 5, 10.1}, unitX), -1) << thicknessM;
            EXPECT_NEAR(Hit({4, 5, 20}, -unitZ), 10, 1e-9) << thicknessM;
            part.QuickSetToChildren(true);
        }
        for (const Volume* block : element.volumes)
            EXPECT_EQ(block->GetMedium()->GetName(), "Concrete (ITU)");
        element.RemoveChild(&part, true);
        EXPECT_EQ(FacesAndVolumes(), std::pair(0, 0)) << thicknessM;
        EXPECT_TRUE(element.cityParts.empty());
    }
}

TEST_F(CityParts, AThickEdgeIsABlockOfItsThickness) {
    CityPart& part = AddBlock(0.3);
    ASSERT_EQ(Names(element.volumes), "barrierVol1 barrierVol2 barrierVol3 barrierVol4");
    // The first edge runs up the y axis, the last one back along the x axis to the start.
    const struct {
        int volume;
        Vec3 point;
        bool inside;
    } cases[] = {{0, {0.1, 5, 5}, true},   {0, {-0.14, 9, 0.1}, true}, {0, {0.2, 5, 5}, false},
                 {0, {0, 5, 10.1}, false}, {0, {0, 5, -0.1}, false},   {3, {5, 0.1, 9.9}, true},
                 {3, {5, -0.2, 5}, false}, {3, {10.1, 0, 5}, true},    {1, {5, 5, 5}, false}};
    for (const auto& [volume, point, inside] : cases)
        EXPECT_EQ(element.volumes.at(volume)->Contains(point), inside) << volume << ": " << point.x << " " << point.y;

    // Two corners are one edge there and back.
    element.RemoveChild(&part, true);
    AddBlock(0.3, {{0, 0, 0}, {4, 0, 0}});
    EXPECT_EQ(Names(element.volumes), "barrierVol1 barrierVol2");
    EXPECT_NEAR(Hit({2, -3, 5}, unitY), 2.85, 1e-9);
}

TEST_F(CityParts, WithoutAHeightTheRoofTopsTheDefaultWalls) {
    AddBlock(0.0, {{0, 0, 0}, {0, 10, 0}, {10, 10, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(Hit({-5, 5, 0.05}, unitX), 5, 1e-9);
    EXPECT_EQ(Hit({-5, 5, 0.15}, unitX), -1);
    EXPECT_NEAR(Hit({4, 5, 20}, -unitZ), 19.9, 1e-9);
}

TEST_F(CityParts, KeepOnlyWhatTheElementStillHolds) {
    auto* wall = element.CreateChild<Barrier>();
    wall->SetParameterValue(PN_THICKNESS, 0.2);
    wall->AddPoint(Coordinates(20, 0, 0));
    wall->AddPoint(Coordinates(20, 5, 0));
    wall->QuickSetToChildren(true);
    CityPart& part = AddBlock(0.3);
    EXPECT_EQ(FacesAndVolumes(), std::pair(16, 5));

    // The element deletes the pieces itself, as a rebuild of its own does; the city part then leaves the rest alone.
    element.RemoveChildrenIf(
        [&](const SimObject* child) { return child->TestName("faceTop") || child->TestName("barrierVol2"); }, true);
    EXPECT_TRUE(part.HasLostPieces());
    element.RemoveChild(&part, true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(3, 1));
    EXPECT_EQ(wall->interfaces(), element.interfaces);
    EXPECT_FALSE(wall->HasLostPieces());

    // An element that goes with its city parts still in it.
    auto owner = std::make_unique<OpticElement>();
    owner->Initialize();
    CityPart& doomed = *owner->cityParts.emplace_back(owner->CreateChild<CityPart>());
    doomed.SetParameterValue(PN_THICKNESS, 0.3);
    for (const Vec3& corner : {Vec3{0, 0, 0}, Vec3{0, 10, 0}, Vec3{10, 10, 0}})
        doomed.AddPoint(Coordinates(corner.AsPoint()));
    doomed.QuickSetToChildren(true);
    EXPECT_EQ(owner->interfaces.size(), 10U);
    owner.reset();
}

TEST_F(CityParts, TheOutlineIsTheEdgesAtTheFootAndAtTheTop) {
    CityPart& part = AddBlock(0.0);
    ObjectRenderData record;
    EXPECT_FALSE(part.ToRenderData(&record));
    ObjectRenderList records;
    EXPECT_FALSE(part.ToRenderData(&records));
    EXPECT_TRUE(records.empty());

    const struct {
        std::size_t corners;
        int vertices;
    } cases[] = {{4, 16}, {3, 12}, {2, 4}, {1, 0}};
    for (const auto& [corners, vertices] : cases) {
        part.points.resize(corners);
        ObjectRenderData outline;
        ASSERT_TRUE(part.ToOutlineData(&outline));
        EXPECT_EQ(static_cast<int>(outline.vertexData.size()), 6 * vertices) << corners;
        EXPECT_EQ(outline.renderGroup, RenderGroup::Structures);
        if (corners == 2) {
            // Colour before position; the top edge first.
            EXPECT_EQ(outline.vertexData, (std::vector<float>{1, 1, 1, 0, 0, 10, 1, 1, 1, 0, 10, 10, //
                                                              1, 1, 1, 0, 0, 0,  1, 1, 1, 0, 10, 0}));
        }
    }
}

} // namespace
