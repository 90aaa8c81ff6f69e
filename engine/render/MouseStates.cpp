// The renderer's interaction states: viewing with its rotate, zoom and pan drags, and editing with its menu and the
// cursor tracking by which a scene object follows the pointer along a tracking plane or line.

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/TrackEvent.h"
#include "engine/geometry/Tracking.h"
#include "engine/objects/Renderable.h"
#include "engine/render/RenderOpengl.h"

#include <mutex>

namespace {

Logging& Log() {
    return ParvoBase::statusLog_p();
}

bool IsSpaceKey(const GuiMouseEvent& event) {
    return event.transition == GUI_TRANSITION_KEYPRESS && event.key == GuiMouseEvent::keySpace;
}

} // namespace

std::unique_ptr<MouseTarget> RenderOpengl::ProcessMouseEvent(GuiMouseEvent* event, ActionAble* driver,
                                                             GuiMouseEvent* previous) {
    const std::lock_guard<Lockable> guard(*this);
    std::unique_ptr<MouseTarget> result;
    if (event) {
        Log() << "RenderOpengl .. x = " << event->x << " .. y = " << event->y << "\n";
        if (const std::string_view name = TransitionName(event->transition); !name.empty())
            Log() << "transition = " << name << "\n";
        // The views see the state the event arrived in.
        event->rendererState = m_state;
        Log() << "state = " << RendererStateName(m_state) << "\n";
        const int transition = event->transition;
        switch (m_state) {
        case RENDERER_STATE_VIEW:
            result = SubProcessMouseEvent(event, driver, previous);
            if (transition == GUI_TRANSITION_CLICKLEFT)
                m_state = RENDERER_STATE_VIEWROTATE;
            else if (transition == GUI_TRANSITION_CLICKRIGHT)
                m_state = RENDERER_STATE_VIEWZOOM;
            else if (transition == GUI_TRANSITION_CTRLCLICKLEFT)
                m_state = RENDERER_STATE_VIEWTRANSLATE;
            else if (IsSpaceKey(*event))
                m_state = RENDERER_STATE_EDIT;
            break;
        case RENDERER_STATE_VIEWROTATE:
        case RENDERER_STATE_VIEWZOOM:
        case RENDERER_STATE_VIEWTRANSLATE:
            result = SubProcessMouseEvent(event, driver, previous);
            if (transition == GUI_TRANSITION_CLICKRELEASE)
                m_state = RENDERER_STATE_VIEW;
            break;
        case RENDERER_STATE_EDIT:
            result = SubProcessMouseEvent(event, driver, previous);
            if (transition == GUI_TRANSITION_CLICKLEFT) {
                m_pendingPress = std::make_unique<GuiMouseEvent>(*event);
            } else if (transition == GUI_TRANSITION_CLICKRIGHT) {
                Renderable::targetPlane.reset();
                Renderable::targetLine.reset();
                m_state = RENDERER_STATE_EDITMENUOBJECT;
            } else if (IsSpaceKey(*event)) {
                m_state = RENDERER_STATE_VIEW;
            }
            break;
        case RENDERER_STATE_EDITPLANECURSORTRACK:
            result = SubProcessMouseEvent(event, driver, previous);
            TrackCursor(*event, *result);
            break;
        case RENDERER_STATE_EDITMENUOBJECT:
            if (Renderable::targetPlane || Renderable::targetLine)
                m_state = RENDERER_STATE_EDITPLANECURSORTRACK;
            else if (IsSpaceKey(*event))
                m_state = RENDERER_STATE_VIEW;
            else if (transition == GUI_TRANSITION_NONE)
                m_state = RENDERER_STATE_EDIT;
            break;
        default:
            break;
        }
        event->rendererState = m_state;
    }
    if (!result)
        result = std::make_unique<MouseTarget>(event);
    if (!result->rayStart)
        result->rayStart = std::make_unique<Coordinates>(0.0, 0.0, 0.0);
    if (!result->rayEnd)
        result->rayEnd = std::make_unique<Coordinates>(0.0, 0.0, 0.0);
    return result;
}

void RenderOpengl::TrackCursor(GuiMouseEvent& event, MouseTarget& target) {
    // Outside every view there is no ray, and an object given none would be dragged to nowhere; only the end of the
    // tracking goes ahead without one.
    const bool hasRay = screenToSpaceCoordinates(&target);
    TrackEvent track{event.x, event.y, target.rayStart.get(), target.rayEnd.get(), event.transition};
    Renderable* const object = Renderable::trackingObject;
    switch (event.transition) {
    case GUI_TRANSITION_CLICKLEFT:
        if (hasRay && object) {
            object->trackCurrentPoint.reset();
            object->ReceivePressEvent(&track);
        }
        break;
    case GUI_TRANSITION_CLICKRIGHT:
        Renderable::targetPlane.reset();
        Renderable::targetLine.reset();
        if (Renderable::trackingPoint) {
            Renderable::trackingPoint.reset();
            ClearProfileRenderData();
        }
        if (object) {
            if (hasRay)
                object->ReceivePressEvent(&track);
            Renderable::trackingObject = nullptr;
        }
        m_state = RENDERER_STATE_EDIT;
        break;
    case GUI_TRANSITION_CLICKRELEASE:
        if (!hasRay)
            break;
        if (Renderable::trackingPoint) {
            Renderable::trackingPoint.reset();
            ClearProfileRenderData();
        }
        if (object) {
            object->trackCurrentPoint.reset();
            object->ReceiveReleaseEvent(&track);
        }
        break;
    case GUI_TRANSITION_NONE:
        if (hasRay && object && object->trackCurrentPoint)
            object->ReceiveTrackEvent(&track);
        break;
    default:
        break;
    }
}
