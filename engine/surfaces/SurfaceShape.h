#pragma once

#include "engine/surfaces/SurfaceFunction.h"

class Aperture;

/// The analytic surface as an interface holds it. It passes its parameters and every geometric question on to its
/// surface; bounding by the aperture is the interface's business.
class SurfaceShape : public Component {
public:
    SurfaceShape();
    SurfaceShape(const SurfaceShape&) = delete;

    bool SetAperture(Aperture* bounding);
    /// Whether the surface is made of planes.
    bool HasExactPointSet() const;

    PlacedSurface Placed() { return surface ? surface->Placed() : PlacedSurface(); }
    bool Intersect(std::span<const Vec3> starts, const Vec3& direction, std::vector<Vec3>& points,
                   const LineRange& range);
    bool Intersect(const Vec3& start, const Vec3& direction, std::vector<Vec3>& points, const LineRange& range);
    bool Intersect(const Vec3& start, const Vec3& direction, Vec3& point, const LineRange& range);
    double TestDistance(const Vec3& start, const Vec3& direction, double reach);
    double TestDistance(const Vec3& point);
    bool GetNormal(const Vec3& point, DirQUICK& normal);

    bool Initialize() override;
    bool QuickSetToChildren(bool flag) override;
    bool QuickSetFromChildren() override { return true; }
    bool FromXml(CElement* element) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool Print() override;

    SurfaceFunction* surface = nullptr; ///< A child; null before Initialize.
    Aperture* aperture = nullptr;

protected:
    void ChildrenRemoved() override;

private:
    SurfaceFunction& EnsureSurface();
};
