#pragma once

#include "engine/geometry/Vec3.h"
#include "engine/surfaces/SurfaceProfile.h"
#include "engine/surfaces/Tolerances.h"

#include <optional>

/// Which crossings of a line with a surface are wanted. Not every kind of surface heeds every member.
struct LineRange {
    bool HasWindow() const { return windowLow != noLimit || windowHigh != noLimit; }

    double reach = noLimit; ///< A start so deep inside a closed surface that it is out of reach gives nothing.
    double windowLow = noLimit;
    double windowHigh = noLimit;
    bool bothSides = false; ///< Also crossings behind the start.
};

/// For carrying the points of an aperture along its axis onto its surface.
constexpr LineRange projectionRange = {noLimit, -1.0, 1.0, true};

/// A profile placed in space, as plain values: a plane, a paraboloid, the cap of an ellipsoid or a whole ellipsoid.
struct PlacedSurface {
    enum class Form { None, Revolved, Closed };

    /// The parameters t of the points start + t direction that lie on the surface.
    UpToTwo Crossings(const Vec3& start, const Vec3& direction, const LineRange& range) const;
    /// A unit vector of either sense. Nothing where there is none, as on the edge of a cube.
    std::optional<Vec3> Normal(const Vec3& point) const;

    Form form = Form::None;
    const SurfaceProfile* profile = nullptr;
    Vec3 refPoint;
    Vec3 axis = unitZ;
    double size = 1.0; ///< The diameter of a closed surface.
    std::array<double, 3> ratios = {1.0, 1.0, 1.0};
    std::array<Vec3, 3> ellipsoidAxes = {unitX, unitY, unitZ};
};
