#include "engine/geometry/Direction.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/Near_test.h"

namespace {

using Sizes = std::vector<std::pair<eParamName, double>>;

std::unique_ptr<Aperture> Make(eParamValue shape, const Sizes& sizes, eParamValue detail = PV_DETAIL_MEDIUM,
                               std::vector<Vec3> points = {}) {
    auto aperture = std::make_unique<Aperture>();
    aperture->Initialize();
    aperture->SetParameterValue(PN_APSHAP, shape, PU_NON, PM_ONE);
    aperture->SetParameterValue(PN_RDET, detail, PU_NON, PM_ONE);
    for (const auto& [name, value] : sizes)
        aperture->SetParameterValue(name, value, PU_NON, PM_ONE);
    aperture->outlinePoints = std::move(points);
    aperture->QuickSetToChildren(true);
    return aperture;
}

const Sizes ring = {{PN_SIZ, 4}, {PN_APSIZEIN, 2}, {PN_APSIZEOUT, 4}};
const std::vector<Vec3> stripLine = {{0, 0, 0}, {4, 0, 0}};

double MeshArea(Aperture& aperture) {
    std::vector<Vec3> corners;
    EXPECT_TRUE(aperture.GetMeshPointSet(corners));
    double area = 0;
    for (std::size_t i = 0; i < corners.size(); i += 3)
        area += Length(Cross(corners[i + 1] - corners[i], corners[i + 2] - corners[i])) / 2;
    return area;
}

TEST(Aperture, MeasuresTheGapToItsRim) {
    const struct {
        eParamValue shape;
        Sizes sizes;
        Vec3 point;
        double gap;
        bool inside;
    } cases[] = {
        {PV_APERTURE_CIRCLE, {{PN_SIZ, 2}}, {0, 0, 7}, -1, true},
        {PV_APERTURE_CIRCLE, {{PN_SIZ, 2}}, {1, 0, 0}, 0, true},
        {PV_APERTURE_CIRCLE, {{PN_SIZ, 2}}, {3, 4, 0}, 4, false},
        {PV_APERTURE_CIRCLE, {{PN_SIZ, 2}, {PN_SHAPRATIO1, 4}}, {2, 0, 0}, -0.5, true},
        {PV_APERTURE_CIRCLE, ring, {0, 0.5, 0}, -1.5, false},
        {PV_APERTURE_CIRCLE, {{PN_SIZ, 0}}, {0, 0, 0}, 1, false},
        {PV_APERTURE_SQUARE, {{PN_SIZ, 2}, {PN_SHAPRATIO2, 2}}, {0.25, -1.5, 0}, -0.25, true},
        {PV_APERTURE_SQUARE, ring, {1.5, 0, 0}, -0.5, true},
        {PV_APERTURE_SQUARE, ring, {0.5, 0.5, 0}, -1.5, false},
        {PV_APERTURE_POINTS_WIDTH, {{PN_WID, 2}}, {5, 0, 0}, 0, true},
        {PV_APERTURE_POINTS_WIDTH, {{PN_WID, 2}}, {2, 1.5, 0}, 0.5, false},
        {PV_APERTURE_POINT_POLYGON, {}, {1, 0, 0}, 1, false},
    };
    for (const auto& [shape, sizes, point, gap, inside] : cases) {
        const auto aperture = Make(shape, sizes, PV_DETAIL_MEDIUM, stripLine);
        EXPECT_NEAR(aperture->gap(point), gap, 1e-12) << shape << " at " << point.x;
        EXPECT_EQ(aperture->Contains(point), inside) << shape << " at " << point.x;
    }
    EXPECT_FALSE(Aperture().Contains({}));
}

TEST(Aperture, FindsTheWallOfItsOutlineAlongARay) {
    const auto distance = [](Aperture& aperture, const Vec3& from, const Vec3& along, double tMin = -1,
                             double tMax = -1) {
        double t = -1;
        const bool found = aperture.Distance(from, along, t, tMin, tMax);
        EXPECT_EQ(found, t != -1);
        return t;
    };
    const auto circle = Make(PV_APERTURE_CIRCLE, {{PN_SIZ, 2}});
    EXPECT_EQ(distance(*circle, {0, 0, 0}, unitX), 1);
    EXPECT_EQ(distance(*circle, {-3, 0, 0}, unitX), 2);
    EXPECT_EQ(distance(*circle, {-3, 1, 0}, unitX), 3);
    EXPECT_EQ(distance(*circle, {-3, 1, 0}, unitX, 0, 2), -1);
    EXPECT_EQ(distance(*circle, {1, 0, 0}, unitX), -1);
    EXPECT_EQ(distance(*circle, {0.5, 0, 0}, unitZ), -1);

    const auto tube = Make(PV_APERTURE_CIRCLE, ring);
    EXPECT_EQ(distance(*tube, {0, 0, 0}, unitX), 1);
    tube->SetGuideEdge(APEDGE_OUTER);
    EXPECT_EQ(distance(*tube, {0, 0, 0}, unitX), 2);

    const auto strip = Make(PV_APERTURE_POINTS_WIDTH, {{PN_WID, 2}}, PV_DETAIL_MEDIUM, stripLine);
    EXPECT_EQ(distance(*strip, {-4, 0, 0}, unitX), 3);
    EXPECT_EQ(distance(*strip, {2, 0, 0}, unitZ), -1);
    DirQUICK normal;
    ASSERT_TRUE(strip->GetNormal({3, 1, 0}, normal));
    EXPECT_TRUE(Near(normal, {0, -1, 0}));
    ASSERT_TRUE(circle->GetNormal({1, 0, 5}, normal));
    EXPECT_TRUE(Near(normal, {-1, 0, 0}));
}

TEST(Aperture, MeshesCoverTheShapeAndLeaveHolesOpen) {
    constexpr double pi = std::numbers::pi;
    EXPECT_NEAR(MeshArea(*Make(PV_APERTURE_CIRCLE, {{PN_SIZ, 2}}, PV_DETAIL_VERY_HIGH)), pi, 0.02);
    EXPECT_NEAR(MeshArea(*Make(PV_APERTURE_CIRCLE, ring, PV_DETAIL_VERY_HIGH)), 3 * pi, 0.05);
    EXPECT_NEAR(MeshArea(*Make(PV_APERTURE_SQUARE, {{PN_SIZ, 2}, {PN_SHAPRATIO1, 3}})), 12, 1e-9);
    EXPECT_NEAR(MeshArea(*Make(PV_APERTURE_SQUARE, ring)), 12, 1e-9);
    EXPECT_NEAR(MeshArea(*Make(PV_APERTURE_POINTS_WIDTH, {{PN_WID, 2}}, PV_DETAIL_LOW, stripLine)), 12, 1e-9);
    std::vector<Vec3> corners;
    Make(PV_APERTURE_CIRCLE, {{PN_SIZ, 2}})->GetMeshPointSet(corners);
    EXPECT_EQ(corners.size(), 35u * 3);
}

TEST(Aperture, GivesWiresAndOutlines) {
    std::vector<Vec3> points;
    std::vector<int> indices;
    ASSERT_TRUE(Make(PV_APERTURE_CIRCLE, {{PN_SIZ, 2}}, PV_DETAIL_VERY_LOW)->GetRenderPointSet(points, indices));
    EXPECT_EQ(indices, (std::vector{0, 1, 1, 2, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_NEAR(Length(points[3] - points[0]), 0.00119, 1e-5);

    points.clear();
    ASSERT_TRUE(Make(PV_APERTURE_SQUARE, {{PN_SIZ, 2}}, PV_DETAIL_VERY_LOW)->GetOutlinePointSet(points));
    const std::vector<Vec3> eachCornerTwice = {{-1, -1, 0}, {-1, -1, 0}, {1, -1, 0}, {1, -1, 0},
                                               {1, 1, 0},   {1, 1, 0},   {-1, 1, 0}, {-1, 1, 0}};
    EXPECT_TRUE(points == eachCornerTwice);
    EXPECT_FALSE(Make(PV_APERTURE_POINT_POLYGON, {}, PV_DETAIL_LOW, {{1, 1, 0}})->GetOutlinePointSet(points));
}

TEST(Function, EvaluatesProfilesAndFollowsItsParameters) {
    Function function;
    function.SetType(FUNCTYPE_SURFACE);
    const auto set = [&](eParamName name, auto value, int index = -1) {
        function.SetParameterValue(name, value, PU_NON, PM_ONE, index);
    };
    set(PN_SURFSHAP, PV_SURFACE_POLYNOMIAL);
    set(PN_OFFSET, 1.0);
    set(PN_COEFF, 2.0, 0);
    set(PN_COEFF, 3.0, 2);
    std::vector<double> values;
    EXPECT_TRUE(function.functionOf(2.0, values));
    EXPECT_TRUE(function.derivativeOf(1, 2.0, values));
    EXPECT_TRUE(function.derivativeOf(2, 2.0, values));
    EXPECT_EQ(values, (std::vector{15.0, 12.0, 6.0}));
    EXPECT_FALSE(function.checkParams());

    set(PN_SURFSHAP, PV_SURFACE_SPHERICAL);
    set(PN_RAD, 5.0);
    set(PN_CIN, 0.0);
    set(PN_COUT, 5.0);
    set(PN_2DVSGN, 0.0);
    values.clear();
    EXPECT_FALSE(function.functionOf(3.0, values));
    EXPECT_FALSE(function.functionOf(6.0, values));
    set(PN_2DVSGN, 1.0);
    EXPECT_TRUE(function.functionOf(3.0, values));
    EXPECT_TRUE(function.derivativeOf(1, 3.0, values));
    EXPECT_EQ(values, (std::vector{9.0, 1.0, 1.0, 0.75}));
}

} // namespace
