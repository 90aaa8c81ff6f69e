// Editing a building or city with the mouse: an edit command chooses the tool, and each press, drag and release then
// draws, moves, changes, selects or removes the object nearest to where the pick ray meets the tracking plane.

#include "engine/scene/ElementEditor.h"

#include "engine/geometry/Tracking.h"

#include <algorithm>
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

} // namespace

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
