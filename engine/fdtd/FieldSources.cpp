// Imposing the electric field at positions: points, segments, 2 x 2 x 2 blocks, lines and planes.
//
// A sample that falls outside the grid writes nothing, in a grid of three extents as in one with a flat axis, so that
// a distant source never radiates from the wall of the box.

#include "engine/fdtd/FDTDCustom.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

/// Past this dot product with the plane's normal an axis lies too near the normal to span the plane with it.
constexpr double nearNormalDot = 0.9;

/// The samples s, 0 <= s < count, of the points origin + (s / denominator) span that may fall in a cell of the grid,
/// as a half-open range. The others would write nothing, so a line or segment far longer than the grid costs only
/// what crosses it. The range is widened by two cells and a sample on either side, well beyond any rounding.
std::pair<long long, long long> SamplesNear(const FDTDCustom& grid, const Vec3& origin, const Vec3& span,
                                            double denominator, double count) {
    const double lo[] = {grid.xMin, grid.yMin, grid.zMin};
    const double hi[] = {grid.xMax, grid.yMax, grid.zMax};
    const int counts[] = {grid.nx, grid.ny, grid.nz};
    double first = -std::numeric_limits<double>::infinity();
    double last = std::numeric_limits<double>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        // Any value passes on an axis without extent, and along z in a grid of one layer.
        if (lo[axis] == hi[axis] || counts[axis] <= 0 || (axis == 2 && grid.nz == 1))
            continue;
        const double margin = 2 * std::abs(hi[axis] - lo[axis]) / counts[axis];
        const double low = std::min(lo[axis], hi[axis]) - margin;
        const double high = std::max(lo[axis], hi[axis]) + margin;
        const double start = origin[axis];
        const double along = span[axis];
        if (std::isnan(along) || std::isnan(start))
            return {0, 0};
        if (along == 0) {
            if (start < low || start > high)
                return {0, 0};
            continue;
        }
        const double a = (low - start) / along;
        const double b = (high - start) / along;
        first = std::max(first, std::min(a, b));
        last = std::min(last, std::max(a, b));
    }
    if (!(first <= last))
        return {0, 0};
    // Beyond 2^62 samples the positions no longer tell samples apart anyway.
    const double top = std::min(count, 0x1p62);
    const double from = std::clamp(std::floor(first * denominator) - 1, 0.0, top);
    const double to = std::clamp(std::ceil(last * denominator) + 2, 0.0, top);
    return {static_cast<long long>(from), static_cast<long long>(to)};
}

} // namespace

bool FDTDCustom::SetE(const Vec3& p, double x, double y, double z) {
    if (const auto c = CellInside(p))
        WriteE(*c, x, y, z);
    return true;
}

bool FDTDCustom::SetE(const Vec3& from, const Vec3& to, double x, double y, double z) {
    const Vec3 span = to - from;
    const double samples = dx > 0 ? std::trunc(2 * Length(span) / dx) : 0.0;
    if (!(samples >= 1) || !std::isfinite(samples))
        return SetE(from + 0.5 * span, x, y, z);
    const auto [first, end] = SamplesNear(*this, from, span, samples, samples + 1);
    for (long long s = first; s < end; ++s)
        SetE(from + (static_cast<double>(s) / samples) * span, x, y, z);
    return true;
}

bool FDTDCustom::SetECube(const Vec3& p, double x, double y, double z) {
    int i = 0;
    int j = 0;
    int k = 0;
    if (!CellInside(p) || !getElementIndices(p, i, j, k))
        return true;
    const int depth = nz == 1 ? 1 : 2;
    for (int a = 0; a < 2; ++a) {
        for (int b = 0; b < 2; ++b) {
            for (int c = 0; c < depth; ++c) {
                if (const auto cell = IndexOf(i + a, j + b, k + c))
                    WriteE(*cell, x, y, z);
            }
        }
    }
    return true;
}

bool FDTDCustom::SetELine(const Vec3& centre, const FieldLine& line) {
    const Vec3 axis = Normalized(line.direction);
    const Vec3 first = centre + (line.length / 2) * axis;
    const Vec3 last = centre - (line.length / 2) * axis;
    double samples = dx > 0 ? Length(first - last) / dx : 0.0;
    if (!(samples >= 1) || !std::isfinite(samples))
        samples = 1;
    // A line of one sample, or one without a direction, is imposed at its centre.
    if (samples < 2 || Length(axis) == 0)
        return SetECube(centre, line.amplitude.x, line.amplitude.y, line.amplitude.z);
    const bool sinusoidal = samples > 2 && line.distribution == PV_DISTRIBUTION_SINUSOIDAL;
    double factor = 1.0;
    // A length that is a whole number of cells but for rounding must not gain a sample a cell beyond its end.
    const double count = std::ceil(samples - 1e-9);
    const auto [firstSample, endSample] = SamplesNear(*this, first, last - first, samples - 1, count);
    for (long long index = firstSample; index < endSample; ++index) {
        const auto s = static_cast<double>(index);
        if (sinusoidal) {
            // Zero at both ends; for a half-wave line the largest magnitude is at the centre.
            const double along = (s - samples / 2) * (line.length / samples);
            const double twoPi = 2 * std::numbers::pi;
            factor = along > 0 ? std::sin(twoPi * (along - line.length / 2) / line.wavelength)
                               : -std::sin(twoPi * (along + line.length / 2) / line.wavelength);
        }
        const Vec3 at = first + (s / (samples - 1)) * (last - first);
        const Vec3 value = factor * line.amplitude;
        SetECube(at, value.x, value.y, value.z);
    }
    return true;
}

bool FDTDCustom::SetEPlane(const Vec3& p, const FieldPlane& plane) {
    Vec3 u = unitX;
    if (std::abs(Dot(u, plane.normal)) > nearNormalDot)
        u = unitY;
    if (std::abs(Dot(u, plane.normal)) > nearNormalDot)
        u = unitZ;
    u = Cross(u, plane.normal);
    const Vec3 v = Cross(u, plane.normal);
    const Vec3 uUnit = Normalized(u);
    const Vec3 vUnit = Normalized(v);
    const double side = xMax - xMin;
    for (int i = -nx; i < nx; ++i) {
        for (int j = -ny; j < ny; ++j) {
            const Vec3 at = p + (i * side / nx) * uUnit + (j * side / ny) * vUnit;
            SetECube(at, plane.amplitude.x, plane.amplitude.y, plane.amplitude.z);
        }
    }
    return true;
}
