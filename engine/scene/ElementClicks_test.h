#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/scene/EditModes.h"
#include "engine/scene/OpticElement.h"

/// Sends the element one event whose pick ray runs straight down onto the plan at (x, y), as a view sends it.
inline void SendStraightDown(OpticElement& element, double x, double y, int kind) {
    Coordinates above(x, y, 50);
    Coordinates below(x, y, -50);
    TrackEvent event;
    event.startPoint = &above;
    event.finishPoint = &below;
    event.eventType = kind;
    if (kind == GUI_TRANSITION_CLICKRELEASE)
        element.ReceiveReleaseEvent(&event);
    else
        element.ReceivePressEvent(&event);
}

/// A press. A view reads what was selected after the press, since the release clears the response again.
inline void PressAt(OpticElement& element, double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) {
    SendStraightDown(element, x, y, kind);
}

/// The press, and then the release at the same place.
inline void ClickAt(OpticElement& element, double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) {
    SendStraightDown(element, x, y, kind);
    SendStraightDown(element, x, y, GUI_TRANSITION_CLICKRELEASE);
}
