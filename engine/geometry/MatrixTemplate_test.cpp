#include "engine/geometry/Coordinates.h"
#include "engine/geometry/DenseMaths.h"
#include "engine/geometry/Direction.h"
#include "engine/geometry/MatrixTemplate.h"
#include "engine/geometry/Vectors_test.h"
#include "tests/support/TestEnvironment.h"

#include <array>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <random>
#include <utility>
#include <vector>

namespace {

using Matrix = MatrixTemplate<double>;

Matrix Square(const Values& values) {
    const int order = static_cast<int>(std::lround(std::sqrt(values.size())));
    Matrix matrix(order, order);
    matrix.Assign(order, order, values.data());
    return matrix;
}

TEST(LightVectors, OnlyCopyingAndSettingRenormalise) {
    const DirQUICK a(2, 0, 0);
    const DirQUICK b(std::sqrt(3.0), 1, 0);
    DirQUICK cross(3);
    cross.SetCross(a, b);
    EXPECT_TRUE(Holds(cross, {0, 0, 0.5}));
    EXPECT_TRUE(Holds(DirQUICK(cross), {0, 0, 1}));
    cross.CopyDiff(CoordQUICK(1, 1, 1), CoordQUICK(4, 5, 1));
    EXPECT_TRUE(Holds(cross, {0.6, 0.8, 0}));
}

TEST(LightVectors, ZeroVectorsGiveNoNaN) {
    const DirQUICK zero;
    EXPECT_TRUE(Holds(DirQUICK(zero), {0, 0, 0}));
    EXPECT_EQ(zero.Angle(DirQUICK(1, 0, 0)), 0);
    EXPECT_EQ(DirQUICK(1, 0, 0).AngleDiff(CoordQUICK(1, 2, 3), CoordQUICK(1, 2, 3)), 0);
    EXPECT_EQ(Coordinates(3).Angle(Coordinates(1, 0, 0)), 0);
    EXPECT_EQ(Matrix::GetSolidAngle(zero, DirQUICK(1, 0, 0), DirQUICK(0, 1, 0)), 0);
}

TEST(LightVectors, AnglesAndTheFourthComponent) {
    EXPECT_DOUBLE_EQ(DirQUICK(1, 0, 0).Angle(DirQUICK(0, 0, 1)), 90);
    EXPECT_DOUBLE_EQ(DirQUICK(0, 1, 0).AngleDiff(CoordQUICK(0, 0, 0), CoordQUICK(0, 1, 0)), 180);
    CoordQUICK point;
    point.PlusProd(Coordinates(1, 2, 3, 4), 2);
    EXPECT_EQ(point.w, 8);
    EXPECT_TRUE(Holds(CoordQUICK(Coordinates(5, 6)), {5, 6, -1}));
    EXPECT_TRUE(CoordQUICK(0, 0, 0).equals(CoordQUICK(0.005, 0, 0)));
    EXPECT_FALSE(CoordQUICK(1, 0, 0).equals(DirQUICK(1, 0, 0)));
}

TEST(Matrix, InvertsWhateverTheSignAndScaleOfTheDeterminant) {
    const struct {
        Values matrix;
        double determinant;
        Values inverse;
    } cases[] = {
        {{1, 2, 3, 4}, -2, {-2, 1, 1.5, -0.5}},
        {{0, 1, 1, 0}, -1, {0, 1, 1, 0}},
        {{0.01, 0, 0, 0, 0.01, 0, 0, 0, 0.01}, 1e-6, {100, 0, 0, 0, 100, 0, 0, 0, 100}},
        {{1, 2, 3, 0, 1, 4, 5, 6, 0}, 1, {-24, 18, 5, 20, -15, -4, -5, 4, 1}},
        {{1e-20, 0, 0, 1}, 1e-20, {1e20, 0, 0, 1}},
    };
    for (const auto& [values, determinant, inverse] : cases) {
        Matrix matrix = Square(values);
        EXPECT_NEAR(matrix.Determinant() / determinant, 1, 1e-12);
        ASSERT_TRUE(matrix.Invert());
        EXPECT_TRUE(Holds(matrix, inverse, 1e-11));
    }
    EXPECT_NEAR(Square({1, 2, 3, 0, 1, 4, 5, 6, 0}).Cofactor(0, 1), -20, 1e-12);
}

TEST(Matrix, RefusesToInvertASingularMatrix) {
    for (const Values& values : {Values{1, 2, 2, 4}, Values{1, 2, 3, 4, 5, 6, 7, 8, 9},
                                 Values{.1, .2, .3, .4, .5, .6, .7, .8, .9}, Values{5}, Values{1, 0, 0, NAN}}) {
        Matrix matrix = Square(values);
        EXPECT_FALSE(matrix.Invert()) << testing::PrintToString(values);
        EXPECT_EQ(matrix[0], values[0]);
    }
}

TEST(Matrix, MultipliesFromEitherSide) {
    const Matrix swap = Square({0, 1, 1, 0});
    Matrix matrix = Square({1, 2, 0, 1});
    EXPECT_TRUE(Holds(matrix * swap, {2, 1, 1, 0}));
    EXPECT_TRUE(Holds(matrix ^= swap, {0, 1, 1, 2}));
    EXPECT_TRUE(Holds(matrix *= matrix, {1, 2, 2, 5}));
    EXPECT_TRUE(Holds(Matrix(2, 3) * Matrix(2, 2), {1, 0, 0, 1}));
}

TEST(Matrix, TheFixedProductsGiveTheBitsOfThePlainOne) {
    // Signed zeros, infinities, NaNs of either sign and values whose sums round differently in another order are
    // where a product that added its terms otherwise would differ.
    const double special[] = {0.0,
                              -0.0,
                              1.0,
                              -1.0,
                              1e308,
                              -1e308,
                              1e-308,
                              0.1,
                              1.0 / 3,
                              3e15 + 1,
                              std::numeric_limits<double>::infinity(),
                              std::nan("")};
    std::mt19937 random(11);
    std::uniform_int_distribution<int> pick(0, std::size(special) - 1);
    std::uniform_real_distribution<double> any(-1e3, 1e3);
    for (int round = 0; round < 500; ++round) {
        std::array<double, 16> left{}, right{};
        for (double& value : left)
            value = round % 2 ? special[pick(random)] : any(random);
        for (double& value : right)
            value = round % 3 ? special[pick(random)] : any(random);
        for (const int columns : {4, 1}) {
            const volatile int order = 4; // the plain loop, as a caller that does not know the shape has it
            std::array<double, 16> plain{}, fixed{};
            for (int row = 0; row < order; ++row) {
                for (int column = 0; column < columns; ++column) {
                    double sum = 0.0;
                    for (int k = 0; k < order; ++k)
                        sum += left[row * 4 + k] * right[k * columns + column];
                    plain[row * columns + column] = sum;
                }
            }
            MultiplyMatrices(left.data(), right.data(), 4, 4, columns, fixed.data());
            // Which of two NaNs a sum gives is the compiler's choice even in the plain loop, so a NaN need only be
            // one; every number is the same to the bit.
            for (int i = 0; i < 16; ++i) {
                if (std::isnan(plain[i]))
                    EXPECT_TRUE(std::isnan(fixed[i])) << round << " " << columns << " " << i;
                else
                    EXPECT_EQ(std::memcmp(&plain[i], &fixed[i], sizeof(double)), 0)
                        << round << " " << columns << " " << i;
            }
        }
    }
}

TEST(Matrix, EachHoldsItsOwnValuesWhateverItsShapeWasAndHoweverItWasMade) {
    // A column's values lie in the matrix itself and a larger matrix's elsewhere: a copy, a change of shape either way
    // and a list that moves its points must never leave two matrices with one set of values, nor stale ones.
    std::vector<Coordinates> points;
    for (int i = 0; i < 20; ++i)
        points.emplace_back(i, 2.0 * i, 3.0 * i);
    for (int i = 0; i < 20; ++i)
        EXPECT_TRUE(Holds(points[i], {1.0 * i, 2.0 * i, 3.0 * i})) << i;
    Coordinates copy(points[5]);
    copy.SetValues(-1, -2, -3);
    EXPECT_TRUE(Holds(points[5], {5, 10, 15}));

    Matrix matrix(3, 1);
    matrix.SetValues(1, 2, 3);
    matrix.Transformed(true);
    matrix.SetValues(4, 5, 6);
    matrix.Transformed(false);
    EXPECT_TRUE(Holds(matrix, {1, 2, 3}));
    for (const auto& [rows, columns] : {std::pair(4, 4), {5, 5}, {4, 4}, {2, 1}, {6, 6}, {4, 1}}) {
        matrix.SetDim(rows, columns);
        for (const bool transformed : {false, true}) {
            matrix.Transformed(transformed);
            EXPECT_TRUE(Holds(matrix, Values(static_cast<std::size_t>(rows) * columns, 0.0)))
                << rows << " x " << columns << (transformed ? ", transformed" : "");
        }
        matrix.Transformed(false);
        matrix.SetIdentity();
        // Left in place, so that the next shape shows whether it starts from zeros.
        Matrix square(matrix);
        EXPECT_EQ(square.Rows(), rows);
        EXPECT_EQ(square[0], rows == columns ? 1 : 0);
    }
}

TEST(Matrix, KeepsItsShapeRules) {
    EXPECT_TRUE(Holds(Matrix(0, -2), {1}));
    Matrix row(1, 3);
    row.SetValues(1, 2, 3);
    EXPECT_EQ(row.Rows(), 1);
    EXPECT_EQ(row[3], -1);
    EXPECT_EQ(row.Dot(Coordinates(1, 2, 3)), -1);
    row.UpdateDim(2, 2);
    EXPECT_TRUE(Holds(row, {1, 2, 0, 1}));
    row.Transpose();
    EXPECT_TRUE(Holds(row, {1, 0, 2, 1}));
    EXPECT_DOUBLE_EQ(Matrix::GetSolidAngle(Coordinates(1, 0, 0), Coordinates(0, 1, 0), Coordinates(0, 0, 1)), 1);
}

TEST(Matrix, EachKindIsSavedUnderItsOwnTypeHoweverItIsMade) {
    const Coordinates point(1, 2, 3);
    std::vector<std::pair<std::unique_ptr<SimObject>, const char*>> made;
    made.emplace_back(std::make_unique<Coordinates>(point), "Coordinates");
    made.emplace_back(std::make_unique<Coordinates>(Matrix(3, 1)), "Coordinates");
    made.emplace_back(std::make_unique<Direction>(0, 0, 2), "Direction");
    made.emplace_back(std::make_unique<Direction>(point), "Direction");
    made.emplace_back(std::make_unique<Matrix>(point), "MatrixTemplate<X>");
    made.emplace_back(std::make_unique<Matrix>(2, 2), "MatrixTemplate<X>");
    for (const auto& [object, type] : made)
        EXPECT_EQ(object->GetType(), type);
    EXPECT_TRUE(Holds(Coordinates(point), {1, 2, 3}));
    EXPECT_TRUE(Holds(Matrix(2, 2), {1, 0, 0, 1}));
}

TEST(Direction, ReadsAsAUnitVector) {
    Direction direction(3, 4, 0);
    EXPECT_EQ(*direction.quickGet(0, true), 3);
    EXPECT_TRUE(Holds(Coordinates(direction), {0.6, 0.8, 0}));
    direction.SetLength(5);
    EXPECT_DOUBLE_EQ(direction.GetLength(), 1);
    EXPECT_TRUE(Holds(Direction(3), {0, 0, 0}));
}

TEST(Matrix, SavesAndLoadsToTheLastBitInAnyLocale) {
    const DecimalCommaLocale german;
    Coordinates saved(1.0 / 3.0, 2.5, -1e-9, 6371000.125);
    saved.SetName("p");
    saved.Initialize();
    CElement element;
    saved.ToXml(&element, false);
    std::string caption;
    saved.GetCaption(caption);
    EXPECT_EQ(caption, "p = {0.333333,2.5,-1e-09,6.371e+06}");

    Coordinates loaded(3);
    ASSERT_TRUE(loaded.FromXml(&element));
    EXPECT_EQ(ValuesOf(loaded), ValuesOf(saved));
}

TEST(Matrix, RefusesAStoredShapeThatCannotBeHeld) {
    for (const int side : {65536, 2'000'000'000}) {
        Component damaged;
        damaged.Initialize();
        damaged.SetQuickParameterValue(PN_DIM1, side);
        damaged.SetQuickParameterValue(PN_DIM2, side);
        CElement element;
        damaged.ToXml(&element, false);
        Coordinates point(1, 2, 3);
        EXPECT_FALSE(point.FromXml(&element));
        EXPECT_TRUE(Holds(point, {1, 2, 3}));
    }
}

TEST(Matrix, RefusesStorageWhoseSizeInBytesWouldNotFit) {
    // So many values that their bytes wrap round: the store must refuse them rather than take a small block and fill
    // past its end. Its values as they were are kept.
    MatrixStore<double> store;
    store.AssignZeros(16);
    store.data()[3] = 7;
    const std::size_t tooMany = std::numeric_limits<std::size_t>::max() / sizeof(double) + 2;
    EXPECT_THROW(store.AssignZeros(tooMany), std::bad_array_new_length);
    EXPECT_EQ(store.data()[3], 7);
}

} // namespace
