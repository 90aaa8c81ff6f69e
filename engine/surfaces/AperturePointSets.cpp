#include "engine/surfaces/ApertureOutline.h"

#include <array>

namespace {

/// Not pi: a full turn ends just short of its start, and stored point sets depend on that.
constexpr double halfTurn = 3.141;

using Points = std::vector<Vec3>;

Vec3 PlanePoint(const ApertureOutline& outline, const Vec3& middle, double along2, double along3) {
    return middle + outline.ratio1 * along2 * outline.axis2 + outline.ratio2 * along3 * outline.axis3;
}

Vec3 CirclePoint(const ApertureOutline& outline, double halfSize, int step) {
    const double angle = step * 2 * halfTurn / outline.steps.angular;
    return PlanePoint(outline, outline.centre, halfSize * std::sin(angle), halfSize * std::cos(angle));
}

double RingHalfSize(const ApertureOutline& outline, int ring, int rings) {
    if (outline.IsRing())
        return outline.sizeInner / 2 + (outline.sizeOuter - outline.sizeInner) * 0.5 * ring / rings;
    return outline.radius * ring / rings;
}

/// The corners of the cells of a rectangle.
struct Grid {
    Vec3 operator()(int i, int j) const {
        const int n = outline.steps.grid;
        return PlanePoint(outline, middle, -side2 / 2 + i * side2 / n, -side3 / 2 + j * side3 / n);
    }

    const ApertureOutline& outline;
    Vec3 middle;
    double side2;
    double side3;
};

Grid SquareGrid(const ApertureOutline& outline, double side) {
    return {outline, outline.centre, side, side};
}

/// The grid's points along its rim, each once.
Points Rim(const Grid& grid) {
    const int n = grid.outline.steps.grid;
    Points rim;
    for (int i = 0; i < n; ++i)
        rim.push_back(grid(i, 0));
    for (int j = 0; j < n; ++j)
        rim.push_back(grid(n, j));
    for (int i = n; i > 0; --i)
        rim.push_back(grid(i, n));
    for (int j = n; j > 0; --j)
        rim.push_back(grid(0, j));
    return rim;
}

class Wire {
public:
    Wire(Points& points, std::vector<int>& indices) : m_points(points), m_indices(indices) {}

    void Polyline(int segments, const auto& pointAt) {
        for (int step = 0; step <= segments; ++step) {
            const bool joint = step != 0 && step != segments;
            m_indices.insert(m_indices.end(), joint ? 2 : 1, static_cast<int>(m_points.size()));
            m_points.push_back(pointAt(step));
        }
    }
    void Line(const Vec3& from, const Vec3& to) {
        Polyline(1, [&](int step) { return step == 0 ? from : to; });
    }

private:
    Points& m_points;
    std::vector<int>& m_indices;
};

void CircleWire(const ApertureOutline& outline, Wire wire) {
    constexpr double absent = ApertureOutline::noRingSize;
    const int rings = outline.sizeInner != absent && outline.sizeOuter != absent ? 1 : outline.steps.radial;
    for (int ring = 1; ring <= rings; ++ring) {
        const double halfSize = RingHalfSize(outline, ring, rings);
        wire.Polyline(outline.steps.angular, [&](int step) { return CirclePoint(outline, halfSize, step); });
    }
    for (int step = 0; step <= outline.steps.angular; ++step)
        wire.Polyline(rings, [&](int ring) { return CirclePoint(outline, RingHalfSize(outline, ring, rings), step); });
}

void SquareWire(const ApertureOutline& outline, Wire wire) {
    const int n = outline.steps.grid;
    const Grid grid = SquareGrid(outline, outline.size);
    for (int i = 0; i <= n; ++i)
        wire.Polyline(n, [&](int j) { return grid(i, j); });
    for (int j = 0; j <= n; ++j)
        wire.Polyline(n, [&](int i) { return grid(i, j); });
}

void SquareRingWire(const ApertureOutline& outline, Wire wire) {
    const int n = outline.steps.grid;
    const Grid outer = SquareGrid(outline, outline.sizeOuter);
    const Grid inner = SquareGrid(outline, outline.sizeInner);
    for (const int i : {0, n})
        wire.Polyline(n, [&](int j) { return outer(i, j); });
    for (const int j : {0, n})
        wire.Polyline(n, [&](int i) { return outer(i, j); });
    for (const int i : {0, n}) {
        for (int j = 0; j <= n; ++j)
            wire.Line(outer(i, j), inner(i, j));
    }
    for (const int j : {0, n}) {
        for (int i = 1; i < n; ++i)
            wire.Line(outer(i, j), inner(i, j));
    }
}

void StripWire(const ApertureOutline& outline, Points& out, std::vector<int>& indices) {
    if (outline.points.size() < 2)
        return;
    const Vec3 first = outline.points[0];
    const Vec3 second = outline.points[1];
    const Vec3 along = outline.width / 2 * outline.axis2;
    const Vec3 across = outline.width / 2 * outline.axis3;
    for (const int corner : {0, 1, 1, 2, 2, 3, 3, 0})
        indices.push_back(static_cast<int>(out.size()) + corner);
    out.insert(out.end(),
               {first + along + across, second - along + across, second - along - across, first + along - across});
}

void CircleMesh(const ApertureOutline& outline, Points& out) {
    const int rings = outline.steps.radial;
    for (int ring = 0; ring < rings; ++ring) {
        const double inner = RingHalfSize(outline, ring, rings);
        const double outer = RingHalfSize(outline, ring + 1, rings);
        for (int step = 0; step < outline.steps.angular; ++step) {
            const Vec3 start = CirclePoint(outline, inner, step);
            const Vec3 opposite = CirclePoint(outline, outer, step + 1);
            out.insert(out.end(), {start, CirclePoint(outline, outer, step), opposite});
            // The cells around the centre of a disc are triangles already.
            if (ring > 0 || outline.sizeInner > 0)
                out.insert(out.end(), {start, CirclePoint(outline, inner, step + 1), opposite});
        }
    }
}

void GridMesh(const Grid& grid, Points& out) {
    const int n = grid.outline.steps.grid;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const Vec3 start = grid(i, j);
            const Vec3 opposite = grid(i + 1, j + 1);
            out.insert(out.end(), {start, opposite, grid(i + 1, j), start, grid(i, j + 1), opposite});
        }
    }
}

