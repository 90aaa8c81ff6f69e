#pragma once

#include "engine/geometry/Angles.h"

#include <cmath>

template <typename X>
class MatrixTemplate;

/// The ray tracer's vector: a plain value with no identity and no heap memory.
///
/// Dot and cross products, lengths and angles use x, y and z only. A vector flagged `normalized` is brought back to
/// unit length by SetValues and by copy construction, and by nothing else; a zero vector stays zero.
class VectorQUICK {
public:
    explicit VectorQUICK(int dimension) : dim(dimension) {}
    VectorQUICK(double xIn, double yIn, double zIn) : x(xIn), y(yIn), z(zIn) {}
    VectorQUICK(const VectorQUICK& other)
        : x(other.x), y(other.y), z(other.z), w(other.dim > 3 ? other.w : 0.0), dim(other.dim),
          normalized(other.normalized) {
        if (normalized)
            Normalize();
    }
    /// Moving and assigning keep every bit, so a container that grows does not disturb its directions.
    VectorQUICK(VectorQUICK&&) noexcept = default;
    VectorQUICK& operator=(const VectorQUICK&) = default;
    VectorQUICK& operator=(VectorQUICK&&) noexcept = default;

    /// Component 0 to 3.
    double Get(int index) const { return index == 0 ? x : index == 1 ? y : index == 2 ? z : w; }

    /// Also makes the vector three-dimensional.
    void SetValues(double xIn, double yIn, double zIn) {
        x = xIn;
        y = yIn;
        z = zIn;
        w = 0.0;
        dim = 3;
        if (normalized)
            Normalize();
    }

    double Dot(const VectorQUICK& other) const { return Dot(other.x, other.y, other.z); }
    double Dot(double otherX, double otherY, double otherZ) const { return x * otherX + y * otherY + z * otherZ; }
    double GetLength() const { return std::sqrt(Dot(*this)); }

    void Normalize() {
        const double length = GetLength();
        if (length == 0.0)
            return;
        x /= length;
        y /= length;
        z /= length;
        if (dim > 3)
            w /= length;
    }

    /// The distance to another vector.
    double diff(const VectorQUICK& other) const { return std::sqrt(DotDiff(*this, other, *this, other)); }

    /// The same kind of vector, less than 0.01 away.
    bool equals(const VectorQUICK& other) const {
        constexpr double tolerance = 0.01;
        return normalized == other.normalized && dim == other.dim && diff(other) < tolerance;
    }

    /// this . (a - b)
    double DotDiff(const VectorQUICK& a, const VectorQUICK& b) const {
        const double spatial = Dot(a.x - b.x, a.y - b.y, a.z - b.z);
        if (dim == 3)
            return spatial;
        return dim == 4 ? spatial + w * (a.w - b.w) : 0.0;
    }

    /// (b - a) . (d - c)
    static double DotDiff(const VectorQUICK& a, const VectorQUICK& b, const VectorQUICK& c, const VectorQUICK& d) {
        const double spatial = (b.x - a.x) * (d.x - c.x) + (b.y - a.y) * (d.y - c.y) + (b.z - a.z) * (d.z - c.z);
        if (a.dim == 3)
            return spatial;
        return a.dim == 4 ? spatial + (b.w - a.w) * (d.w - c.w) : 0.0;
    }

    /// a x b, not renormalised. This vector may be an operand.
    void SetCross(const VectorQUICK& a, const VectorQUICK& b) {
        const double crossX = a.y * b.z - a.z * b.y;
        const double crossY = a.z * b.x - a.x * b.z;
        const double crossZ = a.x * b.y - a.y * b.x;
        x = crossX;
        y = crossY;
        z = crossZ;
    }

    /// (b - a) x (c - a): the normal of the triangle in that winding, not renormalised.
    void SetCross(const VectorQUICK& a, const VectorQUICK& b, const VectorQUICK& c) {
        SetCross(VectorQUICK(b.x - a.x, b.y - a.y, b.z - a.z), VectorQUICK(c.x - a.x, c.y - a.y, c.z - a.z));
    }

    /// Angles are in degrees, and 0 when a vector has no length.
    double Angle(const VectorQUICK& other) const { return Angle(*this, other); }
    static double Angle(const VectorQUICK& a, const VectorQUICK& b) {
        return AngleFromDot(a.Dot(b), a.GetLength() * b.GetLength());
    }
    /// The angle to the vector that leads from b to a.
    double AngleDiff(const VectorQUICK& a, const VectorQUICK& b) const {
        return AngleFromDot(DotDiff(a, b), GetLength() * a.diff(b));
    }

    VectorQUICK& operator-=(const VectorQUICK& other) {
        x -= other.x;
        y -= other.y;
        z -= other.z;
        if (dim > 3)
            w -= other.w;
        return *this;
    }

    VectorQUICK& operator*=(double factor) {
        x *= factor;
        y *= factor;
        z *= factor;
        if (dim > 3)
            w *= factor;
        return *this;
    }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
    int dim = 3;
    bool normalized = false;

protected:
    /// The first three values of a matrix, and the fourth when it has more than three rows.
    static VectorQUICK FromMatrix(const MatrixTemplate<double>& matrix);
};

/// A light point. In sums and distances w takes part when the other operand has a fourth dimension.
class CoordQUICK : public VectorQUICK {
public:
    CoordQUICK() : VectorQUICK(4) {}
    explicit CoordQUICK(int dimension) : VectorQUICK(dimension) {}
    CoordQUICK(double xIn, double yIn, double zIn) : VectorQUICK(xIn, yIn, zIn) {}
    CoordQUICK(const VectorQUICK& vector) : VectorQUICK(vector) {}
    explicit CoordQUICK(const MatrixTemplate<double>& matrix) : VectorQUICK(3) { Copy(matrix); }

