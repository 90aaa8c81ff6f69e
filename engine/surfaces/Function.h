#pragma once

#include "engine/objects/Component.h"
#include "engine/surfaces/ApertureOutline.h"
#include "engine/surfaces/SurfaceProfile.h"

class Coordinates;
class Direction;

enum eFunctionType : int { FUNCTYPE_NONE = 0, FUNCTYPE_SURFACE = 1, FUNCTYPE_APERTURE = 3 };

/// The names of the children that place an aperture or a surface.
constexpr const char* framePointName = "Point";
constexpr const char* frameAxisName = "Axis";
constexpr const char* frameAxis2Name = "Axis2";
constexpr const char* frameAxis3Name = "Axis3";

/// One shape given by parameters: the profile of a surface, or the outline of an aperture. Its owner sets the type,
/// the parameters and the frame children. Where something is missing, an evaluation appends nothing and gives false.
class Function : public Component {
public:
    Function();
    /// The copy has no frame and no outline points.
    Function(const Function& other);

    eFunctionType GetType() const { return functionType; }
    bool SetType(eFunctionType type);
    bool SetGuideEdge(eApertureEdge edge);

    /// The shape as plain values, whose evaluation writes no log. Of the other type, it is a shape without values.
    const SurfaceProfile& Profile();
    ApertureOutline Outline();

    // A profile

    /// True when there is exactly one value.
    bool functionOf(double x, std::vector<double>& values);
    bool derivativeOf(int order, double x, std::vector<double>& values);

    // An outline; see ApertureOutline

    /// Appends the aperture coordinate; true when the point is strictly inside.
    bool functionOf(const Vec3& point, std::vector<double>& values);
    bool contains(const Vec3& point);
    /// Negative inside, positive outside.
    double gap(const Vec3& point);
    bool GetNormal(const Vec3& point, DirQUICK& normal);
    bool GetRenderPointSet(std::vector<Vec3>& points, std::vector<int>& indices);
    bool GetMeshPointSet(std::vector<Vec3>& points);
    bool GetOutlinePointSet(std::vector<Vec3>& points);

    /// Appends the positions of a layout.
    bool functionOf(double x, std::vector<Vec3>& positions);

    /// The distance along a ray to an outline's wall or, in the mode (cylindrical, 1, radius), to a flat profile
    /// placed at the surface point. False leaves `t` as it is.
    bool distance(const Vec3& origin, const Vec3& direction, double& t, double tMin, double tMax,
                  const Coordinates* surfacePoint = nullptr, const Direction* surfaceNormal = nullptr,
                  eParamValue coordSystem = PV_NONE, int parameterCount = -1, eParamValue parameter = PV_NONE);
    /// Whether a ray's crossing with this profile has a closed form in that mode.
    bool hasQuickDistanceFunc(eParamValue coordSystem, int parameterCount, eParamValue parameter);

    /// False when nothing has changed or something required is missing.
    bool checkParams() override;
    bool Empty() override;
    /// Always false: the owner rebuilds its function from its own parameters.
    bool FromXml(CElement*) override { return false; }
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    bool Print() override { return false; }

    std::vector<Vec3> outlinePoints; ///< Of a strip or polygon.

protected:
    void ChildrenRemoved() override;

private:
    bool ReadProfile();
    bool ReadOutline();
    bool ReadFrame();

    eFunctionType functionType = FUNCTYPE_NONE;
    eParamValue shapeKind = PV_NONE;
    eParamValue renderDetail = PV_DETAIL_MEDIUM;
    SurfaceProfile m_profile;
    ApertureOutline m_outline; ///< Without the frame and the points, which may change at any time.
    Coordinates* refPoint = nullptr;
    Direction* axisDir = nullptr;
    Direction* axis2Dir = nullptr;
    Direction* axis3Dir = nullptr;
};

/// The function of a drawn profile.
class FunctionOfPosition : public Function {};

/// Makes the record one that can be picked but shows nothing.
void SetInvisibleRecord(ObjectRenderData& record, int renderId);
