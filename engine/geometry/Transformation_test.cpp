#include "engine/geometry/DenseMaths.h"
#include "engine/geometry/Homogeneous.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Vectors_test.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

namespace {

TEST(Rotation, TurnsCounterClockwiseAboutItsCentre) {
    const struct {
        VectorQUICK centre;
        VectorQUICK axis;
        double degrees;
        VectorQUICK point;
        Values turned;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 90, {1, 0, 0}, {0, 1, 0}},   {{1, 0, 0}, {0, 0, 2}, 90, {2, 0, 0}, {1, 1, 0}},
        {{0, 0, 5}, {1, 0, 0}, 180, {0, 0, 0}, {0, 0, 10}}, {{0, 0, 0}, {1, 1, 1}, 120, {1, 2, 3}, {3, 1, 2}},
        {{0, 0, 0}, {0, 1, 0}, -450, {1, 0, 0}, {0, 0, 1}}, {{0, 0, 0}, {0, 0, 1}, 360e15, {1, 0, 0}, {1, 0, 0}},
    };
    for (const auto& [centre, axis, degrees, point, turned] : cases) {
        const Rotation rotation(Coordinates{centre}, Direction{axis}, degrees);
        Coordinates inPlace(point);
        rotation.Transform(&inPlace);
        EXPECT_TRUE(Holds(inPlace, turned)) << degrees;
    }
}

TEST(Transformation, AlwaysStartsFromTheRawValues) {
    Transformation worldFromLocal(3);
    worldFromLocal.AddScale(2);
    worldFromLocal.Add(Translation(Coordinates(1, 0, 0)));
    Coordinates point(1, 1, 1);
    worldFromLocal.Transform(point);
    worldFromLocal.Transform(point);
    EXPECT_TRUE(Holds(point, {3, 2, 2}));
    Coordinates out(3);
    worldFromLocal.Transform(point, out);
    EXPECT_TRUE(Holds(out, {3, 2, 2}));

    Coordinates homogeneous(1, 1, 1, 0);
    worldFromLocal.Transform(homogeneous, out);
    EXPECT_TRUE(Holds(out, {2, 2, 2, 0}));

    float columns[16];
    worldFromLocal.ToMatrix(columns);
    EXPECT_EQ(columns[12], 1);
    Transformation copy(3);
    copy.FromMatrix(columns);
    EXPECT_TRUE(Holds(copy.TransformPoint({1, 1, 1}), {3, 2, 2}));
}

TEST(Transformation, MovesPointsAndDirectionsAsTheHomogeneousProductToTheBit) {
    Transformation worldFromLocal(3);
    worldFromLocal.Add(Rotation(Coordinates(0.3, -1.7, 2.9), Direction(0.2, 0.7, -0.4), 37.3));
    worldFromLocal.AddScale(1.0 / 3.0);
    worldFromLocal.Add(Translation(Coordinates(1e-3, 12345.678, -0.1)));
    const auto bits = [](double value) { return std::bit_cast<std::uint64_t>(value); };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const VectorQUICK vectors[] = {{1, 2, 3}, {-0.1, 1e-12, 7e8}, {0, 0, 0}, {nan, 1, 2}, {infinity, -infinity, 1}};
    for (const VectorQUICK& vector : vectors) {
        const double values[] = {vector.x, vector.y, vector.z};
        const double* matrix = worldFromLocal.transMatrix.getData(true);
        WorkValues point = MultiplyHomogeneous(matrix, 4, values, 3, HomogeneousKind::Point);
        const CoordQUICK moved = worldFromLocal.TransformPoint(vector);
        EXPECT_EQ(bits(moved.x), bits(point[0])) << vector.x << " " << vector.y << " " << vector.z;
        EXPECT_EQ(bits(moved.y), bits(point[1]));
        EXPECT_EQ(bits(moved.z), bits(point[2]));
        // A point that is placed in its own storage, and one given with its homogeneous coordinate.
        Coordinates placed(vector.x, vector.y, vector.z);
        worldFromLocal.Transform(placed);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(bits(*placed.Get(row)), bits(point[row])) << row;
        const double homogeneousValues[] = {vector.x, vector.y, vector.z, 0.5};
        WorkValues full = MultiplyHomogeneous(matrix, 4, homogeneousValues, 4, HomogeneousKind::Point);
        Coordinates homogeneous(vector.x, vector.y, vector.z, 0.5);
        Coordinates fullOut(3);
        worldFromLocal.Transform(homogeneous, fullOut);
        ASSERT_EQ(fullOut.Rows(), 4);
        for (int row = 0; row < 4; ++row)
            EXPECT_EQ(bits(*fullOut.Get(row)), bits(full[row])) << row;
        WorkValues direction = MultiplyHomogeneous(matrix, 4, values, 3, HomogeneousKind::Direction);
        const DirQUICK expected = VectorQUICK{direction[0], direction[1], direction[2]};
        const DirQUICK turned = worldFromLocal.TransformDirection(vector);
        EXPECT_EQ(bits(turned.x), bits(expected.x)) << vector.x << " " << vector.y << " " << vector.z;
        EXPECT_EQ(bits(turned.y), bits(expected.y));
        EXPECT_EQ(bits(turned.z), bits(expected.z));
    }
}

