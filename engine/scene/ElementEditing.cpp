// Editing a building or city with the mouse: an edit command chooses the tool, and each press, drag and release then
// draws, moves, changes, selects or removes the object nearest to where the pick ray meets the tracking plane.

#include "engine/scene/OpticElement.h"

#include "engine/geometry/Layout.h"
#include "engine/geometry/Tracking.h"
#include "engine/geometry/Vec3.h"
#include "engine/import/Importer.h"
#include "engine/propagation/EMSource.h"
#include "engine/propagation/TestPoint.h"
#include "engine/scene/EditModes.h"
#include "engine/scene/ParameterSetting.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/SystemObject.h"
#include "engine/structures/Tunnel.h"
#include "engine/structures/WayLine.h"

#include <algorithm>
#include <limits>
#include <utility>

namespace {

constexpr std::pair<int, int> commandModes[] = {
    {EDIT_ADD_BARRIER, EDITMODE_ADD_BARRIER},
    {EDIT_BUILDING_ADD_BARRIER, EDITMODE_ADD_BARRIER},
    {EDIT_LINKED_BARRIER, EDITMODE_LINKED_BARRIER},
    {EDIT_BUILDING_LINKED_BARRIER, EDITMODE_LINKED_BARRIER},
    {EDIT_CITY_OUTLINE_BLOCK, EDITMODE_OUTLINE_BLOCK},
    {EDIT_BUILDING_AUTO_BARRIER, EDITMODE_AUTO_BARRIER},
    {46, EDITMODE_ADD_TUNNEL}, // the first group's tunnel, as clients have always sent it
    {EDIT_BUILDING_ADD_TUNNEL, EDITMODE_ADD_TUNNEL},
    {EDIT_CITY_ADD_TUNNEL, EDITMODE_ADD_TUNNEL},
    {EDIT_BUILDING_ADD_WAYLINE, EDITMODE_ADD_WAYLINE},
    {EDIT_CITY_ADD_WAYLINE, EDITMODE_ADD_WAYLINE},
    {EDIT_BUILDING_CHANGE_BARRIER, EDITMODE_CHANGE_BARRIER},
    {EDIT_BUILDING_MOVE_BARRIER, EDITMODE_MOVE_BARRIER},
    {EDIT_TAKE_BARRIER, EDITMODE_REMOVE_BARRIER},
    {EDIT_BUILDING_REMOVE_BARRIER, EDITMODE_REMOVE_BARRIER},
    {EDIT_BUILDING_MOVE_OBJECT, EDITMODE_MOVE_OBJECT},
    {EDIT_CITY_MOVE_OBJECT, EDITMODE_MOVE_OBJECT},
    {EDIT_BUILDING_REMOVE_OBJECT, EDITMODE_REMOVE_OBJECT},
    {EDIT_CITY_REMOVE_OBJECT, EDITMODE_REMOVE_OBJECT},
    {EDIT_BUILDING_EDIT_BARRIER, EDITMODE_EDIT_BARRIER},
    {EDIT_EDIT_BUILDING, EDITMODE_EDIT_BUILDING},
    {EDIT_ADD_SOURCE, EDITMODE_ADD_SOURCE},
    {EDIT_BUILDING_ADD_SOURCE, EDITMODE_ADD_SOURCE},
    {EDIT_CITY_ADD_SOURCE, EDITMODE_ADD_SOURCE},
    {EDIT_BUILDING_ADD_TEST_POINT, EDITMODE_ADD_TEST_POINT},
    {EDIT_CITY_ADD_TEST_POINT, EDITMODE_ADD_TEST_POINT},
    {EDIT_BUILDING_MOVE_TEST_POINT, EDITMODE_MOVE_TEST_POINT},
    {EDIT_CITY_MOVE_TEST_POINT, EDITMODE_MOVE_TEST_POINT},
    {EDIT_BUILDING_REMOVE_TEST_POINT, EDITMODE_REMOVE_TEST_POINT},
    {EDIT_CITY_REMOVE_TEST_POINT, EDITMODE_REMOVE_TEST_POINT},
    {EDIT_MOVE_SOURCE, EDITMODE_MOVE_SOURCE},
    {EDIT_BUILDING_MOVE_SOURCE, EDITMODE_MOVE_SOURCE},
    {EDIT_CITY_MOVE_SOURCE, EDITMODE_MOVE_SOURCE},
    {EDIT_REMOVE_SOURCE, EDITMODE_REMOVE_SOURCE},
    {EDIT_BUILDING_REMOVE_SOURCE, EDITMODE_REMOVE_SOURCE},
    {EDIT_CITY_REMOVE_SOURCE, EDITMODE_REMOVE_SOURCE},
    {EDIT_BUILDING_EDIT_SOURCE, EDITMODE_EDIT_SOURCE},
    {EDIT_CITY_EDIT_SOURCE, EDITMODE_EDIT_SOURCE},
    {EDIT_BUILDING_CHANGE_SOURCE, EDITMODE_CHANGE_SOURCE},
    {EDIT_CITY_CHANGE_SOURCE, EDITMODE_CHANGE_SOURCE},
    {EDIT_EDIT_CITY, EDITMODE_EDIT_CITY},
    {EDIT_CITY_ADD_BLOCK, EDITMODE_ADD_BLOCK},
    {EDIT_CITY_MOVE_BLOCK, EDITMODE_MOVE_BLOCK},
    {EDIT_CITY_EDIT_BLOCK, EDITMODE_EDIT_BLOCK},
    {EDIT_CITY_CHANGE_BLOCK, EDITMODE_CHANGE_BLOCK},
    {EDIT_CITY_REMOVE_BLOCK, EDITMODE_REMOVE_BLOCK},
    {EDIT_SELECTION_TO_SCRATCH, EDITMODE_SELECTION_TO_SCRATCH},
    {EDIT_SCRATCH_TO_SELECTION, EDITMODE_SCRATCH_TO_SELECTION},
    {EDIT_SELECT_IN_DATA_TREE, EDITMODE_SELECT_IN_DATA_TREE},
};

/// The commands that work on sources and test points pick on the plane at their height.
constexpr int sourceCommands[] = {EDIT_ADD_SOURCE,          EDIT_MOVE_SOURCE,          EDIT_REMOVE_SOURCE,
                                  EDIT_BUILDING_ADD_SOURCE, EDIT_BUILDING_MOVE_SOURCE, EDIT_BUILDING_REMOVE_SOURCE,
                                  EDIT_CITY_ADD_SOURCE,     EDIT_CITY_MOVE_SOURCE,     EDIT_CITY_REMOVE_SOURCE};
constexpr int testPointCommands[] = {EDIT_BUILDING_ADD_TEST_POINT, EDIT_CITY_ADD_TEST_POINT};

// What a new or changed structure copies from the element.
constexpr std::initializer_list<eParamName> wallModels = {PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR,  PN_BARTRNMDL,
                                                          PN_BARLOSMDL, PN_BARDIFMDL,  PN_BARDIFANGDEP, PN_BARDIFEXP,
                                                          PN_RAYGAP,    PN_DIFFANG};
constexpr std::initializer_list<eParamName> looks = {PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT};

bool TracksOnPlane(int command) {
    const auto within = [command](int first, int last) { return command >= first && command <= last; };
    return within(EDIT_FLOOR_MATERIAL, EDIT_REMOVE_SOURCE) ||
           within(EDIT_SELECTION_TO_SCRATCH, EDIT_SELECT_IN_DATA_TREE) ||
           within(EDIT_EDIT_BUILDING, EDIT_BUILDING_ADD_TUNNEL) || within(EDIT_EDIT_CITY, EDIT_CITY_REMOVE_OBJECT);
}

/// The height of a tracking plane, replaced by the trace layer's in a two-dimensional trace.
double PlaneHeight(const Component& element, eParamName height) {
    double heightM = element.GetParameterValueOr(height, 0.0);
    double layerM = 0.0;
    if (element.GetParameterValueOr(PN_TRACEDIM, NUM_NONE) == NUM_DIM_2D &&
        element.GetParameterValue(PN_TRACELAYHEIGHT, layerM))
        heightM = layerM;
    return heightM;
}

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

/// The element's wall parameters and losses, as every drawn wall, tunnel and block starts with them.
template <class T>
void PassWallSet(const OpticElement& element, T& structure, bool withBase) {
    PassParameters(element, structure, {PN_MED});
    if (withBase)
        Component::PassParameter(PN_BARBSE, &element, &structure);
    PassParameters(element, structure, {PN_BARHGT, PN_THICKNESS});
    PassParameters(element, structure, wallModels);
    PassParameters(element, structure, looks);
    OpticElement::passLossValues(element.wallResponses.get(), &structure.responses());
}

template <class T>
T& StartStructure(OpticElement& element, std::vector<T*>& list, bool withBase) {
    T& structure = *list.emplace_back(element.CreateChild<T>());
    PassWallSet(element, structure, withBase);
    return structure;
}

template <class T>
void Rebuild(T& structure) {
    structure.SetUpdateQuickSet(true, false);
    structure.QuickSetToChildren(true);
}

double DistanceToFirstCorner(const CityPart& block, const Vec3& point) {
    return block.points.empty() ? std::numeric_limits<double>::infinity() : Length(Vec3(*block.points.front()) - point);
}

std::string FreeWayLineName(const OpticElement& element) {
    for (int number = 1;; ++number) {
        std::string candidate = "WayLine_" + std::to_string(number);
        if (std::ranges::none_of(element.wayLines, [&](const WayLine* line) { return line->TestName(candidate); }))
            return candidate;
    }
}

} // namespace