    void Copy(const VectorQUICK& source) { SetValues(source.x, source.y, source.z); }
    void Copy(const MatrixTemplate<double>& source) { Copy(FromMatrix(source)); }

    double diff(const VectorQUICK& other) const {
        const double spatial =
            (x - other.x) * (x - other.x) + (y - other.y) * (y - other.y) + (z - other.z) * (z - other.z);
        return std::sqrt(other.dim > 3 ? spatial + (w - other.w) * (w - other.w) : spatial);
    }
    double diff(const MatrixTemplate<double>& other) const { return diff(FromMatrix(other)); }

    /// this += factor x other
    void PlusProd(const VectorQUICK& other, double factor) {
        x += factor * other.x;
        y += factor * other.y;
        z += factor * other.z;
        if (other.dim > 3)
            w += factor * other.w;
    }
    void PlusProd(const MatrixTemplate<double>& other, double factor) { PlusProd(FromMatrix(other), factor); }

    CoordQUICK& operator+=(const VectorQUICK& other) {
        PlusProd(other, 1.0);
        return *this;
    }
    CoordQUICK& operator-=(const VectorQUICK& other) {
        PlusProd(other, -1.0);
        return *this;
    }
    CoordQUICK& operator+=(const MatrixTemplate<double>& other) { return *this += FromMatrix(other); }
    CoordQUICK& operator-=(const MatrixTemplate<double>& other) { return *this -= FromMatrix(other); }
};

/// A light unit direction.
class DirQUICK : public VectorQUICK {
public:
    DirQUICK() : DirQUICK(4) {}
    explicit DirQUICK(int dimension) : VectorQUICK(dimension) { normalized = true; }
    DirQUICK(double xIn, double yIn, double zIn) : DirQUICK(3) { SetValues(xIn, yIn, zIn); }
    explicit DirQUICK(const MatrixTemplate<double>& matrix) : DirQUICK(3) { Copy(matrix); }
    DirQUICK(const VectorQUICK& vector) : VectorQUICK(vector) {
        normalized = true;
        Normalize();
    }

    void Copy(const VectorQUICK& source) { SetValues(source.x, source.y, source.z); }
    void Copy(const MatrixTemplate<double>& source) { Copy(FromMatrix(source)); }
    /// The unit vector from a to b.
    void CopyDiff(const VectorQUICK& a, const VectorQUICK& b) { SetValues(b.x - a.x, b.y - a.y, b.z - a.z); }
};

/// A point of x, y and z alone, for what is kept by the hundred thousand. `Quick` gives it as the three-dimensional
/// CoordQUICK that it stands for, with which every sum and product comes out the same.
class CoordXYZ {
public:
    CoordXYZ() = default;
    CoordXYZ(double xIn, double yIn, double zIn) : x(xIn), y(yIn), z(zIn) {}

    CoordQUICK Quick() const { return {x, y, z}; }
    /// Bit for bit, as assigning a CoordQUICK is; the source is three-dimensional.
    CoordXYZ& operator=(const CoordQUICK& source) {
        Copy(source);
        return *this;
    }
    /// Takes x, y and z, as CoordQUICK's Copy does, which leaves it three-dimensional.
    void Copy(const VectorQUICK& source) {
        x = source.x;
        y = source.y;
        z = source.z;
    }
    void SetValues(double xIn, double yIn, double zIn) {
        x = xIn;
        y = yIn;
        z = zIn;
    }
    double diff(const CoordXYZ& other) const { return Quick().diff(other.Quick()); }
    double diff(const VectorQUICK& other) const { return Quick().diff(other); }
    bool equals(const CoordXYZ& other) const { return Quick().equals(other.Quick()); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// A unit direction of x, y and z alone, which like DirQUICK is brought back to unit length when it is set and when
/// it is copied into a DirQUICK, and is taken bit for bit when it is assigned.
class DirXYZ {
public:
    DirXYZ() = default;

    /// The DirQUICK that it stands for, with the same bits.
    DirQUICK Quick() const {
        DirQUICK same(3);
        same.x = x;
        same.y = y;
        same.z = z;
        return same;
    }
    /// Bit for bit, as assigning a DirQUICK is; the source is three-dimensional.
    DirXYZ& operator=(const DirQUICK& source) {
        Take(source);
        return *this;
    }
    void SetValues(double xIn, double yIn, double zIn) { Take(DirQUICK(xIn, yIn, zIn)); }
    void Copy(const VectorQUICK& source) { SetValues(source.x, source.y, source.z); }
    void CopyDiff(const VectorQUICK& a, const VectorQUICK& b) { SetValues(b.x - a.x, b.y - a.y, b.z - a.z); }
    /// this . (a - b), as a three-dimensional vector takes it.
    double DotDiff(const VectorQUICK& a, const VectorQUICK& b) const { return Quick().DotDiff(a, b); }
    double Dot(const VectorQUICK& other) const { return Quick().Dot(other); }
    double Angle(const VectorQUICK& other) const { return Quick().Angle(other); }
    double diff(const DirXYZ& other) const { return Quick().diff(other.Quick()); }
    bool equals(const DirXYZ& other) const { return Quick().equals(other.Quick()); }

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

private:
    void Take(const VectorQUICK& unit) {
        x = unit.x;
        y = unit.y;
        z = unit.z;
    }
};
