#pragma once

#include "engine/surfaces/Function.h"
#include "engine/surfaces/PlacedSurface.h"

/// An analytic surface: a profile, placed by the children "Point" and "Axis" and a coordinate system. An ellipsoid
/// takes its axes from the aperture of the shape that owns this surface, or else those of the scene.
class SurfaceFunction : public Component {
public:
    SurfaceFunction();
    /// The copy has no profile and no frame.
    SurfaceFunction(const SurfaceFunction& other);

    /// The surface as plain values, whose evaluation writes no log. Valid until a parameter changes.
    PlacedSurface Placed();

    /// Appends where the parallel lines meet the surface; true when the list is then not empty.
    bool Intersect(std::span<const Vec3> starts, const Vec3& direction, std::vector<Vec3>& points,
                   const LineRange& range);
    bool Intersect(const Vec3& start, const Vec3& direction, std::vector<Vec3>& points, const LineRange& range);
    /// Only the crossing nearest to the start.
    bool Intersect(const Vec3& start, const Vec3& direction, Vec3& point, const LineRange& range);
    /// The distance to the nearest crossing ahead, or noHit.
    double TestDistance(const Vec3& start, const Vec3& direction, double reach);
    /// How far the point lies outside a sphere; -1 for every other surface.
    double TestDistance(const Vec3& point);
    bool GetNormal(const Vec3& point, DirQUICK& normal);
    /// No surface is a function of three variables.
    double functionOf(double, double, double) { return 0.0; }

    /// Revolved about the z axis through the origin.
    bool Initialize() override;
    bool checkParams() override;
    /// Hands the parameters to the profile. Always false.
    bool QuickSetToChildren(bool flag) override;
    bool QuickSetFromChildren() override { return false; }
    /// False when a part is missing. Defaults stand in for it, so that the surface stays usable.
    bool FromXml(CElement* element) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool Print() override;

    Function* function = nullptr; ///< The profile, a child.

protected:
    void ChildrenRemoved() override;

private:
    void AddMissingParts();
    template <class T>
    bool LoadFramePart(const char* partName);

    eParamValue coordSystem = PV_NONE;
    int functionParCount = -1;
    eParamValue functionParameter = PV_NONE;
    eParamValue m_interfaceType = PV_NONE;
    double m_size = 1.0;
    std::array<double, 3> m_ratios = {1.0, 1.0, 1.0};
    Coordinates* refPoint = nullptr;
    Direction* axisDir = nullptr;
};
