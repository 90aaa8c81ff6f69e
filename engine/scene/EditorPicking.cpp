// The tools that move, change, select or remove the object nearest to where the pointer meets the tracking plane.

#include "engine/scene/ElementEditor.h"

#include "engine/geometry/Layout.h"
#include "engine/geometry/Vec3.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/ParameterSetting.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/SystemObject.h"

#include <cmath>
#include <limits>

namespace {

double SegmentDistance(const Vec3& point, const Vec3& from, const Vec3& to) {
    const Vec3 along = to - from;
    const double lengthSquared = Dot(along, along);
    const double t = lengthSquared > 0 ? std::clamp(Dot(point - from, along) / lengthSquared, 0.0, 1.0) : 0.0;
    return Length(point - (from + t * along));
}

/// The object of the smallest distance, the first of equals; a distance of 0 counts.
template <class T, class Measure>
std::pair<T*, double> Nearest(const std::vector<T*>& candidates, Measure measure) {
    std::pair<T*, double> nearest = {nullptr, std::numeric_limits<double>::infinity()};
    for (T* candidate : candidates) {
        if (const double distance = measure(*candidate); distance < nearest.second)
            nearest = {candidate, distance};
    }
    return nearest;
}

double DistanceToWall(const Barrier& wall, const Vec3& point) {
    double nearest = std::numeric_limits<double>::infinity();
    if (wall.points.size() < 2)
        return nearest;
    for (std::size_t corner = 1; corner < wall.points.size(); ++corner)
        nearest = std::min(nearest, SegmentDistance(point, *wall.points[corner - 1], *wall.points[corner]));
    return nearest;
}

/// The offset of the object's layout; none without one.
const Coordinates* PositionOf(const SimObject& object) {
    const Layout* layout = object.GetLayout();
    return layout && layout->translation ? &layout->translation->coord : nullptr;
}

double DistanceToObject(const SimObject& object, const Vec3& point) {
    const Coordinates* position = PositionOf(object);
    return position ? Length(Vec3(*position) - point) : std::numeric_limits<double>::infinity();
}

double DistanceToFirstCorner(const CityPart& block, const Vec3& point) {
    return block.points.empty() ? std::numeric_limits<double>::infinity() : Length(Vec3(*block.points.front()) - point);
}

} // namespace

void ElementEditor::BlockTool(const Coordinates& point) {
    const auto [block, distance] = Nearest(
        m_element.cityParts, [&point](const CityPart& candidate) { return DistanceToFirstCorner(candidate, point); });
    if (!block || !std::isfinite(distance))
        return;
    switch (m_element.editMode) {
    case EDITMODE_MOVE_BLOCK: {
        // Every corner moves by the same step, so that the block keeps its shape.
        const Vec3 step = Vec3(point) - Vec3(*block->points.front());
        for (Coordinates* corner : block->points) {
            const Vec3 moved = Vec3(*corner) + step;
            corner->SetValues(moved.x, moved.y, moved.z);
        }
        block->QuickSetToChildren(true);
        break;
    }
    case EDITMODE_EDIT_BLOCK:
        Select(block, SELECTED_FOR_EDITING);
        break;
    case EDITMODE_CHANGE_BLOCK:
        PassParameters(m_element, *block, {PN_MED, PN_HEIGHT, PN_THICKNESS});
        PassParameters(m_element, *block, wallModels);
        PassParameters(m_element, *block, looks);
        PassParameters(m_element, *block, {PN_BLKSZE, PN_SHAPRATIO1, PN_SHAPRATIO2, PN_SHAPRATIO3});
        OpticElement::passLossValues(m_element.wallResponses.get(), &block->responses());
        block->SetUpdateQuickSet(true, false);
        block->setQuickSet(true);
        block->QuickSetToChildren(true);
        break;
    default:
        block->RemoveInterfaces();
        m_element.RemoveChild(block, true);
        break;
    }
}

void ElementEditor::ObjectTool(const Coordinates& point) {
    const auto [object, distance] = Nearest(m_element.systemObjects, [&point](const SystemObject& candidate) {
        return Length(Vec3(candidate.position) - Vec3(point));
    });
    if (!object || !std::isfinite(distance))
        return;
    if (m_element.editMode == EDITMODE_REMOVE_OBJECT) {
        m_element.RemoveChild(object, true);
        return;
    }
    OpticElement::Place(*object, point);
    object->ApplyTransformation(true);
    object->position.CopyTr(point);
}

void ElementEditor::MoveWallPoint(const Coordinates& point) {
    Barrier* nearestWall = nullptr;
    Coordinates* nearestCorner = nullptr;
    double nearest = std::numeric_limits<double>::infinity();
    for (Barrier* wall : m_element.barriers) {
        if (wall->points.size() < 2)
            continue;
        for (const std::unique_ptr<Coordinates>& corner : wall->points) {
            if (const double distance = Length(Vec3(*corner) - Vec3(point)); distance < nearest) {
                nearest = distance;
                nearestWall = wall;
                nearestCorner = corner.get();
            }
        }
    }
    if (!nearestCorner)
        return;
    nearestCorner->CopyTr(point);
    nearestWall->QuickSetToChildren(true);
}

