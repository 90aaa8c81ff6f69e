#include "engine/structures/Barrier.h"
#include "engine/structures/StructureScene_test.h"
#include "engine/structures/Tunnel.h"

namespace {

/// A face's points as a plain list, to compare with one.
std::vector<Vec3> Points(const Interface& face) {
    return {face.pointList.begin(), face.pointList.end()};
}

class Tunnels : public StructureScene {
protected:
    Tunnel& AddTunnel(std::vector<Vec3> axis = {{0, 0, 0}, {10, 0, 0}}) {
        Tunnel& tunnel = *element.tunnels.emplace_back(element.CreateChild<Tunnel>());
        for (const Vec3& point : axis)
            tunnel.AddPoint(Coordinates(point.AsPoint()));
        tunnel.QuickSetToChildren(true);
        return tunnel;
    }

    Tunnel& AddSlab(double level, double thicknessM) {
        Tunnel& slab = AddTunnel({});
        slab.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_HORIZONTAL);
        slab.SetParameterValue(PN_HEIGHT, level);
        slab.SetParameterValue(PN_THICKNESS, thicknessM);
        slab.SetParameterValue(PN_SIZ, 2.0);
        slab.QuickSetToChildren(true);
        return slab;
    }

    static double Number(const Component& component, eParamName name) {
        return component.GetParameterValueOr(name, std::nan(""));
    }
};

TEST_F(Tunnels, ASectionIsFiveMetresSquareAboutItsAxis) {
    Tunnel& tunnel = AddTunnel();
    tunnel.SetParameterValue(PN_BARHGT, 3.0);
    tunnel.SetParameterValue(PN_WID, 8.0);
    tunnel.QuickSetToChildren(true);

    EXPECT_EQ(Names(element.interfaces), "face1 face1 face1 face1");
    EXPECT_TRUE(element.volumes.empty() || element.volumes == std::vector{Volume::Default()});
    const struct {
        eParamValue type;
        std::vector<Vec3> points;
        double height;
    } faces[] = {{PV_TYPE_POINT_POINT_HEIGHT, {{0, 2.5, 0}, {10, 2.5, 0}}, 5},
                 {PV_TYPE_POINT_POINT_HEIGHT, {{0, -2.5, 0}, {10, -2.5, 0}}, 5},
                 {PV_TYPE_POINT_POINT_WIDTH, {{0, 0, 0}, {10, 0, 0}}, 0},
                 {PV_TYPE_POINT_POINT_WIDTH, {{0, 0, 0}, {10, 0, 0}}, 5}};
    for (std::size_t i = 0; i < std::size(faces); ++i) {
        const Interface& face = *element.interfaces.at(i);
        EXPECT_EQ(face.GetParameterValueOr(PN_TYP, PV_NONE), faces[i].type) << i;
        EXPECT_EQ(Points(face), faces[i].points) << i;
        EXPECT_EQ(Number(face, PN_HEIGHT), faces[i].height) << i;
        EXPECT_EQ(Number(face, PN_BASE), 0.1) << i;
        EXPECT_TRUE(face.TestParameterValue(PN_SHOW, PV_FALSE)) << i;
    }
    EXPECT_EQ(Number(tunnel, PN_BARHGT), 5);
    EXPECT_EQ(Number(tunnel, PN_WID), 5);
    EXPECT_EQ(tunnel.firstSegment, 2);

    // Rays meet the side walls, from the base 0.1 m above the axis to 5.1 m.
    EXPECT_NEAR(Hit({5, 0, 1}, unitY), 2.5, 1e-9);
    EXPECT_NEAR(Hit({5, 0, 5}, -unitY), 2.5, 1e-9);
    EXPECT_EQ(Hit({5, 0, 5.2}, unitY), -1);
    EXPECT_EQ(Hit({5, 0, 1}, unitZ), -1);
}

