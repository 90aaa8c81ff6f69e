#pragma once

#include <array>
#include <optional>

/// A 4 x 4 matrix in the graphics library's column order: element (row, column) is at column * 4 + row. A point is a
/// column vector on the right, so in `a * b` the transform b applies first.
struct Matrix4 {
    std::array<double, 16> m = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    double operator()(int row, int column) const { return m[column * 4 + row]; }
    double& operator()(int row, int column) { return m[column * 4 + row]; }
    bool operator==(const Matrix4&) const = default;

    static Matrix4 Identity() { return {}; }
    static Matrix4 Translation(double x, double y, double z);
    static Matrix4 Scaling(double x, double y, double z);
    /// Turns by `degrees` about the axis, anticlockwise when the axis points at the viewer.
    static Matrix4 Rotation(double degrees, double x, double y, double z);
    /// `fovyDegrees` is the full vertical field of view; the planes are distances in front of the eye.
    static Matrix4 Perspective(double fovyDegrees, double aspect, double nearPlane, double farPlane);
    /// From eye coordinates of a viewer at `eye` who looks at `centre`, with `up` pointing up on the screen.
    static Matrix4 LookAt(const std::array<double, 3>& eye, const std::array<double, 3>& centre,
                          const std::array<double, 3>& up);
    /// Maps the region of `width` x `height` pixels around (x, y) onto the whole of the viewport.
    static Matrix4 Pick(double x, double y, double width, double height, const std::array<int, 4>& viewport);

    /// None when the matrix is singular.
    std::optional<Matrix4> Inverse() const;
};

Matrix4 operator*(const Matrix4& a, const Matrix4& b);

/// Window coordinates: x and y in pixels of the viewport (x, y, width, height), z from 0 at the near plane to 1 at
/// the far plane.
using WindowPoint = std::array<double, 3>;

/// None for a point in the plane of the eye.
std::optional<WindowPoint> Project(const Matrix4& clipFromWorld, const std::array<double, 3>& point,
                                   const std::array<int, 4>& viewport);
/// None when the matrix is singular or the viewport empty.
std::optional<std::array<double, 3>> Unproject(const Matrix4& clipFromWorld, const WindowPoint& window,
                                               const std::array<int, 4>& viewport);