/// The tools, one at a time, on one element.
class ElementEditor {
public:
    explicit ElementEditor(OpticElement& element) : m_element(element) {}

    void Command(int command);
    void Press(TrackEvent* event);
    void Track(TrackEvent* event);

private:
    bool Runs(int kind) const;
    std::unique_ptr<Coordinates> Picked(const TrackEvent& event) const;
    void Snap(Coordinates& point) const;

    void DrawWall(const Coordinates& point, int kind);
    void DrawTunnel(const Coordinates& point, int kind);
    void DrawOutline(const Coordinates& point, int kind);
    void AutoWall(const Coordinates& point);
    void AddBlock(const Coordinates& point);
    void BlockTool(const Coordinates& point);
    void ObjectTool(const Coordinates& point);
    void DrawWayLine(const Coordinates& point, int kind);
    void MoveWallPoint(const Coordinates& point);
    void WallTool(const Coordinates& point);
    void SourceTool(Coordinates point);
    void TestPointTool(const Coordinates& point);
    void ScratchSelection(const Coordinates& point);

    void Select(Renderable* object, eSelectedResponse response) const {
        Renderable::selectedObject = object;
        Renderable::selectedResponse = response;
    }
    bool In(std::initializer_list<int> modes) const {
        return std::ranges::find(modes, m_element.editMode) != modes.end();
    }

