#pragma once

#include "engine/geometry/Array.h"
#include "engine/propagation/Ray.h"
#include "engine/propagation/TriRay.h"

#include <vector>

/// Where the rays of one beam start and where they point. With the type PV_SOURCE_POINT they fan out from the layout's
/// origin; with PV_SOURCE_PLANE they leave a set of points in parallel.
class RayLayout : public Component {
public:
    /// A ray is this long until it hits something.
    static constexpr double startLengthM = 0.0001;

    RayLayout();
    RayLayout(const RayLayout&) = delete;

    /// Adds the children "Shape", "Point" and "Direction", without which the layout makes no rays.
    bool InitializeDefault();
    /// Adds copies of those children of another layout.
    bool Copy(const RayLayout* other);
    bool checkParams() override;

    // These append new rays, which the caller owns, with the keys 0, 1, 2 and so on. False when there are none to make.
    bool SetTestRays(std::vector<Ray*>& rays);
    bool SetInitialRays(std::vector<Ray*>& rays, std::vector<TriRay>* triRays);
    /// The count may be Array::ownSpacing.
    bool SetRays(std::vector<Ray*>& rays, int count, std::vector<TriRay>* triRays);

    /// The direction of a plane layout, as of the last rays made; null when the child is missing.
    Direction* GetDirection() const;

protected:
    void ChildrenRemoved() override;

private:
    Array* layoutArray = nullptr;
    eParamValue layoutType = PV_NONE;
    double wavelength = -1;
    int traceLimit = Ray::noLimit;
    int reflectLimit = Ray::noLimit;
    int transmitLimit = Ray::noLimit;
};
