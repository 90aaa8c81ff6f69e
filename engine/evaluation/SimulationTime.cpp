// Setting the simulation time: moving layouts turn on, and objects that travel along a way line walk it.

#include "engine/evaluation/SimEvaluation.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/PathWalk.h"
#include "engine/geometry/Translation.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SystemObject.h"
#include "engine/structures/WayLine.h"

namespace {

constexpr double defaultSpeedMps = 1.0;
constexpr double defaultDelayS = 0.3;

/// The way line that the object names, among the element's children; null when it names none or not a way line.
const WayLine* WayLineOf(const OpticElement& element, const Component& traveller) {
    std::string name;
    if (!traveller.GetParameterValue(PN_ONWLNE, name))
        return nullptr;
    return dynamic_cast<const WayLine*>(element.GetChildNamed(name));
}

/// Where the traveller is at the time, starting from `start`; none when the way line has no points.
std::optional<PathPosition> PlaceOnWayLine(const WayLine& way, const Component& traveller, const Vec3& start,
                                           double time) {
    if (way.points.empty())
        return std::nullopt;
    const double speed = traveller.GetParameterValueOr(PN_SPD, defaultSpeedMps);
    const double delay = traveller.GetParameterValueOr(PN_DLY, defaultDelayS);
    if (time <= delay)
        return PathPosition{start, {}};
    std::vector<Vec3> points;
    points.reserve(way.points.size());
    for (const Coordinates* point : way.points)
        points.emplace_back(*point);
    // The distance counts from time 0, not from the end of the delay.
    return WalkAlong(start, points, speed * time);
}

/// False for an object without a layout or without an offset in it, which stays where it is.
bool MoveTo(SimObject& object, const Vec3& position) {
    Layout* layout = object.GetLayout();
    if (!layout || !layout->translation)
        return false;
    layout->translation->Set(Coordinates(position.x, position.y, position.z));
    object.ApplyTransformation(true);
    return true;
}

} // namespace

bool SimEvaluation::SetTime(double time) {
    simTime = time;
    // Moving one may rebuild an element, and with it the layouts of its children: each is looked up again.
    std::vector<int> keys;
    for (const auto& [key, layout] : Layout::movingLayouts())
        keys.push_back(key);
    for (const int key : keys) {
        const auto found = Layout::movingLayouts().find(key);
        if (found == Layout::movingLayouts().end())
            continue;
        Layout* layout = found->second;
        layout->Update();
        if (SimObject* owner = layout->GetParent())
            owner->ApplyTransformation(true);
        UpdateReq(EVALREQ_RAYTRACING, true);
        UpdateReq(EVALREQ_TRACEVOLUMES, true);
    }
    const SimulationData* scene = simDoc ? simDoc->GetTopActionable() : nullptr;
    if (!scene)
        return false;
    for (OpticElement* element : scene->opticElements) {
        for (TestPoint* point : element->testPoints) {
            const WayLine* way = WayLineOf(*element, *point);
            if (!way)
                continue;
            const auto reached = PlaceOnWayLine(*way, *point, Vec3(point->startPoint), time);
            // The centre is kept from the last placement, so it has to be worked out anew.
            if (reached && MoveTo(*point, reached->position))
                point->QuickSetToChildren(true);
        }
        for (SystemObject* object : element->systemObjects) {
            const WayLine* way = WayLineOf(*element, *object);
            if (!way)
                continue;
            const double delay = object->GetParameterValueOr(PN_DLY, defaultDelayS);
            if (time > delay && !way->points.empty()) {
                const Vec3 facing(object->orientation);
                object->orientation.SetValues(facing.x, 0.0, facing.z);
            }
            if (const auto reached = PlaceOnWayLine(*way, *object, Vec3(object->dropPoint), time)) {
                if (!(reached->heading == Vec3()))
                    object->orientation.SetValues(reached->heading.x, reached->heading.y, reached->heading.z);
                MoveTo(*object, reached->position);
            }
            UpdateReq(EVALREQ_RAYTRACING, true);
            UpdateReq(EVALREQ_TRACEVOLUMES, true);
        }
    }
    return true;
}
