#include "engine/render/GuiMouseEvent.h"

#include "engine/geometry/Coordinates.h"

#include <array>
#include <utility>

namespace {

struct StateRow {
    int state;
    std::string_view name;
    std::string_view text;
};

constexpr std::array stateTable = {
    StateRow{RENDERER_STATE_VIEW, "RENDERER_STATE_VIEW", "VIEW"},
    StateRow{RENDERER_STATE_VIEWROTATE, "RENDERER_STATE_VIEWROTATE", "VIEW - rotate"},
    StateRow{RENDERER_STATE_VIEWZOOM, "RENDERER_STATE_VIEWZOOM", "VIEW - Zoom"},
    StateRow{RENDERER_STATE_VIEWTRANSLATE, "RENDERER_STATE_VIEWTRANSLATE", "VIEW - Translate"},
    StateRow{RENDERER_STATE_VIEWCENTREONOBJECT, "RENDERER_STATE_VIEWCENTREONOBJECT", "VIEW - ERROR - UNKNOWN"},
    StateRow{RENDERER_STATE_EDIT, "RENDERER_STATE_EDIT", "EDIT"},
    StateRow{RENDERER_STATE_EDITHIGHLIGHTING, "RENDERER_STATE_EDITHIGHLIGHTING", "EDIT - ERROR - UNKNOWN"},
    StateRow{RENDERER_STATE_EDITGROUPSELECT, "RENDERER_STATE_EDITGROUPSELECT", "EDIT - ERROR - UNKNOWN"},
    StateRow{RENDERER_STATE_EDITPLANECURSORTRACK, "RENDERER_STATE_EDITPLANECURSORTRACK", "EDIT - Pointer Tracking"},
    StateRow{RENDERER_STATE_EDITMENUOBJECT, "RENDERER_STATE_EDITMENUOBJECT", "EDIT - Navigate Menu"},
};

constexpr std::array<std::pair<int, std::string_view>, 7> transitionNames = {{
    {GUI_TRANSITION_NONE, "GUI_TRANSITION_NONE"},
    {GUI_TRANSITION_CLICKLEFT, "GUI_TRANSITION_CLICKLEFT"},
    {GUI_TRANSITION_CLICKRIGHT, "GUI_TRANSITION_CLICKRIGHT"},
    {GUI_TRANSITION_CTRLCLICKLEFT, "GUI_TRANSITION_CTRLCLICKLEFT"},
    {GUI_TRANSITION_CTRLCLICKRIGHT, "GUI_TRANSITION_CTRLCLICKRIGHT"},
    {GUI_TRANSITION_CLICKRELEASE, "GUI_TRANSITION_CLICKRELEASE"},
    {GUI_TRANSITION_KEYPRESS, "GUI_TRANSITION_KEYPRESS"},
}};

const StateRow* FindState(int state) {
    for (const StateRow& row : stateTable)
        if (row.state == state)
            return &row;
    return nullptr;
}

int Transition(int kind, int button, int action, bool control, unsigned char key) {
    if (kind == GuiMouseEvent::kindPress && action == GuiMouseEvent::actionPress) {
        if (button == GuiMouseEvent::buttonLeft)
            return control ? GUI_TRANSITION_CTRLCLICKLEFT : GUI_TRANSITION_CLICKLEFT;
        if (button == GuiMouseEvent::buttonRight)
            return control ? GUI_TRANSITION_CTRLCLICKRIGHT : GUI_TRANSITION_CLICKRIGHT;
    }
    if (kind == GuiMouseEvent::kindRelease && action == GuiMouseEvent::actionRelease)
        return GUI_TRANSITION_CLICKRELEASE;
    if (kind == GuiMouseEvent::kindMove)
        return GUI_TRANSITION_NONE;
    return key != GuiMouseEvent::noKey ? GUI_TRANSITION_KEYPRESS : GUI_TRANSITION_NONE;
}

} // namespace

std::string_view TransitionName(int transition) {
    for (const auto& [value, name] : transitionNames)
        if (value == transition)
            return name;
    return {};
}

std::string_view RendererStateName(int state) {
    const StateRow* row = FindState(state);
    return row ? row->name : std::string_view();
}

std::string_view RendererStateText(int state) {
    const StateRow* row = FindState(state);
    return row ? row->text : std::string_view();
}

GuiMouseEvent::GuiMouseEvent(int kind_, int button_, int action_, bool control_, bool modifier2_, bool modifier3_,
                             int x_, int y_, unsigned char key_)
    : kind(kind_), button(button_), action(action_), control(control_), modifier2(modifier2_), modifier3(modifier3_),
      x(x_), y(y_), key(key_), transition(Transition(kind_, button_, action_, control_, key_)) {}

GuiMouseEvent::GuiMouseEvent(const GuiMouseEvent* other) {
    if (other)
        CopyAllButText(*other);
}

GuiMouseEvent& GuiMouseEvent::operator=(const GuiMouseEvent& other) {
    if (this != &other)
        CopyAllButText(other);
    return *this;
}

void GuiMouseEvent::CopyAllButText(const GuiMouseEvent& other) {
    kind = other.kind;
    button = other.button;
    action = other.action;
    control = other.control;
    modifier2 = other.modifier2;
    modifier3 = other.modifier3;
    x = other.x;
    y = other.y;
    key = other.key;
    transition = other.transition;
    rendererState = other.rendererState;
}

MouseTarget::MouseTarget() = default;

MouseTarget::MouseTarget(GuiMouseEvent* event_) : event(event_) {}

MouseTarget::~MouseTarget() = default;