    OpticElement& m_element;
};

int EditModeOfCommand(int command) {
    const auto* found = std::ranges::find(commandModes, command, &std::pair<int, int>::first);
    return found == std::end(commandModes) ? EDITMODE_NONE - 1 : found->second;
}

void ElementEditor::Command(int command) {
    if (TracksOnPlane(command)) {
        double heightM = 0.0;
        if (std::ranges::find(sourceCommands, command) != std::end(sourceCommands))
            heightM = PlaneHeight(m_element, PN_TXCHGT);
        else if (std::ranges::find(testPointCommands, command) != std::end(testPointCommands))
            heightM = PlaneHeight(m_element, PN_RXHGT);
        SetTrackingTarget(TrackingTarget::Plane, Coordinates(0, 0, heightM), Direction(0, 0, 1));
        Renderable::trackingObject = &m_element;
    }
    if (const int mode = EditModeOfCommand(command); mode >= EDITMODE_NONE)
        m_element.editMode = mode;
    m_element.currentBarrier = nullptr;
    m_element.currentWayLine = nullptr;
    m_element.currentTunnel = nullptr;
    m_element.currentCityPart = nullptr;
}

void ElementEditor::Press(TrackEvent* event) {
    m_element.mousePressed = true;
    if (event->eventType == GUI_TRANSITION_CLICKLEFT) {
        Track(event);
        if (In({EDITMODE_ADD_SOURCE, EDITMODE_ADD_TEST_POINT}))
            m_element.processPointSet();
    } else if (event->eventType == GUI_TRANSITION_CLICKRIGHT) {
        // A right click ends what is being drawn, without a point of its own.
        if (In({EDITMODE_ADD_BARRIER, EDITMODE_LINKED_BARRIER}))
            m_element.currentBarrier = nullptr;
        else if (In({EDITMODE_ADD_WAYLINE}))
            m_element.currentWayLine = nullptr;
        else if (In({EDITMODE_ADD_TUNNEL}))
            m_element.currentTunnel = nullptr;
        else if (In({EDITMODE_OUTLINE_BLOCK}))
            m_element.currentCityPart = nullptr;
        else if (In({EDITMODE_REMOVE_BARRIER, EDITMODE_REMOVE_OBJECT, EDITMODE_REMOVE_SOURCE,
                     EDITMODE_SELECTION_TO_SCRATCH, EDITMODE_SCRATCH_TO_SELECTION, EDITMODE_SELECT_IN_DATA_TREE}))
            m_element.editMode = EDITMODE_NONE;
    }
}

