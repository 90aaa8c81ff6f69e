#include "engine/surfaces/EarClipping.h"

namespace {

constexpr double sharpestEarDegrees = 5;
constexpr double flattestEarDegrees = 175;

/// Strictly, so the triangle's own corners are not inside.
bool IsInside(const Vec3& point, const std::array<Vec3, 3>& triangle) {
    const auto& [a, b, c] = triangle;
    const Vec3 first = Cross(a - point, b - point);
    const Vec3 second = Cross(b - point, c - point);
    const Vec3 third = Cross(c - point, a - point);
    return Dot(first, second) > 0 && Dot(second, third) > 0 && Dot(third, first) > 0;
}

bool IsEar(const std::array<Vec3, 3>& triangle, std::span<const Vec3> polygon, const Vec3& normal) {
    const auto& [a, b, c] = triangle;
    const double angle = AngleDegrees(a - b, c - b);
    return angle > sharpestEarDegrees && angle < flattestEarDegrees && Dot(Cross(a - b, c - b), normal) > 0 &&
           std::ranges::none_of(polygon, [&](const Vec3& point) { return IsInside(point, triangle); });
}

} // namespace

std::vector<std::array<Vec3, 3>> ClipEars(std::span<const Vec3> polygon, const Vec3& normal) {
    std::vector<std::array<Vec3, 3>> ears;
    std::vector<Vec3> left(polygon.begin(), polygon.end());
    std::size_t start = 0;
    while (start < left.size() && left.size() > 2) {
        const std::size_t tip = (start + 1) % left.size();
        const std::array triangle = {left[start], left[tip], left[(start + 2) % left.size()]};
        if (IsEar(triangle, left, normal)) {
            ears.push_back(triangle);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(tip));
            start = 0;
        } else {
            ++start;
        }
    }
    return ears;
}

Vec3 OutlineNormal(std::span<const Vec3> polygon) {
    constexpr Vec3 down = {0, 0, -1};
    return ClipEars(polygon, unitZ).size() > ClipEars(polygon, down).size() ? unitZ : down;
}
