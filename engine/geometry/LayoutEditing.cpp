#include "engine/geometry/Layout.h"
#include "engine/geometry/PointList.h"

#include <algorithm>

namespace {

struct ArrayPreset {
    std::string_view action;
    eParamValue shape;
    eParamNumber count;
};

constexpr ArrayPreset arrayPresets[] = {
    {"arrayLine", PV_LAYOUT_LINE, NUM_HUNDRED_5},
    {"arrayRing", PV_LAYOUT_CIRCLE_EMPTY, NUM_HUNDRED_10},
    {"arraySquare", PV_LAYOUT_SQUARE_FULL, NUM_HUNDRED_20},
    {"arrayCircle", PV_LAYOUT_CIRCLE_FULL, NUM_HUNDRED_20},
};

constexpr std::string_view moveActions[] = {"movex", "movey", "movez", "movexy", "moveyz", "movezx"};

/// The three axes and their letters as pairs of points, in units of the half-length.
constexpr std::array<double, 3> triadPoints[] = {
    {1, 0, 0},         {-1, 0, 0},        // x axis
    {1.2, 0.1, 0.1},   {1.2, -0.1, -0.1}, // X
    {1.2, 0.1, -0.1},  {1.2, -0.1, 0.1},  //
    {0, 1, 0},         {0, -1, 0},        // y axis
    {-0.1, 1.2, 0.1},  {0, 1.2, 0},       // Y
    {0.1, 1.2, 0.1},   {-0.1, 1.2, -0.1}, //
    {0, 0, 1},         {0, 0, -1},        // z axis
    {-0.1, 0.1, 1.2},  {0.1, 0.1, 1.2},   // Z
    {0.1, 0.1, 1.2},   {-0.1, -0.1, 1.2}, //
    {-0.1, -0.1, 1.2}, {0.1, -0.1, 1.2},
};

void ApplyPreset(Array& array, const ArrayPreset& preset) {
    array.SetQuickParameterValue(PN_ARRTYP, PV_SOURCE_PLANE, PU_NON, PM_ONE, -1);
    array.SetQuickParameterValue(PN_ARRSHA, preset.shape, PU_NON, PM_ONE, -1);
    array.SetQuickParameterValue(PN_PHDIR, PV_AXIS_XYZ, PU_NON, PM_ONE, -1);
    array.SetQuickParameterValue(PN_SIZ, NUM_THOUSAND_10, PU_M, PM_MILLI, -1);
    array.SetQuickParameterValue(PN_CNT, preset.count, PU_NON, PM_ONE, -1);
}

void Trace(const char* what) {
    ParvoBase::statusLog_p() << "execute " << what << " here...\n";
}

} // namespace

bool Layout::SetActions(int) {
    SetActionableName("Layout");
    return true;
}

Action* Layout::ReceiveAction(const std::string& action, eActionSource source, int key) {
    Action* found = ActionAble::ReceiveAction(action, source, key);
    statusLog_p() << "Layout .. received action: " << action << "\n";
    if (action == "moveScale" && !translation)
        return nullptr;
    setQuickSet(true);
    if (parent)
        parent->setQuickSet(true);
    CarryOut(action, source, key);
    return found;
}

void Layout::CarryOut(const std::string& action, eActionSource source, int key) {
    const ArrayPreset* preset = std::ranges::find(arrayPresets, action, &ArrayPreset::action);
    if (action == "clear") {
        Trace("clear");
        RemoveParts();
    } else if (action == "translate") {
        Trace("translate");
        EnsureTranslation();
    } else if (action == "rotate") {
        Trace("rotate");
        EnsureRotation({0.0, 0.0, 1.0});
    } else if (preset != std::end(arrayPresets)) {
        Trace("array");
        ApplyPreset(EnsureArray(), *preset);
    } else if (std::ranges::count(moveActions, action) > 0) {
        Trace("move*");
        EnsureTranslation().ReceiveAction(action, source, key);
    } else if (action == "moveScale" || action == "moveClear") {
        EnsureTranslation().ReceiveAction(action, source, key);
    } else if (action == "rotatex" || action == "rotatey" || action == "rotatez") {
        Trace("rotate");
        const VectorQUICK axis(action == "rotatex", action == "rotatey", action == "rotatez");
        EnsureRotation(axis).ReceiveAction(action, source, key);
    } else if (action == "angle" || action == "rotateClear") {
        Trace("rotate");
        if (rotation)
            rotation->ReceiveAction(action, source, key);
    }
}

void Layout::RemoveParts() {
    for (SimObject* part : std::initializer_list<SimObject*>{translation, rotation, array})
        RemoveChild(part, true);
    LeaveMovingLayouts();
    if (parent)
        parent->ApplyTransformation(true);
}

bool Layout::ToRenderData(ObjectRenderList* records) {
    AppendOwnRecord(*this, *records);
    SimObject::ToRenderData(records);
    if (!parent || !parent->renderAxes)
        return true;

    constexpr Rgb blue = {0.0, 0.0, 1.0};
    PointList points;
    for (const auto& [x, y, z] : triadPoints)
        AddPoint(points, {x * size, y * size, z * size}, blue);
    TransformPoints(points, &globalTransformation);
    SetRecordLines(*records->emplace_back(std::make_unique<ObjectRenderData>()), points, renderId);
    return true;
}
