#include "engine/render/CameraMaths.h"

#include <cmath>
#include <numbers>

namespace {

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

std::array<double, 3> Normalised(const std::array<double, 3>& v) {
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (length == 0)
        return v;
    return {v[0] / length, v[1] / length, v[2] / length};
}

std::array<double, 3> Cross(const std::array<double, 3>& a, const std::array<double, 3>& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::array<double, 4> Apply(const Matrix4& matrix, const std::array<double, 4>& v) {
    std::array<double, 4> out{};
    for (int row = 0; row < 4; ++row)
        for (int k = 0; k < 4; ++k)
            out[row] += matrix(row, k) * v[k];
    return out;
}

} // namespace

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 product;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            double sum = 0;
            for (int k = 0; k < 4; ++k)
                sum += a(row, k) * b(k, column);
            product(row, column) = sum;
        }
    return product;
}

Matrix4 Matrix4::Translation(double x, double y, double z) {
    Matrix4 matrix;
    matrix(0, 3) = x;
    matrix(1, 3) = y;
    matrix(2, 3) = z;
    return matrix;
}

Matrix4 Matrix4::Scaling(double x, double y, double z) {
    Matrix4 matrix;
    matrix(0, 0) = x;
    matrix(1, 1) = y;
    matrix(2, 2) = z;
    return matrix;
}

Matrix4 Matrix4::Rotation(double degrees, double x, double y, double z) {
    const auto [ax, ay, az] = Normalised({x, y, z});
    const double c = std::cos(Radians(degrees));
    const double s = std::sin(Radians(degrees));
    const double t = 1 - c;
    Matrix4 matrix;
    matrix(0, 0) = ax * ax * t + c;
    matrix(0, 1) = ax * ay * t - az * s;
    matrix(0, 2) = ax * az * t + ay * s;
    matrix(1, 0) = ay * ax * t + az * s;
    matrix(1, 1) = ay * ay * t + c;
    matrix(1, 2) = ay * az * t - ax * s;
    matrix(2, 0) = az * ax * t - ay * s;
    matrix(2, 1) = az * ay * t + ax * s;
    matrix(2, 2) = az * az * t + c;
    return matrix;
}

Matrix4 Matrix4::Perspective(double fovyDegrees, double aspect, double nearPlane, double farPlane) {
    const double focal = 1.0 / std::tan(Radians(fovyDegrees) / 2);
    Matrix4 matrix;
    matrix(0, 0) = focal / aspect;
    matrix(1, 1) = focal;
    matrix(2, 2) = (farPlane + nearPlane) / (nearPlane - farPlane);
    matrix(2, 3) = 2 * farPlane * nearPlane / (nearPlane - farPlane);
    matrix(3, 2) = -1;
    matrix(3, 3) = 0;
    return matrix;
}

Matrix4 Matrix4::LookAt(const std::array<double, 3>& eye, const std::array<double, 3>& centre,
                        const std::array<double, 3>& up) {
    const std::array<double, 3> forward = Normalised({centre[0] - eye[0], centre[1] - eye[1], centre[2] - eye[2]});
    const std::array<double, 3> side = Normalised(Cross(forward, up));
    const std::array<double, 3> upward = Cross(side, forward);
    Matrix4 rotation;
    for (int column = 0; column < 3; ++column) {
        rotation(0, column) = side[column];
        rotation(1, column) = upward[column];
        rotation(2, column) = -forward[column];
    }
    return rotation * Translation(-eye[0], -eye[1], -eye[2]);
}

Matrix4 Matrix4::Pick(double x, double y, double width, double height, const std::array<int, 4>& viewport) {
    if (width <= 0 || height <= 0)
        return {};
    return Translation((viewport[2] - 2 * (x - viewport[0])) / width, (viewport[3] - 2 * (y - viewport[1])) / height,
                       0) *
           Scaling(viewport[2] / width, viewport[3] / height, 1.0);
}

std::optional<Matrix4> Matrix4::Inverse() const {
    // Gauss-Jordan elimination with partial pivoting on [this | identity].
    std::array<std::array<double, 8>, 4> rows{};
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column) {
            rows[row][column] = (*this)(row, column);
            rows[row][column + 4] = row == column ? 1 : 0;
        }
    for (int column = 0; column < 4; ++column) {
        int pivot = column;
        for (int row = column + 1; row < 4; ++row)
            if (std::abs(rows[row][column]) > std::abs(rows[pivot][column]))
                pivot = row;
        if (rows[pivot][column] == 0)
            return std::nullopt;
        std::swap(rows[pivot], rows[column]);
        const double scale = rows[column][column];
        for (double& value : rows[column])
            value /= scale;
        for (int row = 0; row < 4; ++row) {
            if (row == column)
                continue;
            const double factor = rows[row][column];
            for (int k = 0; k < 8; ++k)
                rows[row][k] -= factor * rows[column][k];
        }
    }
    Matrix4 inverse;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 4; ++column)
            inverse(row, column) = rows[row][column + 4];
    return inverse;
}

std::optional<WindowPoint> Project(const Matrix4& clipFromWorld, const std::array<double, 3>& point,
                                   const std::array<int, 4>& viewport) {
    const std::array<double, 4> clip = Apply(clipFromWorld, {point[0], point[1], point[2], 1});
    if (clip[3] == 0)
        return std::nullopt;
    const double nx = clip[0] / clip[3];
    const double ny = clip[1] / clip[3];
    const double nz = clip[2] / clip[3];
    return WindowPoint{viewport[0] + (nx + 1) * viewport[2] / 2, viewport[1] + (ny + 1) * viewport[3] / 2,
                       (nz + 1) / 2};
}

std::optional<std::array<double, 3>> Unproject(const Matrix4& clipFromWorld, const WindowPoint& window,
                                               const std::array<int, 4>& viewport) {
    if (viewport[2] <= 0 || viewport[3] <= 0)
        return std::nullopt;
    const std::optional<Matrix4> worldFromClip = clipFromWorld.Inverse();
    if (!worldFromClip)
        return std::nullopt;
    const std::array<double, 4> ndc = {2 * (window[0] - viewport[0]) / viewport[2] - 1,
                                       2 * (window[1] - viewport[1]) / viewport[3] - 1, 2 * window[2] - 1, 1};
    const std::array<double, 4> world = Apply(*worldFromClip, ndc);
    if (world[3] == 0)
        return std::nullopt;
    return std::array<double, 3>{world[0] / world[3], world[1] / world[3], world[2] / world[3]};
}
