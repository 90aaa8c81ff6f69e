#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class ActionAble;
class Coordinates;
struct ObjectRenderData;

/// What an event means to the renderers' state machine. The values are also those a TrackEvent carries.
enum eGuiTransition : int {
    GUI_TRANSITION_NONE = -1, ///< The pointer moved, or nothing the renderers know.
    GUI_TRANSITION_CLICKLEFT = 10,
    GUI_TRANSITION_CLICKRIGHT = 11,
    GUI_TRANSITION_CTRLCLICKLEFT = 12,
    GUI_TRANSITION_CTRLCLICKRIGHT = 13,
    GUI_TRANSITION_CLICKRELEASE = 14,
    GUI_TRANSITION_KEYPRESS = 15,
};

/// The renderer's interaction state.
enum eRendererState : int {
    RENDERER_STATE_VIEW = 1,
    RENDERER_STATE_VIEWROTATE = 2,
    RENDERER_STATE_VIEWZOOM = 3,
    RENDERER_STATE_VIEWTRANSLATE = 4,
    RENDERER_STATE_VIEWCENTREONOBJECT = 5,
    RENDERER_STATE_EDIT = 6, ///< Where a renderer starts, and where a reset brings it.
    RENDERER_STATE_EDITHIGHLIGHTING = 7,
    RENDERER_STATE_EDITGROUPSELECT = 8,
    RENDERER_STATE_EDITPLANECURSORTRACK = 9,
    RENDERER_STATE_EDITMENUOBJECT = 10,
};

/// The name the status log prints for a transition; empty for a value that is none.
std::string_view TransitionName(int transition);
/// The name the status log prints for a state; empty for a value that is none.
std::string_view RendererStateName(int state);
/// What the status line shows for a state; empty for a value that is none.
std::string_view RendererStateText(int state);

/// One mouse or key event of the host window, in the host's codes. Hosts with other codes map theirs onto these.
class GuiMouseEvent {
public:
    static constexpr int kindPress = 1;
    static constexpr int kindRelease = 2;
    static constexpr int kindMove = 3;
    static constexpr int buttonLeft = 4;
    static constexpr int buttonRight = 6;
    static constexpr int actionPress = 9;
    static constexpr int actionRelease = 8;
    static constexpr unsigned char keySpace = 32;
    static constexpr unsigned char noKey = 0;

    GuiMouseEvent() = default;
    /// x and y are window pixels with the origin at the lower left.
    GuiMouseEvent(int kind, int button, int action, bool control, bool modifier2, bool modifier3, int x, int y,
                  unsigned char key);
    GuiMouseEvent(const GuiMouseEvent& other) = default;
    /// Copies every field but the text.
    explicit GuiMouseEvent(const GuiMouseEvent* other);
    /// Copies every field but the text.
    GuiMouseEvent& operator=(const GuiMouseEvent& other);

    int kind = -1;
    int button = -1;
    int action = -1;
    bool control = false;
    bool modifier2 = false;
    bool modifier3 = false;
    int x = 0;
    int y = 0;
    unsigned char key = 255;
    int transition = GUI_TRANSITION_NONE;
    int rendererState = -1; ///< Set by the renderer while it handles the event.
    std::string text;

private:
    void CopyAllButText(const GuiMouseEvent& other);
};

/// The outcome of one event: the pointer's pick ray and what it hit.
class MouseTarget {
public:
    MouseTarget();
    explicit MouseTarget(GuiMouseEvent* event);
    ~MouseTarget();
    MouseTarget(const MouseTarget&) = delete;
    MouseTarget& operator=(const MouseTarget&) = delete;

    GuiMouseEvent* event = nullptr; ///< Not owned.
    /// The pick ray, from the near plane to the far plane, in scene coordinates.
    std::unique_ptr<Coordinates> rayStart;
    std::unique_ptr<Coordinates> rayEnd;
    std::vector<ActionAble*> hitObjects;
    std::vector<ObjectRenderData*> hitRecords;
};