bool ElementEditor::Runs(int kind) const {
    const int mode = m_element.editMode;
    const bool click = kind == GUI_TRANSITION_CLICKLEFT || kind == GUI_TRANSITION_CLICKRIGHT;
    if (mode >= EDITMODE_ADD_BARRIER && mode <= EDITMODE_ADD_WAYLINE)
        return click && m_element.mousePressed;
    if (mode >= EDITMODE_ADD_SOURCE && mode <= EDITMODE_MOVE_SOURCE)
        return kind == GUI_TRANSITION_CLICKLEFT;
    return mode >= EDITMODE_CHANGE_BARRIER && mode <= EDITMODE_SELECT_IN_DATA_TREE &&
           kind == GUI_TRANSITION_CLICKLEFT && m_element.mousePressed;
}

std::unique_ptr<Coordinates> ElementEditor::Picked(const TrackEvent& event) const {
    return Renderable::targetPlane ? Renderable::targetPlane->getPoint(*event.startPoint, *event.finishPoint) : nullptr;
}

void ElementEditor::Snap(Coordinates& point) const {
    constexpr double smallestGapM = 0.0001;
    if (const double gapM = m_element.GetParameterValueOr(PN_SNSIZ, 0.0); gapM > smallestGapM) {
        Component::snapPoint(&point, 0, gapM);
        Component::snapPoint(&point, 1, gapM);
    }
}

