#include "engine/geometry/Array.h"

#include "engine/base/WorkerPool.h"
#include "engine/geometry/Vectors_test.h"

#include <numbers>
#include <tuple>
#include <vector>

namespace {

constexpr eParamValue allShapes[] = {PV_LAYOUT_SINGLE,      PV_LAYOUT_LINE,         PV_LAYOUT_STAR,
                                     PV_LAYOUT_CIRCLE_FULL, PV_LAYOUT_CIRCLE_EMPTY, PV_LAYOUT_SQUARE_FULL,
                                     PV_LAYOUT_SQUARE_EMPTY};

std::unique_ptr<Array> RayArray(eParamValue shape, double angleDegrees, double gapDegrees) {
    auto array = std::make_unique<Array>();
    array->Initialize();
    array->SetQuickParameterValue(PN_ARRTYP, PV_SOURCE_POINT);
    array->SetQuickParameterValue(PN_ARRSHA, shape);
    array->SetQuickParameterValue(PN_ANG, angleDegrees);
    array->SetQuickParameterValue(PN_RAYGAP, gapDegrees);
    array->SetQuickParameterValue(PN_SIZ, 2.0);
    return array;
}

TEST(Array, LaunchesTheRaysThatPredictionsDependOn) {
    const struct {
        eParamValue shape;
        double angle;
        double gap;
        std::size_t rays;
        Values first;
    } cases[] = {{PV_LAYOUT_CIRCLE_EMPTY, 180, 2, 180, {0, 1, 0}},
                 {PV_LAYOUT_CIRCLE_EMPTY, 180, 5, 72, {0, 1, 0}},
                 {PV_LAYOUT_CIRCLE_FULL, 360, 6, 1133, {0, 0, 1}},
                 {PV_LAYOUT_CIRCLE_FULL, 360, 3, 4557, {0, 0, 1}}};
    for (const auto& [shape, angle, gap, rays, first] : cases) {
        const auto made = RayArray(shape, angle, gap)->MakePositions();
        ASSERT_EQ(made->positions.size(), rays);
        EXPECT_TRUE(Holds(made->positions[0], first));
        EXPECT_GE(made->positions[2].x, 0) << "clockwise";
        for (const VectorQUICK& direction : made->positions)
            ASSERT_NEAR(direction.GetLength(), 1, 1e-12);
    }
}

// The threads work out the directions and the triangles' weights of fine layouts; those must not change by a bit.
TEST(Array, MakesTheSamePositionsAndWeightsOnAPoolAsAlone) {
    const auto bits = [](const ArrayPositions& made) {
        std::vector<double> values;
        for (const VectorQUICK& position : made.positions)
            values.insert(values.end(), {position.x, position.y, position.z, position.w});
        for (const triLink& triangle : made.triangles)
            values.insert(values.end(), {double(triangle.vertexA), double(triangle.vertexB), double(triangle.vertexC)});
        values.insert(values.end(), made.weights.begin(), made.weights.end());
        return values;
    };
    for (const auto& [shape, angle, gap] : {std::tuple{PV_LAYOUT_CIRCLE_FULL, 360.0, 3.0},
                                            {PV_LAYOUT_CIRCLE_FULL, 360.0, 1.0},
                                            {PV_LAYOUT_CIRCLE_FULL, 90.0, 2.0},
                                            {PV_LAYOUT_CIRCLE_EMPTY, 180.0, 0.5},
                                            {PV_LAYOUT_CIRCLE_FULL, 180.0, 3.0}}) {
        const auto array = RayArray(shape, angle, gap);
        array->setDirection({0.3, -0.2, 1});
        const std::vector<double> alone = bits(*array->MakePositions());
        WorkerPool pool(4);
        const WorkerPool::Scope onPool(&pool);
        EXPECT_EQ(bits(*array->MakePositions()), alone) << angle << " " << gap;
        EXPECT_GT(alone.size(), 1000u) << angle << " " << gap;
    }
}

TEST(Array, TheTrianglesOfTheSphereCoverItOnce) {
    const auto made = RayArray(PV_LAYOUT_CIRCLE_FULL, 360, 6)->MakePositions();
    double solidAngle = 0;
    for (const double weight : made->weights)
        solidAngle += 2 * std::atan(weight);
    EXPECT_NEAR(solidAngle, 4 * std::numbers::pi, 1e-9);
}

TEST(Array, ACountOrACopyDoesNotDisturbLaterCalls) {
    const auto array = RayArray(PV_LAYOUT_CIRCLE_FULL, 360, 6);
    const auto own = [&](int count) {
        std::vector<Coordinates*> positions;
        EXPECT_TRUE(array->getPositions(positions, false, nullptr, nullptr, count));
        return positions;
    };
    EXPECT_EQ(own(100).size(), 76U);
    const std::vector<Coordinates*> byGap = own(-1);
    EXPECT_EQ(byGap.size(), 1133U);
    EXPECT_EQ(own(-1), byGap);

    array->SetQuickParameterValue(PN_RAYGAP, 3.0);
    std::vector<Coordinates*> copies;
    array->getPositions(copies, true, nullptr, nullptr, -1);
    for (const Coordinates* copy : copies)
        delete copy;
    EXPECT_TRUE(array->PositionsChanged());
    EXPECT_EQ(own(-1).size(), 4557U);
}

TEST(Array, TurnsDirectionsOntoItsAxisAndKeepsTheAxisThroughSaving) {
    const auto array = RayArray(PV_LAYOUT_LINE, 90, 0);
    CElement withoutAxis;
    array->ToXml(&withoutAxis);
    array->setDirection({2, 0, 0});
    CElement withAxis;
    array->ToXml(&withAxis);

    Array loaded;
    ASSERT_TRUE(loaded.FromXml(&withAxis));
    std::vector<Coordinates*> positions;
    loaded.getPositions(positions, false, nullptr, nullptr, 3);
    EXPECT_TRUE(Holds(*positions[0], {std::sqrt(0.5), 0, std::sqrt(0.5)}));
    EXPECT_TRUE(Holds(*positions[1], {1, 0, 0}));

    ASSERT_TRUE(loaded.FromXml(&withoutAxis));
    EXPECT_FALSE(loaded.direction || loaded.rotation);
    loaded.setDirection({0, 0, -1});
    EXPECT_TRUE(Holds(loaded.MakePositions(1)->positions[0], {0, 0, -2}));
}

TEST(Array, RefusesNoSpacingAndAnAbsurdOne) {
    EXPECT_FALSE(RayArray(PV_LAYOUT_CIRCLE_FULL, 360, 0)->MakePositions(0));
    for (const double gap : {1e-5, 1e-300}) {
        EXPECT_FALSE(RayArray(PV_LAYOUT_CIRCLE_FULL, 360, gap)->MakePositions());
        EXPECT_FALSE(RayArray(PV_LAYOUT_CIRCLE_EMPTY, 180, gap)->MakePositions());
    }
}

TEST(ArrayShape, PlaneShapesHaveTheirPoints) {
    for (const int count : {6, 11, 13})
        EXPECT_EQ(std::ssize(GenerateArrayPositions({PV_SOURCE_PLANE, PV_LAYOUT_CIRCLE_EMPTY, count})->positions),
                  count);

    const auto outline = GenerateArrayPositions({PV_SOURCE_PLANE, PV_LAYOUT_SQUARE_EMPTY, 8, 5, 0, 0, 2});
    Values flat;
    for (const VectorQUICK& point : outline->positions)
        flat.insert(flat.end(), {point.x, point.y});
    EXPECT_TRUE(Holds(flat, {-1, -1, 1, -1, -1, 0, 1, 0, -1, 1, 1, 1, 0, -1, 0, 1}));

    const auto star = GenerateArrayPositions({PV_SOURCE_POINT, PV_LAYOUT_STAR, 10, 5, 90, 0, 2});
    EXPECT_EQ(star->positions.size(), 11U);
    EXPECT_EQ(star->triangles.size(), 10U);
}

TEST(ArrayShape, EachShapeHasItsSizeAndItsLastPosition) {
    const double diagonal = std::sqrt(0.5);
    const struct {
        eParamValue type;
        eParamValue shape;
        int count;
        std::size_t positions;
        std::size_t triangles;
        Values last;
    } cases[] = {
        {PV_SOURCE_POINT, PV_LAYOUT_STAR, 8, 9, 8, {0, -diagonal, diagonal}},
        {PV_SOURCE_POINT, PV_LAYOUT_CIRCLE_EMPTY, 4, 4, 0, {-diagonal, 0, diagonal}},
        {PV_SOURCE_POINT, PV_LAYOUT_SQUARE_FULL, 8, 9, 8, {diagonal, diagonal, diagonal}},
        {PV_SOURCE_POINT, PV_LAYOUT_SQUARE_EMPTY, 16, 12, 0, {diagonal, diagonal, diagonal}},
        {PV_SOURCE_PLANE, PV_LAYOUT_LINE, 5, 5, 0, {1, 0, 0}},
        {PV_SOURCE_PLANE, PV_LAYOUT_STAR, 8, 9, 12, {-1, 0, 0}},
        {PV_SOURCE_PLANE, PV_LAYOUT_CIRCLE_FULL, 6, 9, 9, {diagonal, -diagonal, 0}},
        {PV_SOURCE_PLANE, PV_LAYOUT_SQUARE_FULL, 16, 16, 18, {1, 1, 0}},
    };
    for (const auto& [type, shape, count, positions, triangles, last] : cases) {
        SCOPED_TRACE(testing::Message() << type << " " << shape);
        const auto made = GenerateArrayPositions({type, shape, count, 4, 90, 0, 2});
        EXPECT_EQ(made->positions.size(), positions);
        EXPECT_EQ(made->triangles.size(), triangles);
        EXPECT_TRUE(Holds(made->positions.back(), last));
    }
}

TEST(ArrayShape, PlacesMembers) {
    const struct {
        ArrayShape shape;
        int members;
        int number;
        Values offset;
    } cases[] = {
        {{PV_SOURCE_POINT, PV_LAYOUT_LINE, 3, 5, 90, 0, 2}, 3, 0, {-std::sqrt(0.5), 0, std::sqrt(0.5)}},
        {{PV_SOURCE_POINT, PV_LAYOUT_STAR, 21, 5, 180, 0, 2}, 21, 3, {1, 0, 0}},
        {{PV_SOURCE_POINT, PV_LAYOUT_CIRCLE_FULL, 10, 5, 90, 0, 4}, 10, 1, {0, 0, 2}},
        {{PV_SOURCE_POINT, PV_LAYOUT_SQUARE_FULL, 9, 5, 180, 0, 4}, 9, 2, {-2, 0, 1}},
        {{PV_SOURCE_POINT, PV_LAYOUT_SQUARE_EMPTY, 12, 5, 180, 0, 4}, 12, 5, {0, 2, 1}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_LINE, 5, 5, 0, 0, 2}, 5, 1, {-0.5, 0, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_CIRCLE_FULL, 4, 5, 0, 0, 2}, 6, 2, {0, -1, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_SQUARE_EMPTY, 10, 5, 0, 0, 2}, 8, 3, {0, 1, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_SQUARE_EMPTY, 8, 5, 0, 0, 2}, 8, 7, {0, -1, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_SQUARE_FULL, 10, 5, 0, 0, 2}, 9, 5, {0, 1, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_STAR, 11, 5, 0, 0, 2}, 11, 1, {0, 1, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_STAR, 11, 5, 0, 0, 2}, 11, 10, {0, 0.5, 0}},
        {{PV_SOURCE_PLANE, PV_LAYOUT_CIRCLE_EMPTY, 4, 5, 0, 0, 2}, 4, 1, {1, 0, 0}},
    };
    for (const auto& [shape, members, number, offset] : cases) {
        EXPECT_EQ(ArrayMemberCount(shape), members) << shape.shape;
        EXPECT_TRUE(Holds(ArrayMemberOffset(shape, number).value(), offset)) << shape.shape;
    }
}

