// The tools that draw new structures where the pointer meets the tracking plane: walls, tunnels, outlines and blocks
// of a city, and way lines.

#include "engine/scene/ElementEditor.h"

#include "engine/geometry/Vec3.h"
#include "engine/import/Importer.h"
#include "engine/scene/ParameterSetting.h"
#include "engine/structures/Barrier.h"
#include "engine/structures/CityPart.h"
#include "engine/structures/Tunnel.h"
#include "engine/structures/WayLine.h"

#include <string>

namespace {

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

/// Adds a corner to the structure being drawn, starting one on the first click; a right click ends it.
template <class T>
void ExtendChain(OpticElement& element, T*& current, std::vector<T*>& list, const Coordinates& point, int kind) {
    if (!current)
        current = &StartStructure(element, list, true);
    T& structure = *current;
    structure.AddPoint(point);
    Rebuild(structure);
    if (element.mousePressed && kind == GUI_TRANSITION_CLICKRIGHT)
        current = nullptr;
}

std::string FreeWayLineName(const OpticElement& element) {
    for (int number = 1;; ++number) {
        std::string candidate = "WayLine_" + std::to_string(number);
        if (std::ranges::none_of(element.wayLines, [&](const WayLine* line) { return line->TestName(candidate); }))
            return candidate;
    }
}

} // namespace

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
    ExtendChain(m_element, m_element.currentTunnel, m_element.tunnels, point, kind);
}

void ElementEditor::DrawOutline(const Coordinates& point, int kind) {
    ExtendChain(m_element, m_element.currentCityPart, m_element.cityParts, point, kind);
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

void ElementEditor::DrawWayLine(const Coordinates& point, int kind) {
    if (!m_element.currentWayLine) {
        WayLine* line = m_element.wayLines.emplace_back(m_element.CreateChild<WayLine>());
        line->SetName(FreeWayLineName(m_element));
        // Whatever may travel along a way line is offered the new one. A test point reads its route from a value
        // that all points share until it changes one: the choice goes on a copy of its own.
        for (SimObject* child : m_element.Children()) {
            auto* component = dynamic_cast<Component*>(child);
            if (Parameter* route = component ? component->OwnParameter(PN_ONWLNE) : nullptr)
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