void ElementEditor::WallTool(const Coordinates& point) {
    const auto [wall, distance] =
        Nearest(m_element.barriers, [&point](const Barrier& candidate) { return DistanceToWall(candidate, point); });
    if (!wall || !std::isfinite(distance))
        return;
    switch (m_element.editMode) {
    case EDITMODE_REMOVE_BARRIER:
        // The wall takes its faces and volumes with it, and the element's lists forget all of them.
        m_element.RemoveChild(wall, true);
        break;
    case EDITMODE_CHANGE_BARRIER:
        PassParameters(m_element, *wall, {PN_MED, PN_BARBSE, PN_BARHGT, PN_THICKNESS});
        PassParameters(m_element, *wall, wallModels);
        PassParameters(m_element, *wall, looks);
        OpticElement::passLossValues(m_element.wallResponses.get(), &wall->responses());
        wall->SetUpdateQuickSet(true, false);
        wall->setQuickSet(true);
        wall->QuickSetToChildren(true);
        break;
    default:
        Select(wall, SELECTED_FOR_EDITING);
        break;
    }
}

void ElementEditor::SourceTool(Coordinates point) {
    const auto [source, distance] =
        Nearest(m_element.sources, [&point](const EMSource& candidate) { return DistanceToObject(candidate, point); });
    if (!source || !std::isfinite(distance))
        return;
    switch (m_element.editMode) {
    case EDITMODE_REMOVE_SOURCE:
        m_element.RemoveChild(source, true);
        m_element.QuickSetToChildren(true);
        break;
    case EDITMODE_CHANGE_SOURCE: {
        PassParameters(m_element, *source,
                       {PN_GAINTX, PN_RPATAX, PN_RAYGAP, PN_HPBWH, PN_HPBWV, PN_GAINMIN, PN_GAINROT, PN_GAINTLT,
                        PN_FREQ, PN_FREQBAND, PN_FREQCHAN, PN_PWRWATT, PN_TRLIM, PN_REFLIM, PN_TRANLIM});
        ApplySettings(*source, {{PN_TRAT, 0}});
        const eParamNumber dimension = m_element.GetParameterValueOr(PN_TRACEDIM, NUM_DIM_2D);
        const eParamName height = dimension == NUM_DIM_2D   ? PN_TRACELAYHEIGHT
                                  : dimension == NUM_DIM_3D ? PN_TXCHGT
                                                            : PN_UNK;
        point.quickSet(2, point[2] + (height == PN_UNK ? 0.0 : m_element.GetParameterValueOr(height, 0.0)));
        OpticElement::Place(*source, point);
        source->SetUpdateQuickSet(true, false);
        source->setQuickSet(true);
        source->QuickSetToChildren(true);
        break;
    }
    case EDITMODE_EDIT_SOURCE:
        Select(source, SELECTED_FOR_EDITING);
        break;
    default:
        OpticElement::Place(*source, point);
        source->ApplyTransformation(true);
        break;
    }
}

void ElementEditor::TestPointTool(const Coordinates& point) {
    const auto [testPoint, distance] = Nearest(
        m_element.testPoints, [&point](const TestPoint& candidate) { return DistanceToObject(candidate, point); });
    if (!testPoint || !std::isfinite(distance))
        return;
    if (m_element.editMode == EDITMODE_REMOVE_TEST_POINT) {
        m_element.RemoveChild(testPoint, true);
        return;
    }
    OpticElement::Place(*testPoint, point);
    testPoint->ApplyTransformation(true);
    // Its centre is cached, and would still be the old one.
    testPoint->QuickSetToChildren(true);
}

void ElementEditor::ScratchSelection(const Coordinates& point) {
    const auto [source, sourceDistance] =
        Nearest(m_element.sources, [&point](const EMSource& candidate) { return DistanceToObject(candidate, point); });
    const auto [wall, wallDistance] =
        Nearest(m_element.barriers, [&point](const Barrier& candidate) { return DistanceToWall(candidate, point); });
    Renderable* chosen = wall && wallDistance < sourceDistance ? static_cast<Renderable*>(wall) : source;
    if (!chosen)
        return;
    const eSelectedResponse response = m_element.editMode == EDITMODE_SELECTION_TO_SCRATCH   ? SELECTED_TO_SCRATCH
                                       : m_element.editMode == EDITMODE_SCRATCH_TO_SELECTION ? SELECTED_FROM_SCRATCH
                                                                                             : SELECTED_IN_DATA_TREE;
    Select(chosen, response);
}