void ElementEditor::Track(TrackEvent* event) {
    if (!event->startPoint || !event->finishPoint)
        return;
    Renderable::selectedResponse = SELECTED_NOTHING;
    if (!Runs(event->eventType) || !Renderable::targetPlane)
        return;
    if (In({EDITMODE_EDIT_BUILDING, EDITMODE_EDIT_CITY})) {
        if (IsBuildingOrCity(m_element))
            Select(&m_element, SELECTED_FOR_EDITING);
        return;
    }
    const std::unique_ptr<Coordinates> picked = Picked(*event);
    if (!picked)
        return;
    Coordinates snapped(*picked);
    Snap(snapped);

    switch (m_element.editMode) {
    case EDITMODE_ADD_BARRIER:
    case EDITMODE_LINKED_BARRIER:
        DrawWall(snapped, event->eventType);
        break;
    case EDITMODE_ADD_WAYLINE:
        DrawWayLine(snapped, event->eventType);
        break;
    case EDITMODE_ADD_TUNNEL:
        DrawTunnel(snapped, event->eventType);
        break;
    case EDITMODE_OUTLINE_BLOCK:
        DrawOutline(snapped, event->eventType);
        break;
    case EDITMODE_AUTO_BARRIER:
        AutoWall(*picked);
        break;
    case EDITMODE_ADD_BLOCK:
        AddBlock(snapped);
        break;
    case EDITMODE_MOVE_BLOCK:
    case EDITMODE_EDIT_BLOCK:
    case EDITMODE_CHANGE_BLOCK:
    case EDITMODE_REMOVE_BLOCK:
        BlockTool(*picked);
        break;
    case EDITMODE_MOVE_OBJECT:
    case EDITMODE_REMOVE_OBJECT:
        ObjectTool(*picked);
        break;
    case EDITMODE_MOVE_BARRIER:
        MoveWallPoint(snapped);
        break;
    case EDITMODE_EDIT_BARRIER:
    case EDITMODE_CHANGE_BARRIER:
    case EDITMODE_REMOVE_BARRIER:
        WallTool(*picked);
        break;
    case EDITMODE_ADD_SOURCE:
        m_element.NewEMSource(&snapped);
        break;
    case EDITMODE_ADD_TEST_POINT:
        m_element.NewTestPoint(&snapped);
        break;
    case EDITMODE_REMOVE_SOURCE:
    case EDITMODE_CHANGE_SOURCE:
    case EDITMODE_EDIT_SOURCE:
    case EDITMODE_MOVE_SOURCE:
        SourceTool(snapped);
        break;
    case EDITMODE_REMOVE_TEST_POINT:
    case EDITMODE_MOVE_TEST_POINT:
        TestPointTool(snapped);
        break;
    case EDITMODE_SELECTION_TO_SCRATCH:
    case EDITMODE_SCRATCH_TO_SELECTION:
    case EDITMODE_SELECT_IN_DATA_TREE:
        ScratchSelection(*picked);
        break;
    default:
        break;
    }
}

void ElementEditor::DrawWall(const Coordinates& point, int kind) {
    Barrier& wall = m_element.currentBarrier ? *m_element.currentBarrier : m_element.StartBarrier(false);
    wall.AddPoint(point);
    Rebuild(wall);
    const bool pressed = m_element.mousePressed;
    if (m_element.editMode == EDITMODE_ADD_BARRIER && pressed && wall.points.size() >= 2)
        m_element.currentBarrier = nullptr;
    else if (m_element.editMode == EDITMODE_LINKED_BARRIER && pressed && kind == GUI_TRANSITION_CLICKRIGHT)
        m_element.currentBarrier = nullptr;
}

void ElementEditor::DrawTunnel(const Coordinates& point, int kind) {
    if (!m_element.currentTunnel)
        m_element.currentTunnel = &StartStructure(m_element, m_element.tunnels, true);
    Tunnel& tunnel = *m_element.currentTunnel;
    tunnel.AddPoint(point);
    Rebuild(tunnel);
    if (m_element.mousePressed && kind == GUI_TRANSITION_CLICKRIGHT)
        m_element.currentTunnel = nullptr;
}

void ElementEditor::DrawOutline(const Coordinates& point, int kind) {
    if (!m_element.currentCityPart)
        m_element.currentCityPart = &StartStructure(m_element, m_element.cityParts, true);
    CityPart& block = *m_element.currentCityPart;
    block.AddPoint(point);
    Rebuild(block);
    if (m_element.mousePressed && kind == GUI_TRANSITION_CLICKRIGHT)
        m_element.currentCityPart = nullptr;
}

