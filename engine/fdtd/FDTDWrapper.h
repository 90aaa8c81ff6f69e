#pragma once

#include "engine/fdtd/FDTDCustom.h"
#include "engine/objects/Component.h"
#include "engine/propagation/LiveList.h"

#include <array>
#include <functional>
#include <memory>

/// An FDTD volume of a scene: it owns a field grid, sizes it and steps it in time, and draws its field.
///
/// The grid lives in the volume's own frame, a box from -size/2 to +size/2 on each axis about the origin; the volume's
/// layout places it in the scene. Setting a value changes nothing in the grid until the next Init, except the time
/// step, the ramp time and the drawing settings, which are read when used.
class FDTDWrapper : public Component {
public:
    FDTDWrapper();
    ~FDTDWrapper() override;
    FDTDWrapper(const FDTDWrapper&) = delete;

    /// Every living volume, oldest first.
    static const std::vector<FDTDWrapper*>& FDTDList() { return LiveList<FDTDWrapper>::Items(); }

    /// Builds the grid anew from the size, the counts and the absorbing layers; the field, the materials and the
    /// elapsed time start from zero. False, leaving no grid, when a count is not positive, their product overflows or
    /// the memory cannot be had.
    [[nodiscard]] bool Init();
    bool ResetField();

    bool SetSize(double x, double y, double z);
    bool SetDim(int x, int y, int z);
    bool SetTimeStep(double seconds);
    double GetTimeStep() const { return timeStep; }
    bool SetRampTime(double seconds);
    double GetRampTime() const { return rampTime; }
    bool SetRendThreshold(double threshold);
    bool SetRendProperty(eParamValue property);
    bool SetColorScale(eParamValue scale);
    /// The thickness of each layer as a fraction of the size along its axis, and the order of its profile.
    bool SetPML(double ratio, double order);
    /// The steps share out their cells among this many threads; the result is the same for any number.
    void SetThreadCount(int threads);

    /// Steps the grid for the duration: the smallest whole number of time steps that reaches it. Before each step it
    /// asks whether the calculation is to stop. False, taking no further step, when the time step is not positive, the
    /// grid cannot be stepped (its size along x is not positive) or a stop was requested; elapsedTime is then the time
    /// reached.
    bool AdvanceTime(double duration);
    /// Called after every step with the elapsed time, so that a long pass can be followed.
    void SetStepCallback(std::function<void(double elapsedS)> callback) { m_stepCallback = std::move(callback); }

    /// Whether the grid has had its materials loaded since Init; a grid without them must not be stepped.
    bool HasMaterials() const { return grid && m_materialsLoaded; }
    void MaterialsLoaded() { m_materialsLoaded = grid != nullptr; }

    // Imposing E. Positions are in the volume's frame, except for lines and planes, whose position, directions and
    // field are given in the scene's and mapped into the volume's frame here. Without a grid each does nothing.

    bool SetFieldE(const Vec3& p, double x, double y, double z);
    bool SetFieldE(const Vec3& from, const Vec3& to, double x, double y, double z);
    bool SetECube(const Vec3& p, double x, double y, double z);
    bool SetELine(const Vec3& p, const FieldLine& line);
    bool SetEPlane(const Vec3& p, const FieldPlane& plane);

    /// Between the volume's frame and the scene's; unchanged without a placement.
    Vec3 PointToScene(const Vec3& local);
    Vec3 PointFromScene(const Vec3& scene);
    Vec3 VectorFromScene(const Vec3& scene);

    // Drawing: a record of translucent quads where the field is strong enough, and one of the box's edges.
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderOutline(ObjectRenderData* record);
    bool ToRenderData(ObjectRenderList* records) override;

    double elapsedTime = 0.0;   ///< s, the time the grid has reached
    double timeStep = 0.0;      ///< s
    double rampTime = 0.0;      ///< s, over which the sources rise to full strength
    double rendThreshold = 0.0; ///< The smallest normalised value drawn.
    eParamValue rendProperty = PV_FIELD_E_MAGNITUDE;
    eParamValue colorScale = PV_COLORSCALE_RED;
    std::array<double, 3> size = {}; ///< m, 0 along an axis that the volume does not extend along
    std::array<int, 3> dim = {};     ///< cells along x, y and z
    double pmlRatio = -1.0;
    double pmlOrder = -2.0; ///< Truncated to a whole number when used.
    std::unique_ptr<FDTDCustom> grid;

private:
    bool m_materialsLoaded = false;
    int m_threads = 1;
    std::function<void(double)> m_stepCallback;
    LiveList<FDTDWrapper>::Entry m_listed{this};
};
