#include "engine/fdtd/FDTDWrapper.h"

#include "engine/base/StopRequest.h"
#include "engine/geometry/Transformation.h"

#include <cmath>

FDTDWrapper::FDTDWrapper() {
    objTypeStr = "FDTDWrapper";
    hasLayout = true;
}

FDTDWrapper::~FDTDWrapper() = default;

bool FDTDWrapper::Init() {
    grid = std::make_unique<FDTDCustom>();
    m_materialsLoaded = false;
    elapsedTime = 0.0;
    grid->SetArrayLimits(-size[0] / 2, size[0] / 2, -size[1] / 2, size[1] / 2, -size[2] / 2, size[2] / 2);
    grid->SetArrayDimensions(dim[0], dim[1], dim[2]);
    if (!grid->InitialiseArray(0.0)) {
        grid.reset();
        return false;
    }
    const double ratio = pmlRatio;
    const int order = std::isfinite(pmlOrder) ? static_cast<int>(std::clamp(pmlOrder, -1e6, 1e6)) : 0;
    for (int axis = 0; axis < 3; ++axis) {
        if (dim[axis] <= 1)
            continue;
        const double half = size[axis] / 2;
        const auto along = static_cast<layerDirection>(axis);
        // Each layer is ratio x size thick, rising from its inner edge to the face of the box.
        grid->AddLossyLayer(along, half * (1 - 2 * ratio), half, order);
        grid->AddLossyLayer(along, half * (2 * ratio - 1), -half, order);
    }
    grid->SetThreadCount(m_threads);
    return true;
}

bool FDTDWrapper::ResetField() {
    return !grid || grid->ResetArray();
}

bool FDTDWrapper::SetSize(double x, double y, double z) {
    size = {x, y, z};
    return true;
}

bool FDTDWrapper::SetDim(int x, int y, int z) {
    dim = {x, y, z};
    return true;
}

bool FDTDWrapper::SetTimeStep(double seconds) {
    timeStep = seconds;
    return true;
}

bool FDTDWrapper::SetRampTime(double seconds) {
    rampTime = seconds;
    return true;
}

bool FDTDWrapper::SetRendThreshold(double threshold) {
    rendThreshold = threshold;
    return true;
}

bool FDTDWrapper::SetRendProperty(eParamValue property) {
    rendProperty = property;
    return true;
}

bool FDTDWrapper::SetColorScale(eParamValue scale) {
    colorScale = scale;
    return true;
}

bool FDTDWrapper::SetPML(double ratio, double order) {
    pmlRatio = ratio;
    pmlOrder = order;
    return true;
}

void FDTDWrapper::SetThreadCount(int threads) {
    m_threads = std::max(threads, 1);
    if (grid)
        grid->SetThreadCount(m_threads);
}

bool FDTDWrapper::AdvanceTime(double duration) {
    if (!(duration > 0))
        return true;
    if (!(timeStep > 0) || !std::isfinite(duration / timeStep))
        return false;
    // Counted once: adding up the steps in floating point could take one too many.
    const double steps = std::ceil(duration / timeStep - 1e-9);
    for (double step = 0; step < steps; ++step) {
        if (StopRequest::Pending())
            return false;
        // A grid that cannot be stepped (its cells have no positive size) has not reached the time.
        if (grid && !grid->AdvanceFDTD(timeStep))
            return false;
        elapsedTime += timeStep;
        if (m_stepCallback)
            m_stepCallback(elapsedTime);
    }
    return true;
}

Vec3 FDTDWrapper::PointToScene(const Vec3& local) {
    const Transformation* sceneFromVolume = GetGlobalTransformation();
    return sceneFromVolume ? Vec3(sceneFromVolume->TransformPoint(local.AsPoint())) : local;
}

Vec3 FDTDWrapper::PointFromScene(const Vec3& scene) {
    Transformation* sceneFromVolume = GetGlobalTransformation();
    if (!sceneFromVolume)
        return scene;
    const Coordinates in(scene.x, scene.y, scene.z);
    Coordinates out;
    return sceneFromVolume->TransformInv(in, out) ? Vec3(out) : scene;
}

Vec3 FDTDWrapper::VectorFromScene(const Vec3& scene) {
    return PointFromScene(scene) - PointFromScene({});
}

bool FDTDWrapper::SetFieldE(const Vec3& p, double x, double y, double z) {
    return !grid || grid->SetE(p, x, y, z);
}

bool FDTDWrapper::SetFieldE(const Vec3& from, const Vec3& to, double x, double y, double z) {
    return !grid || grid->SetE(from, to, x, y, z);
}

bool FDTDWrapper::SetECube(const Vec3& p, double x, double y, double z) {
    return !grid || grid->SetECube(p, x, y, z);
}

bool FDTDWrapper::SetELine(const Vec3& p, const FieldLine& line) {
    if (!grid)
        return true;
    FieldLine local = line;
    local.direction = VectorFromScene(line.direction);
    local.amplitude = VectorFromScene(line.amplitude);
    return grid->SetELine(PointFromScene(p), local);
}

bool FDTDWrapper::SetEPlane(const Vec3& p, const FieldPlane& plane) {
    if (!grid)
        return true;
    const FieldPlane local{VectorFromScene(plane.normal), VectorFromScene(plane.amplitude)};
    return grid->SetEPlane(PointFromScene(p), local);
}
