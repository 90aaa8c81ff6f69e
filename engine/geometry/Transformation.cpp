#include "engine/geometry/Transformation.h"

#include "engine/geometry/Earth.h"
#include "engine/geometry/Homogeneous.h"
#include "engine/geometry/Rotation.h"
#include "engine/geometry/Translation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace {

enum class Buffer { Raw, Transformed };

/// A homogeneous input gives the whole product. Otherwise a point keeps the output's rows, a direction the input's.
void Carry(const double* matrix, int order, const double* values, int rows, HomogeneousKind kind,
           MatrixTemplate<double>& out, Buffer target) {
    // The values may be the output's, and are read before the output is touched.
    WithHomogeneousProduct(matrix, order, values, rows, kind, [&](const double* product) {
        const int outRows = rows >= order || kind == HomogeneousKind::Direction ? rows : out.Rows();
        out.Transformed(target == Buffer::Transformed);
        out.Assign(std::min(outRows, order), 1, product);
    });
}

/// A source moves each of its rays' directions here.
VectorQUICK CarryLight(const MatrixTemplate<double>& matrix, const VectorQUICK& vector, HomogeneousKind kind) {
    const double values[] = {vector.x, vector.y, vector.z};
    return WithHomogeneousProduct(matrix.getData(true), matrix.Rows(), values, 3, kind, [](const double* product) {
        return VectorQUICK{product[0], product[1], product[2]};
    });
}

constexpr std::array<double, 16> identity4 = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

bool IsIdentity4(const double* values) {
    return std::memcmp(values, identity4.data(), sizeof identity4) == 0;
}

/// matrix := added x matrix, where one of the two is the identity, as most placements are built on it: each of the
/// product's sums then starts from zero and adds the other factor's value and products of zeros, which is that value
/// plus zero (a negative zero comes out positive), to the bit. Not where the other factor holds an infinity or a NaN,
/// whose products with zero spread NaNs; false then, changing nothing, and false where neither is the identity.
bool ComposeWithIdentity(MatrixTemplate<double>& matrix, const MatrixTemplate<double>& added) {
    if (matrix.Rows() != 4 || matrix.Columns() != 4 || added.Rows() != 4 || added.Columns() != 4)
        return false;
    // Read as the product reads them, so that each is brought up to date just the same.
    const double* addedValues = added.getData();
    const double* values = matrix.getData();
    const double* other = IsIdentity4(addedValues) ? values : IsIdentity4(values) ? addedValues : nullptr;
    if (!other)
        return false;
    std::array<double, identity4.size()> sums;
    double nanProbe = 0.0;
    for (std::size_t i = 0; i < sums.size(); ++i) {
        sums[i] = other[i] + 0.0;
        nanProbe += other[i] * 0.0;
    }
    if (std::isnan(nanProbe))
        return false;
    // The product leaves its result in the raw buffer and selects it.
    matrix.Transformed(false);
    matrix.Assign(4, 4, sums.data());
    return true;
}

/// matrix := added x matrix.
void Compose(MatrixTemplate<double>& matrix, const MatrixTemplate<double>& added) {
    if (!ComposeWithIdentity(matrix, added))
        matrix ^= added;
}

} // namespace

Transformation::Transformation(int dimension) : transMatrix(dimension + 1, dimension + 1) {}

Transformation::Transformation(const Transformation& other) : SimObject(), transMatrix(other.transMatrix) {}

bool Transformation::Initialize() {
    transMatrix.SetIdentity();
    return true;
}

bool Transformation::Add(const Transformation& other) {
    Compose(transMatrix, other.transMatrix);
    return true;
}

bool Transformation::Add(const Translation& translation) {
    Compose(transMatrix, translation.transMatrix);
    return true;
}

bool Transformation::Add(const Rotation& rotation) {
    Compose(transMatrix, rotation.transMatrix);
    return true;
}

bool Transformation::AddScale(double factor) {
    for (int i = 0; i < transMatrix.Rows() - 1; ++i)
        transMatrix.SetValue(i, i, *transMatrix.Get(i, i) * factor);
    return true;
}