TEST(Transformation, AddingToOrAddingTheIdentityGivesTheBitsOfTheProduct) {
    // Placements are mostly built on the identity, which takes a short way; it must leave what the product leaves,
    // also where the other factor has negative zeros (which come out positive) or values that are not finite.
    constexpr double inf = std::numeric_limits<double>::infinity();
    using Matrix16 = std::array<double, 16>;
    const Matrix16 identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    const Matrix16 others[] = {
        identity,
        {1, 0, 0, 2.5, 0, 1, 0, -7.25, 0, 0, 1, 1e-3, 0, 0, 0, 1},
        {-0.0, 1, 0, -0.0, -1, -0.0, 0, 3, 0, 0, 1, -0.0, 0, 0, 0, 1},
        {0.1, 1.0 / 3, 1e308, -1e308, 1e-308, -0.0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
        {1, 0, 0, inf, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {1, 0, 0, -inf, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        {1, 0, 0, 0, 0, std::nan(""), 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
        // A near identity, and zeros of both signs, are not the identity.
        {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1 + 1e-16},
        {1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -0.0, 1},
    };
    const auto transformationOf = [](const Matrix16& values) {
        Transformation transformation(3);
        transformation.transMatrix.Assign(4, 4, values.data());
        return transformation;
    };
    for (std::size_t which = 0; which < std::size(others); ++which) {
        const Matrix16& other = others[which];
        for (const bool identityAdded : {true, false}) {
            // Add puts what is added first: this := added x this.
            const Matrix16& added = identityAdded ? identity : other;
            const Matrix16& onto = identityAdded ? other : identity;
            Matrix16 product{};
            MultiplyMatricesInOrder(added.data(), onto.data(), 4, 4, 4, product.data());
            Transformation composed = transformationOf(onto);
            composed.Add(transformationOf(added));
            EXPECT_FALSE(composed.transMatrix.IsTransformed());
            const double* values = composed.transMatrix.getData(true);
            for (int i = 0; i < 16; ++i) {
                if (std::isnan(product[i]))
                    EXPECT_TRUE(std::isnan(values[i])) << which << " " << identityAdded << " " << i;
                else
                    EXPECT_EQ(std::bit_cast<std::uint64_t>(values[i]), std::bit_cast<std::uint64_t>(product[i]))
                        << which << " " << identityAdded << " " << i;
            }
        }
    }
}

TEST(Transformation, TheInverseFollowsTheMatrixAndRefusesASingularOne) {
    Transformation scale(3);
    scale.AddScale(0.01);
    Coordinates point(1, 1, 1);
    ASSERT_TRUE(scale.TransformInv(point));
    EXPECT_TRUE(Holds(point, {100, 100, 100}));
    scale.AddScale(-1000);
    ASSERT_TRUE(scale.TransformInv(point));
    EXPECT_TRUE(Holds(point, {-10, -10, -10}));
    scale.AddScale(0);
    EXPECT_FALSE(scale.TransformInv(point));
    EXPECT_TRUE(Holds(point, {-10, -10, -10}));
}

TEST(Transformation, TheGeographicFrameStandsOnTheSurface) {
    EXPECT_TRUE(Holds(Transformation::getTransGPS2XYZ(0, 0, 0, 0)->TransformPoint({6371001, 0, 0}), {0, 0, 1}, 1e-6));
    // 100 m above 90 degrees east, 30 degrees north; the frame itself is placed with floats.
    const double radius = 6371100;
    EXPECT_TRUE(Holds(
        Transformation::getTransGPS2XYZ(80, 100, 20, 40)->TransformPoint({0, radius * std::sqrt(0.75), radius / 2}),
        {0, 0, 100}, 1));
}

class PlacedTree : public testing::Test {
protected:
    PlacedTree() {
        root.Initialize();
        root.GetLayout()->setToCentre(Coordinates(0, 0, 2));
        child = root.CreateChild<PlacedObject>();
        Layout& layout = *child->GetLayout();
        layout.setToTranslation(Translation(Coordinates(1, 0, 0)));
        layout.ReceiveAction("rotate", {}, -1);
        layout.rotation->SetStartAngle(90);
    }
    ~PlacedTree() override { SimObject::SetTime(0); }

    PlacedObject* Reloaded() {
        CElement element;
        child->ToXml(&element, false);
        auto* loaded = root.AddChild(std::make_unique<PlacedObject>());
        EXPECT_TRUE(loaded->FromXml(&element));
        return loaded;
    }

    PlacedObject root;
    PlacedObject* child;
};

TEST_F(PlacedTree, RotatesThenTranslatesThenFollowsTheParentAlsoAfterLoading) {
    for (PlacedObject* object : {child, Reloaded()}) {
        auto* point = object->CreateChild<Coordinates>(1, 0, 0);
        auto* direction = object->CreateChild<Direction>(1, 0, 0);
        root.ApplyTransformation(true);
        EXPECT_TRUE(Holds(*point, {1, 1, 2}));
        EXPECT_TRUE(Holds(*direction, {0, 1, 0}));
        EXPECT_TRUE(point->ApplyTransformation(false) && direction->ApplyTransformation(false));
        EXPECT_TRUE(Holds(*point, {1, 0, 0}));
        EXPECT_TRUE(Holds(*direction, {1, 0, 0}));
    }
}

// A walk builds each layout once and hands it down; what it leaves must be what each object's own placement gives, also
// through an object that lies where its parent does, and also once a layout above has moved.
TEST_F(PlacedTree, AWalkPlacesEveryDepthAsEachObjectsOwnPlacementDoes) {
    auto* between = child->CreateChild<PlacedObject>();
    between->layoutOnDemand = true;
    auto* deeper = between->CreateChild<PlacedObject>();
    deeper->GetLayout()->setToCentre(Coordinates(0, 0, 1));
    auto* onBetween = between->CreateChild<Coordinates>(1, 0, 0);
    auto* onDeeper = deeper->CreateChild<Coordinates>(1, 0, 0);
    for (const double height : {2.0, 5.0}) {
        root.GetLayout()->setToCentre(Coordinates(0, 0, height));
        root.ApplyTransformation(true);
        EXPECT_TRUE(Holds(*onBetween, {1, 1, height}));
        EXPECT_TRUE(Holds(*onDeeper, {1, 1, height + 1}));
        for (Coordinates* point : {onBetween, onDeeper}) {
            const CoordQUICK placed = point->GetParent()->GetGlobalTransformation()->TransformPoint({1, 0, 0});
            EXPECT_TRUE((*point)[0] == placed.x && (*point)[1] == placed.y && (*point)[2] == placed.z) << height;
        }
    }
}

// Only what was built during a hold is kept as built, and only until it ends.
TEST_F(PlacedTree, AHoldKeepsOnlyThePlacementsBuiltDuringIt) {
    const auto placedPoint = [this] { return child->GetGlobalTransformation()->TransformPoint({1, 0, 0}); };
    EXPECT_TRUE(Holds(placedPoint(), {1, 1, 2}));
    root.GetLayout()->setToCentre(Coordinates(0, 0, 3));
    {
        const SimObject::PlacementsHeld held;
        EXPECT_TRUE(Holds(placedPoint(), {1, 1, 3}));
        root.GetLayout()->setToCentre(Coordinates(0, 0, 4));
        root.ApplyTransformation(true);
        EXPECT_TRUE(Holds(placedPoint(), {1, 1, 4}));
    }
    root.GetLayout()->setToCentre(Coordinates(0, 0, 5));
    EXPECT_TRUE(Holds(placedPoint(), {1, 1, 5}));
}

TEST_F(PlacedTree, SavingAPlacedPointDoesNotMoveIt) {
    auto* point = child->CreateChild<Coordinates>(1, 0, 0);
    root.ApplyTransformation(true);
    CElement element;
    point->ToXml(&element, false);
    ASSERT_TRUE(point->FromXml(&element));
    root.ApplyTransformation(true);
    EXPECT_TRUE(Holds(*point, {1, 1, 2}));
}

TEST_F(PlacedTree, ALoadedSpeedMovesTheLayoutWithTime) {
    child->GetLayout()->translation->speed = 2;
    child->GetLayout()->rotation->angleSpeed = 180;
    PlacedObject* loaded = Reloaded();
    ASSERT_EQ(Layout::movingLayouts().size(), 1U);
    EXPECT_EQ(Layout::movingLayouts().begin()->second, loaded->GetLayout());
    SimObject::SetTime(0.5);
    EXPECT_TRUE(Holds(loaded->GetGlobalTransformation()->TransformPoint({1, 0, 0}), {1, 0, 2}));
    root.RemoveChild(loaded, true);
    EXPECT_TRUE(Layout::movingLayouts().empty());
}

// Setting a centre builds the placement without building the translation's matrix a second time; building everything
// again from the parts afterwards must leave every bit as it was, for a new and for an existing translation, with a
// rotation or without, under a parent that is turned or not, for a growing offset, and for values at the edges.
TEST(Layout, SettingACentreGivesTheBitsThatBuildingFromThePartsGives) {
    constexpr double inf = std::numeric_limits<double>::infinity();
    const Coordinates centres[] = {Coordinates(1.5, -2.25, 0.75), Coordinates(1.0 / 3, 1e308, -1e-308),
                                   Coordinates(-0.0, 0.0, -0.0), Coordinates(inf, 1, std::nan(""))};
    struct Case {
        const char* what;
        bool rotated;
        bool parentTurned;
        double speed;
    };
    const Case cases[] = {{"translated", false, false, 0},
                          {"rotated", true, false, 0},
                          {"under a turned parent", false, true, 0},
                          {"rotated under a turned parent", true, true, 0},
                          {"growing", true, true, 2}};
    using Matrix16 = std::array<std::uint64_t, 16>;
    const auto bitsOf = [](const MatrixTemplate<double>& matrix) {
        Matrix16 bits{};
        const double* values = matrix.getData(true);
        for (std::size_t i = 0; i < bits.size(); ++i)
            bits[i] = std::bit_cast<std::uint64_t>(values[i]);
        return bits;
    };
    for (const Case& test : cases) {
        SimObject::SetTime(test.speed == 0 ? 0.0 : 0.5);
        PlacedObject root;
        root.Initialize();
        root.GetLayout()->setToCentre(Coordinates(0, 0, 2));
        if (test.parentTurned) {
            root.GetLayout()->ReceiveAction("rotate", {}, -1);
            root.GetLayout()->rotation->SetStartAngle(30);
        }
        auto* object = root.CreateChild<PlacedObject>();
        Layout& layout = *object->GetLayout();
        if (test.rotated) {
            layout.ReceiveAction("rotate", {}, -1);
            layout.rotation->SetStartAngle(-75);
        }
        for (const Coordinates& centre : centres) {
            for (const bool existing : {false, true}) {
                if (!existing && layout.translation)
                    layout.RemoveChild(std::exchange(layout.translation, nullptr), true);
                layout.setToCentre(centre);
                ASSERT_NE(layout.translation, nullptr);
                if (test.speed != 0 && layout.translation->speed == 0) {
                    layout.translation->speed = test.speed;
                    layout.setToCentre(centre);
                }
                const Matrix16 local = bitsOf(layout.localTransformation.transMatrix);
                const Matrix16 global = bitsOf(layout.globalTransformation.transMatrix);
                const Matrix16 translation = bitsOf(layout.translation->transMatrix);
                layout.buildTransformations();
                EXPECT_EQ(bitsOf(layout.translation->transMatrix), translation) << test.what << " " << existing;
                EXPECT_EQ(bitsOf(layout.localTransformation.transMatrix), local) << test.what << " " << existing;
                EXPECT_EQ(bitsOf(layout.globalTransformation.transMatrix), global) << test.what << " " << existing;
            }
        }
        SimObject::SetTime(0);
    }
}

TEST(Layout, AnElementThatRebuildsWhileItIsWalkedSurvives) {
    struct Rebuilding : PlacedObject {
        Rebuilding() { objTypeStr = "OpticElement"; }
        bool QuickSetToChildren(bool) override {
            ++builds;
            RemoveChildrenType("Coordinates", true);
            CreateChild<Coordinates>(1, 0, 0);
            return ApplyTransformation(true);
        }
        int builds = 0;
    } element;
    element.Initialize();
    element.CreateChild<Coordinates>(1, 0, 0);
    element.GetLayout()->ReceiveAction("arrayLine", {}, -1);
    {
        // The children that the element rebuilds are placed anew, also while placements are held.
        const SimObject::PlacementsHeld held;
        element.ApplyTransformation(true);
    }
    EXPECT_EQ(element.builds, 1);
    EXPECT_EQ(element.GetLayoutPositionCount(), 5);
}

} // namespace
