#include "engine/surfaces/ContinuedRays.h"
#include "engine/surfaces/Near_test.h"
#include "engine/surfaces/Scene_test.h"

namespace {

class DiffractionTest : public testing::Test, protected SurfaceScene {
protected:
    /// A ray along +z that passes half a metre outside the first edge of the triangle, 20 m from its origin.
    std::vector<RayFaceMiss> Misses(double window = 1, double length = 30, double y = -0.5) {
        m_ray = MakeRay({5, y, -20}, unitZ);
        m_ray->SetLength(length);
        m_ray->hitNormal = unitZ.AsDirection();
        std::vector<RayFaceMiss> records;
        m_triangle.missDistance(m_ray.get(), records, window);
        return records;
    }

    NewRays Diffract(eParamValue model) {
        Set(m_face, PN_BARDIFMDL, model);
        Set(m_face, PN_RAYGAP, 30.0);
        const RayFaceMiss miss = Misses().at(0);
        m_face.diffractSources.push_back({miss.ray, miss.edgePoint, miss.faceDir, miss.edgeDir, 90, miss.missDist});
        return m_face.transmitDiffractSources();
    }

    Interface& m_face = Add(PV_TYPE_POLYGON_FACE);
    MeshElement m_triangle{m_face.GetSimObjectID(), {0, 0, 0}, {10, 0, 0}, {0, 10, 0}};
    std::unique_ptr<Ray> m_ray;
};

TEST_F(DiffractionTest, ANearMissNamesTheEdgeAndTheFace) {
    const std::vector<RayFaceMiss> records = Misses();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].interface, &m_face);
    EXPECT_EQ(records[0].ray->prevRay, m_ray.get());
    EXPECT_NEAR(records[0].alongDist, 20, 1e-12);
    EXPECT_NEAR(records[0].missDist, 0.5, 1e-12);
    EXPECT_TRUE(Near(records[0].edgePoint, {5, 0, 0}));
    EXPECT_TRUE(Near(records[0].edgeDir, unitX));
    EXPECT_TRUE(Near(records[0].faceDir, unitY));
    EXPECT_NEAR(m_ray->successDist, std::sqrt(400.25), 1e-12);

    EXPECT_TRUE(Misses(0.5).empty());
    EXPECT_TRUE(Misses(1, 24).empty());
    EXPECT_TRUE(Misses(1, 30, 0.1).empty());
    EXPECT_TRUE(Misses(1, 30, -0.8).empty());
    m_triangle.diffractEdges = {false, true, true};
    EXPECT_TRUE(Misses().empty());
    m_triangle = {m_face.GetSimObjectID(), {0, 0, 0}, {10, 0, 0}, {10, 0, 0}};
    EXPECT_TRUE(Misses().empty());
}

TEST_F(DiffractionTest, AnEdgeSendsAFanIntoItsShadowOnce) {
    const NewRays rays = Diffract(PV_DIFFRACT_KNIFE_EDGE);
    ASSERT_EQ(rays.size(), 2u);
    EXPECT_TRUE(Near(rays[0].direction, {0, 0.5, std::sqrt(0.75)}));
    EXPECT_TRUE(Near(rays[1].direction, {0, std::sqrt(0.75), 0.5}));
    EXPECT_TRUE(Near(rays[0].origin, {5, 0, 0}));
    EXPECT_TRUE(rays[0].isDiffractSource);
    // The path loss is charged once, over the unfolded path.
    EXPECT_EQ(rays[0].powerLossDB, 0);
    EXPECT_NEAR(rays[0].startPhaseDist, std::sqrt(400.25), 1e-12);
    EXPECT_EQ(rays[0].reflectCount, 1);
    EXPECT_TRUE(m_face.transmitDiffractSources().empty());
    EXPECT_TRUE(Diffract(PV_DIFFRACT_OFF).empty());
}

TEST_F(DiffractionTest, BergsModelLengthensThePathByTheAngle) {
    Set(m_face, PN_BARDIFANGDEP, 9 * channel6Wavelength);
    Set(m_face, PN_BARDIFEXP, 1.0);
    const NewRays rays = Diffract(PV_DIFFRACT_BERG);
    ASSERT_EQ(rays.size(), 2u);
    EXPECT_NEAR(rays[0].startPhaseDist, 2 * std::sqrt(400.25), 1e-9);
    EXPECT_NEAR(rays[1].startPhaseDist, 3 * std::sqrt(400.25), 1e-9);
    EXPECT_FALSE(rays[0].isDiffractSource);
}

TEST_F(DiffractionTest, InARunTheDiffractedRaysStartInTheOpenSpace) {
    Set(AddWall({20, 0.3, 0}, {20, 10, 0}), PN_BARDIFMDL, PV_DIFFRACT_KNIFE_EDGE);
    Interface& limit = AddClosed(PV_SURFACE_CUBE, 100);
    limit.SetName(outerLimitName);
    limit.reflectOn = limit.transmitOn = false;
    volumes.push_back(Volume::Default());
    Emit({0, 0, 1.5}, {unitX});
    Propagate();
    const std::vector<Ray*> diffracted = RaysIn(*Volume::Default());
    ASSERT_EQ(diffracted.size(), 44u);
    for (const Ray* ray : diffracted) {
        EXPECT_TRUE(Near(ray->origin, {20, 0.3, 1.5}));
        EXPECT_GT(ray->direction.y, 0);
    }
}

} // namespace