void SquareRingMesh(const ApertureOutline& outline, Points& out) {
    const Points inner = Rim(SquareGrid(outline, std::max(outline.sizeInner, 0.0)));
    const Points outer = Rim(SquareGrid(outline, outline.sizeOuter));
    for (std::size_t i = 0; i < outer.size(); ++i) {
        const std::size_t next = (i + 1) % outer.size();
        out.insert(out.end(), {inner[i], outer[i], outer[next], inner[i], inner[next], outer[next]});
    }
}

void StripOutline(const ApertureOutline& outline, Points& out) {
    const Vec3 along = outline.width / 2 * outline.axis2;
    const Vec3 across = outline.width / 2 * outline.axis3;
    for (std::size_t i = 1; i < outline.points.size(); ++i) {
        const Vec3 from = outline.points[i - 1];
        const Vec3 to = outline.points[i];
        if (outline.width > 0)
            out.insert(out.end(),
                       {from + across + along, from - across + along, to - across - along, to + across - along});
        else
            out.insert(out.end(), {from, to});
    }
}

} // namespace

OutlineSteps OutlineSteps::ForDetail(eParamValue renderDetail) {
    constexpr std::array<OutlineSteps, 5> byDetail = {{{3, 1, 1}, {5, 2, 3}, {7, 3, 5}, {15, 9, 11}, {45, 21, 25}}};
    const bool known = renderDetail >= PV_DETAIL_VERY_LOW && renderDetail <= PV_DETAIL_VERY_HIGH;
    return byDetail[(known ? renderDetail : PV_DETAIL_MEDIUM) - PV_DETAIL_VERY_LOW];
}

bool ApertureOutline::RenderPoints(Points& out, std::vector<int>& indices) const {
    if (shape == PV_APERTURE_CIRCLE_3D)
        CircleWire(*this, {out, indices});
    else if (shape == PV_APERTURE_SQUARE_3D && IsRing())
        SquareRingWire(*this, {out, indices});
    else if (shape == PV_APERTURE_SQUARE_3D)
        SquareWire(*this, {out, indices});
    else if (shape == PV_APERTURE_POINTS_WIDTH)
        StripWire(*this, out, indices);
    else
        return false;
    return true;
}

bool ApertureOutline::MeshPoints(Points& out) const {
    if (shape == PV_APERTURE_CIRCLE_3D)
        CircleMesh(*this, out);
    else if (shape == PV_APERTURE_SQUARE_3D && IsRing())
        SquareRingMesh(*this, out);
    else if (shape == PV_APERTURE_SQUARE_3D)
        GridMesh(SquareGrid(*this, size), out);
    else if (shape != PV_APERTURE_POINTS_WIDTH)
        return false;
    else if (points.size() >= 2)
        GridMesh({*this, (points[0] + points[1]) / 2, width + Length(points[0] - points[1]), width}, out);
    return true;
}

bool ApertureOutline::OutlinePoints(Points& out) const {
    // Round and square rims repeat their points, so that a renderer can take them in pairs.
    const double outerSize = IsRing() ? sizeOuter : size;
    if (shape == PV_APERTURE_CIRCLE_3D) {
        for (int step = 0; step <= steps.angular; ++step)
            out.insert(out.end(), step == 0 || step == steps.angular ? 1 : 2, CirclePoint(*this, outerSize / 2, step));
    } else if (shape == PV_APERTURE_SQUARE_3D) {
        for (const Vec3& point : Rim(SquareGrid(*this, outerSize)))
            out.insert(out.end(), 2, point);
    } else if (shape == PV_APERTURE_POINTS_WIDTH) {
        StripOutline(*this, out);
    } else if (shape == PV_APERTURE_POINT_POLYGON && points.size() > 1) {
        out.insert(out.end(), points.begin(), points.end());
    } else {
        return false;
    }
    return true;
}
