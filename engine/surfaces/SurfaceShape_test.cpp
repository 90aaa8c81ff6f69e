#include "engine/surfaces/Near_test.h"
#include "engine/surfaces/SurfaceShape.h"

namespace {

std::unique_ptr<SurfaceShape> Make(eParamValue kind, const std::vector<std::pair<eParamName, double>>& values,
                                   bool closed = false) {
    auto shape = std::make_unique<SurfaceShape>();
    shape->Initialize();
    const auto set = [&](eParamName name, auto value) { shape->SetParameterValue(name, value, PU_NON, PM_ONE); };
    set(PN_SURFSHAP, kind);
    set(PN_TYP, closed ? PV_TYPE_CLOSED_SURFACE : PV_TYPE_APERTURE_FUNCTION);
    set(PN_COORDSYS, closed ? PV_COORDS_SPHERICAL : PV_COORDS_CYLINDRICAL);
    set(PN_MULT, NUM_SIGN_1);
    for (const auto& [name, value] : values)
        set(name, value);
    shape->QuickSetToChildren(true);
    return shape;
}

Vec3 NormalAt(SurfaceShape& shape, const Vec3& point) {
    DirQUICK normal(3);
    EXPECT_TRUE(shape.GetNormal(point, normal));
    return normal;
}

TEST(SurfaceShape, APlaneIsMetFromBehindOnlyOnRequestAndNeverInParallel) {
    const auto plane = Make(PV_SURFACE_FLAT, {{PN_OFFSET, 2}});
    EXPECT_EQ(plane->TestDistance({1, 1, 0}, unitZ, noLimit), 2);
    EXPECT_EQ(plane->TestDistance({1, 1, 0}, -unitZ, noLimit), noHit);
    Vec3 point;
    EXPECT_FALSE(plane->Intersect({1, 1, 0}, unitX, point, projectionRange));
    ASSERT_TRUE(plane->Intersect({1, 1, 0}, -unitZ, point, projectionRange));
    EXPECT_TRUE(Near(point, {1, 1, 2}));
}

TEST(SurfaceShape, AParaboloidGathersParallelRaysInItsFocus) {
    const auto dish = Make(PV_SURFACE_POLYNOMIAL, {{PN_RAD, 2}, {PN_FLEN, 1}});
    for (const double x : {0.5, 1.0, 2.0}) {
        Vec3 hit;
        ASSERT_TRUE(dish->Intersect({x, 0, 5}, -unitZ, hit, {}));
        EXPECT_TRUE(Near(hit, {x, 0, x * x / 4}));
        const Vec3 normal = NormalAt(*dish, hit);
        const Vec3 mirrored = -unitZ + 2 * normal.z * normal;
        EXPECT_TRUE(Near(mirrored, Normalized(unitZ - hit)));
    }
    EXPECT_NEAR(dish->TestDistance({-5, 0, 1}, unitX, noLimit), 3, 1e-12);
    EXPECT_EQ(dish->TestDistance({5, 0, 1}, unitX, noLimit), noHit);
}

TEST(SurfaceShape, ACapIsOnlyTheNearHalfOfItsSphere) {
    const auto cap = Make(PV_SURFACE_SPHERICAL, {{PN_RAD, 1}, {PN_OFFSET, 0}});
    EXPECT_NEAR(cap->TestDistance({0, 0, 5}, -unitZ, noLimit), 5, 1e-12);
    EXPECT_EQ(cap->TestDistance({1, 0, 5}, -unitZ, noLimit), noHit);
    EXPECT_TRUE(Near(NormalAt(*cap, {0.6, 0, 0.2}), {0.6, 0, -0.8}));
}

TEST(SurfaceShape, AnEllipsoidHasTwoCrossingsAndAReach) {
    const auto egg = Make(PV_SURFACE_SPHERICAL, {{PN_SIZ, 2}, {PN_RAD, 1}, {PN_SHAPRATIO2, 3}}, true);
    std::vector<Vec3> points;
    ASSERT_TRUE(egg->Intersect(Vec3(-5, 0, 0), unitX, points, {}));
    EXPECT_TRUE((points == std::vector<Vec3>{{1, 0, 0}, {-1, 0, 0}}));
    EXPECT_NEAR(egg->TestDistance({0, -5, 0}, unitY, noLimit), 2, 1e-12);
    EXPECT_EQ(egg->TestDistance({0.2, 0, 0}, unitX, 0.5), noHit);
    EXPECT_NEAR(egg->TestDistance({0.2, 0, 0}, unitX, 1), 0.8, 1e-12);
    EXPECT_EQ(egg->TestDistance({3, 0, 0}), 2);
    EXPECT_TRUE(Near(NormalAt(*egg, {0.6, 2.4, 0}), Normalized({0.6, 2.4 / 9, 0})));
}

TEST(SurfaceShape, ACubeHasTheRightNormalOnAllSixFaces) {
    const auto cube = Make(PV_SURFACE_CUBE, {{PN_SIZ, 6}}, true);
    for (const Vec3& face : {unitX, unitY, unitZ, -unitX, -unitY, -unitZ})
        EXPECT_TRUE(Near(NormalAt(*cube, 3 * face + PerpendicularPart({1, 2, -1}, face)), face));
}

} // namespace