TEST_F(Tunnels, EachPointAddsASectionAndEveryBuildReplacesTheLast) {
    Tunnel& tunnel = AddTunnel({{0, 0, 0}});
    EXPECT_EQ(FacesAndVolumes().first, 0);
    EXPECT_EQ(tunnel.firstSegment, 0);

    tunnel.AddPoint(Coordinates(10, 0, 0));
    tunnel.QuickSetToChildren(true);
    tunnel.AddPoint(Coordinates(10, 10, 0));
    tunnel.firstSegment = 2;
    tunnel.QuickSetToChildren(true);
    EXPECT_EQ(element.interfaces.size(), 8U);
    EXPECT_EQ(tunnel.points.size(), 3U);
    // The second section runs up x = 10, its walls 2.5 m to either side.
    EXPECT_NEAR(Hit({10, 5, 1}, unitX), 2.5, 1e-9);
    EXPECT_EQ(Points(*element.interfaces[4]), (std::vector<Vec3>{{7.5, 0, 0}, {7.5, 10, 0}}));

    // An upright axis has no sides, and its walls lie on it.
    Tunnel& shaft = AddTunnel({{20, 0, 0}, {20, 0, 8}});
    for (Interface* face : shaft.interfaces())
        EXPECT_EQ(Points(*face), (std::vector<Vec3>{{20, 0, 0}, {20, 0, 8}}));

    element.RemoveChild(&tunnel, true);
    EXPECT_EQ(element.interfaces, shaft.interfaces());
}

TEST_F(Tunnels, AHorizontalTunnelIsASlabAtItsLevel) {
    Tunnel& tunnel = AddTunnel();
    tunnel.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_HORIZONTAL);
    for (const auto& [name, value] : {std::pair{PN_THICKNESS, 0.0}, {PN_HEIGHT, 3.0}, {PN_SIZ, 2.0}})
        tunnel.SetParameterValue(name, value);
    tunnel.QuickSetToChildren(true);
    ASSERT_EQ(Names(element.interfaces), "face1");
    const Interface& square = *element.interfaces[0];
    EXPECT_EQ(square.GetParameterValueOr(PN_TYP, PV_NONE), PV_TYPE_APERTURE_FUNCTION);
    EXPECT_EQ(Number(square, PN_APSIZE), 2);
    EXPECT_EQ(square.GetParameterValueOr(PN_APSHAP, PV_NONE), PV_APERTURE_SQUARE);
    EXPECT_EQ(Number(square, PN_SURFOFFSET), 3);
    EXPECT_TRUE(tunnel.volumes().empty());
    EXPECT_NEAR(Hit({0.9, -0.9, 0}, unitZ), 3, 1e-9);
    EXPECT_EQ(Hit({1.1, 0, 0}, unitZ), -1);

    // Without a size it is the rectangle of the bounds, at its level too.
    tunnel.RemoveParameter(PN_SIZ);
    for (const auto& [name, value] : {std::pair{PN_XMIN, 1.0}, {PN_XMAX, 4.0}, {PN_YMIN, -2.0}, {PN_YMAX, 2.0}})
        tunnel.SetParameterValue(name, value);
    tunnel.QuickSetToChildren(true);
    ASSERT_EQ(element.interfaces.size(), 1U);
    EXPECT_EQ(element.interfaces[0]->GetParameterValueOr(PN_TYP, PV_NONE), PV_TYPE_POLYGON_FACE);
    EXPECT_EQ(Points(*element.interfaces[0]), (std::vector<Vec3>{{1, -2, 3}, {1, 2, 3}, {4, 2, 3}, {4, -2, 3}}));
    EXPECT_NEAR(Hit({3, 1, 0}, unitZ), 3, 1e-9);
    tunnel.RemoveParameter(PN_YMAX);
    tunnel.QuickSetToChildren(true);
    EXPECT_TRUE(element.interfaces.at(0)->pointList.empty());
    EXPECT_EQ(tunnel.firstSegment, 2);
}