void ElementEditor::AutoWall(const Coordinates& point) {
    if (m_element.importers.empty())
        return;
    Coordinates first(3);
    Coordinates second(3);
    if (!m_element.importers.front()->detectEndPoints(&point, first, second))
        return;
    Barrier& wall = m_element.StartBarrier(false);
    wall.AddPoint(first);
    wall.AddPoint(second);
    Rebuild(wall);
    m_element.currentBarrier = nullptr;
}

void ElementEditor::AddBlock(const Coordinates& point) {
    CityPart& block = StartStructure(m_element, m_element.cityParts, false);
    const double sizeM = m_element.GetParameterValueOr(PN_BLKSZE, 1.0);
    const double halfX = sizeM * m_element.GetParameterValueOr(PN_SHAPRATIO1, 1.0) / 2;
    const double halfY = sizeM * m_element.GetParameterValueOr(PN_SHAPRATIO2, 1.0) / 2;
    const Vec3 centre(point);
    for (const auto& [signX, signY] : {std::pair{-1, -1}, {-1, 1}, {1, 1}, {1, -1}})
        block.AddPoint(Coordinates(centre.x + signX * halfX, centre.y + signY * halfY, centre.z));
    Rebuild(block);
    m_element.currentCityPart = nullptr;
}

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

void ElementEditor::DrawWayLine(const Coordinates& point, int kind) {
    if (!m_element.currentWayLine) {
        WayLine* line = m_element.wayLines.emplace_back(m_element.CreateChild<WayLine>());
        line->SetName(FreeWayLineName(m_element));
        // Whatever may travel along a way line is offered the new one.
        for (SimObject* child : m_element.Children()) {
            auto* component = dynamic_cast<Component*>(child);
            if (Parameter* route = component ? component->GetParameterp(PN_ONWLNE) : nullptr)
                route->AddOption(line->GetName());
        }
        PassParameters(m_element, *line, {PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT});
        m_element.currentWayLine = line;
    }
    WayLine& line = *m_element.currentWayLine;
    line.AddPoint(point);
    line.lastPoint = static_cast<int>(line.points.size()) - 1;
    line.SetUpdateQuickSet(true, false);
    line.QuickSetToChildren(true);
    if (m_element.mousePressed && kind == GUI_TRANSITION_CLICKRIGHT)
        m_element.currentWayLine = nullptr;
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
        PassParameters(m_element, *wall,
                       {PN_MED, PN_BARBSE, PN_BARHGT, PN_THICKNESS, PN_BARREFMDL, PN_BARREFSPAR, PN_BARREFALPAR,
                        PN_BARTRNMDL, PN_BARLOSMDL, PN_BARDIFMDL, PN_BARDIFANGDEP, PN_BARDIFEXP, PN_RAYGAP, PN_DIFFANG,
                        PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT});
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

Action* OpticElement::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    // The data tree names its own commands, which every object carries out alike.
    constexpr std::string_view treeCommands[] = {"moveUpElement", "cutElement",    "copyElement",
                                                 "pasteElement",  "removeElement", "duplicateElement"};
    if (source == ACTSRC_OBJECT_TREE && std::ranges::find(treeCommands, idString) != std::end(treeCommands))
        return SimObject::ReceiveAction(idString, source, key);
    ElementEditor(*this).Command(key);
    return nullptr;
}

bool OpticElement::ReceivePressEvent(TrackEvent* event) {
    if (event)
        ElementEditor(*this).Press(event);
    return false;
}

bool OpticElement::ReceiveReleaseEvent(TrackEvent* event) {
    mousePressed = false;
    if (event)
        ElementEditor(*this).Track(event);
    return false;
}

bool OpticElement::ReceiveTrackEvent(TrackEvent* event) {
    if (event)
        ElementEditor(*this).Track(event);
    return false;
}