bool Transformation::Transform(const Coordinates& in, Coordinates& out) const {
    Carry(transMatrix.getData(true), transMatrix.Rows(), in.RawData(), in.Rows(), HomogeneousKind::Point, out,
          Buffer::Transformed);
    return true;
}

bool Transformation::Transform(const Direction& in, Direction& out) const {
    Carry(transMatrix.getData(true), transMatrix.Rows(), in.RawData(), in.Rows(), HomogeneousKind::Direction, out,
          Buffer::Transformed);
    return true;
}

bool Transformation::Transform(double x, double y, double z, double& xOut, double& yOut, double& zOut) const {
    const CoordQUICK carried = TransformPoint({x, y, z});
    xOut = carried.x;
    yOut = carried.y;
    zOut = carried.z;
    return true;
}

CoordQUICK Transformation::TransformPoint(const VectorQUICK& point) const {
    return CarryLight(transMatrix, point, HomogeneousKind::Point);
}

DirQUICK Transformation::TransformDirection(const VectorQUICK& direction) const {
    return CarryLight(transMatrix, direction, HomogeneousKind::Direction);
}

const double* Transformation::Inverse() {
    const double* values = transMatrix.getData(true);
    if (!std::equal(m_inverted.begin(), m_inverted.end(), values, values + transMatrix.Count())) {
        m_inverted.assign(values, values + transMatrix.Count());
        m_inverse.resize(m_inverted.size());
        if (!InvertMatrix(values, transMatrix.Rows(), m_inverse.data()))
            m_inverse.clear();
    }
    if (m_inverse.empty()) {
        statusLog_p() << "Transformation::TransformInv() .. the matrix is singular\n";
        return nullptr;
    }
    return m_inverse.data();
}

bool Transformation::TransformInv(const Coordinates& in, Coordinates& out) {
    const double* inverse = Inverse();
    if (inverse)
        Carry(inverse, transMatrix.Rows(), in.getData(), in.Rows(), HomogeneousKind::Point, out, Buffer::Raw);
    return inverse != nullptr;
}

bool Transformation::TransformInv(const Direction& in, Direction& out) {
    const double* inverse = Inverse();
    if (inverse)
        Carry(inverse, transMatrix.Rows(), in.getData(), in.Rows(), HomogeneousKind::Direction, out, Buffer::Raw);
    return inverse != nullptr;
}

bool Transformation::ToMatrix(float* values) const {
    if (transMatrix.Rows() != spatialOrder)
        return false;
    for (int i = 0; i < transMatrix.Count(); ++i)
        values[i] = static_cast<float>(*transMatrix.Get(i % spatialOrder, i / spatialOrder));
    return true;
}

bool Transformation::FromMatrix(const float* values) {
    if (transMatrix.Rows() != spatialOrder)
        return false;
    for (int i = 0; i < transMatrix.Count(); ++i)
        transMatrix.SetValue(i % spatialOrder, i / spatialOrder, values[i]);
    return true;
}

std::unique_ptr<Transformation> Transformation::getTransGPS2XYZ(float longitude1, float longitude2, float latitude1,
                                                                float latitude2) {
    const auto longitude = static_cast<float>(DegreesToRadians((longitude1 + longitude2) / 2.0));
    const auto latitude = static_cast<float>(DegreesToRadians((latitude1 + latitude2) / 2.0));
    const auto z = static_cast<float>(earthRadiusM * std::sin(double{latitude}));
    const double fromAxis = std::sqrt(earthRadiusM * earthRadiusM - double{z} * z);
    Coordinates centre(static_cast<float>(std::cos(double{longitude}) * fromAxis),
                       static_cast<float>(std::sin(double{longitude}) * fromAxis), z);
    centre.SetLength(earthRadiusM);

    Direction axis(3);
    axis.SetCross(centre, Coordinates(0.0, 0.0, 1.0));
    centre *= -1.0;

    auto localFromEarth = std::make_unique<Transformation>(3);
    localFromEarth->Add(Translation(centre));
    localFromEarth->Add(Rotation(Coordinates(3), axis, 90.0 - RadiansToDegrees(latitude)));
    return localFromEarth;
}