TEST_F(Tunnels, AThickSlabGrowsAwayFromTheFloor) {
    for (const auto& [level, farLevel] : {std::pair{0.0, -0.2}, {1.0, 1.2}, {-1.0, -1.2}}) {
        Tunnel& slab = AddSlab(level, 0.2);
        ASSERT_EQ(Names(element.interfaces), "face1 face2 guide") << level;
        Volume* block = slab.volume();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->GetName(), "barrierVol");
        EXPECT_EQ(Number(*element.interfaces[0], PN_SURFOFFSET), level);
        EXPECT_EQ(Number(*element.interfaces[1], PN_SURFOFFSET), farLevel);
        EXPECT_EQ(Number(*element.interfaces[2], PN_EXTLENGTH), 0.2);
        for (const Interface* face : element.interfaces) {
            EXPECT_EQ(face->volume1, block) << level;
            EXPECT_EQ(face->volume2, Volume::Default()) << level;
        }
        const double middle = (level + farLevel) / 2;
        EXPECT_TRUE(block->Contains({0.9, -0.9, middle})) << level;
        EXPECT_FALSE(block->Contains({1.1, 0, middle})) << level;
        EXPECT_FALSE(block->Contains({0, 0, middle + 0.11})) << level;
        EXPECT_NEAR(Hit({0.5, 0.5, middle}, unitX), 0.5, 1e-9) << level;
        element.RemoveChild(&slab, true);
        EXPECT_EQ(FacesAndVolumes().first, 0);
    }
}

TEST_F(Tunnels, ReplaceOnlyTheirOwnPieces) {
    auto* wall = element.CreateChild<Barrier>();
    wall->SetParameterValue(PN_THICKNESS, 0.2);
    wall->AddPoint(Coordinates(20, 0, 0));
    wall->AddPoint(Coordinates(20, 5, 0));
    wall->QuickSetToChildren(true);
    Volume* wallBlock = wall->volumes().at(0);

    Tunnel& slab = AddSlab(0.0, 0.3);
    slab.QuickSetToChildren(true);
    slab.QuickSetToChildren(true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(6, 2));
    EXPECT_EQ(Names(element.volumes), "barrierVol1 barrierVol");
    EXPECT_EQ(element.volumes[0], wallBlock);

    // Upright again, the slab goes.
    slab.SetParameterValue(PN_ORIENTATION, PV_ORIENTATION_VERTICAL);
    slab.AddPoint(Coordinates(0, 0, 0));
    slab.AddPoint(Coordinates(5, 0, 0));
    slab.QuickSetToChildren(true);
    EXPECT_EQ(FacesAndVolumes(), std::pair(7, 1));
    EXPECT_EQ(slab.volume(), nullptr);

    // Deleted with its parts, also when the element took some of them already.
    element.RemoveChild(slab.interfaces().at(1), true);
    element.RemoveChild(&slab, true);
    EXPECT_EQ(element.interfaces, wall->interfaces());
    EXPECT_FALSE(wall->HasLostPieces());
}

TEST_F(Tunnels, AreDrawnAsTheirEdges) {
    Tunnel& tunnel = AddTunnel({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}});
    ObjectRenderData sections;
    ASSERT_TRUE(tunnel.ToRenderData(&sections));
    EXPECT_EQ(sections.type, RenderType::Lines);
    ASSERT_EQ(sections.vertexData.size(), 20U * 6);
    // The axis in green, then the lower edges in grey, then the upper ones at the height of 5 m.
    EXPECT_EQ(std::vector(sections.vertexData.begin(), sections.vertexData.begin() + 30),
              (std::vector<float>{0, 1,   0, 0,   0,   0,   0,  1,   0, 10,  0,   0,   0.5, 0.5,  0.5,
                                  0, 2.5, 0, 0.5, 0.5, 0.5, 10, 2.5, 0, 0.5, 0.5, 0.5, 0,   -2.5, 0}));
    EXPECT_EQ(std::vector(sections.vertexData.begin() + 54, sections.vertexData.begin() + 60),
              (std::vector<float>{0.5, 0.5, 0.5, 10, -2.5, 5}));

    Tunnel& slab = AddSlab(1.0, 0.0);
    slab.RemoveParameter(PN_THICKNESS);
    for (const auto& [brightness, grey] : {std::pair{NUM_TENTHS_1, 0.5F}, {NUM_TENTHS_0_5, 0.25F}}) {
        slab.SetParameterValue(PN_BRGHT, brightness);
        ObjectRenderData square;
        ASSERT_TRUE(slab.ToRenderData(&square));
        ASSERT_EQ(square.vertexData.size(), 8U * 9);
        // Colour, position and normal: the first corner at 1 m and 2 m thick.
        EXPECT_EQ(std::vector(square.vertexData.begin(), square.vertexData.begin() + 9),
                  (std::vector<float>{grey, grey, grey, -1, 1, 3, 0, 0, 1}));
    }
}

} // namespace
