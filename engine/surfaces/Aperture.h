#pragma once

#include "engine/surfaces/Function.h"

class SurfaceShape;

/// The outline that bounds the surface of an interface. It is usable after Initialize and one QuickSetToChildren,
/// which hands its parameters and points to the function that answers every geometric question.
class Aperture : public Component {
public:
    Aperture();
    /// The copy has no outline points, and no frame until it is initialised.
    Aperture(const Aperture& other);

    /// Makes the frame: the origin, with the axes z, x and y.
    bool Initialize() override;
    /// False without PN_APSHAP.
    bool QuickSetToChildren(bool flag) override;
    bool QuickSetFromChildren() override { return true; }
    bool checkParams() override;

    /// Whether the outline is made of straight lines, so that triangles cover it exactly.
    bool HasExactPointSet() const;
    bool SetShape(SurfaceShape* shape);
    bool SetGuideEdge(eApertureEdge edge);

    ApertureOutline Outline();
    bool Distance(const Vec3& origin, const Vec3& direction, double& t, double tMin, double tMax);
    bool Contains(const Vec3& point) { return Outline().Contains(point); }
    double gap(const Vec3& point);
    bool GetNormal(const Vec3& point, DirQUICK& normal);
    bool GetRenderPointSet(std::vector<Vec3>& points, std::vector<int>& indices);
    bool GetMeshPointSet(std::vector<Vec3>& points);
    bool GetOutlinePointSet(std::vector<Vec3>& points);

    bool FromXml(CElement* element) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool Print() override;

    Function* shapeFunction = nullptr;    ///< A child; null before Initialize.
    SurfaceShape* surfaceShape = nullptr; ///< The surface that this aperture bounds.
    bool hasSurfaceShape = false;
    std::vector<Vec3> outlinePoints; ///< Of a strip or polygon.
    double size = -1.0;
    eParamValue apertureShape = PV_NONE;
    eApertureEdge guideEdge = APEDGE_ANY;

    // The frame: children of the function.
    Coordinates* refPoint = nullptr;
    Direction* axisDir = nullptr;
    Direction* axis2Dir = nullptr;
    Direction* axis3Dir = nullptr;

protected:
    void ChildrenRemoved() override;

private:
    void EnsureFunction();
    void FitFrameToStrip();
};
