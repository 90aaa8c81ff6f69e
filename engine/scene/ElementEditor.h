#pragma once

#include "engine/scene/EditModes.h"
#include "engine/scene/OpticElement.h"

#include <algorithm>
#include <initializer_list>
#include <memory>

class TrackEvent;

// What a new or changed structure copies from the element.
inline constexpr std::initializer_list<eParamName> wallModels = {
    PN_BARREFMDL, PN_BARREFSPAR,   PN_BARREFALPAR, PN_BARTRNMDL, PN_BARLOSMDL,
    PN_BARDIFMDL, PN_BARDIFANGDEP, PN_BARDIFEXP,   PN_RAYGAP,    PN_DIFFANG};
inline constexpr std::initializer_list<eParamName> looks = {PN_SHOW, PN_WHOWAS, PN_COLOR, PN_BRGHT};

/// The tools, one at a time, on one element. A command chooses the tool (ElementEditing.cpp); the tools that draw
/// new structures are in EditorDrawing.cpp, those that change what lies nearest to the pointer in EditorPicking.cpp.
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

    // Drawing
    void DrawWall(const Coordinates& point, int kind);
    void DrawTunnel(const Coordinates& point, int kind);
    void DrawOutline(const Coordinates& point, int kind);
    void AutoWall(const Coordinates& point);
    void AddBlock(const Coordinates& point);
    void DrawWayLine(const Coordinates& point, int kind);

    // Picking
    void BlockTool(const Coordinates& point);
    void ObjectTool(const Coordinates& point);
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