void ExpectWellFormed(const ArrayShape& shape) {
    const ArrayPositions made = GenerateArrayPositions(shape).value();
    for (const VectorQUICK& position : made.positions)
        ASSERT_TRUE(std::isfinite(position.GetLength()));
    for (const auto& [a, b, c] : made.triangles)
        ASSERT_TRUE(std::min({a, b, c}) >= 0 && std::max({a, b, c}) < std::ssize(made.positions));
    for (int number = 0; number <= ArrayMemberCount(shape); ++number)
        ASSERT_TRUE(std::isfinite(ArrayMemberOffset(shape, number).value_or(VectorQUICK(3)).GetLength()));
}

TEST(ArrayShape, NoSpacingDividesByZeroOrLinksAMissingPoint) {
    for (const eParamValue type : {PV_SOURCE_POINT, PV_SOURCE_PLANE}) {
        for (const eParamValue shape : allShapes) {
            for (int count = -1; count <= 40; ++count) {
                SCOPED_TRACE(testing::Message() << type << " " << shape << " " << count);
                ExpectWellFormed({type, shape, count, 0, 0, 0, 0});
                ExpectWellFormed({type, shape, count, 1, 720, 0.3, 1});
                ExpectWellFormed({type, shape, count, 5, 360, 4, 2});
            }
        }
    }
}

} // namespace
