#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/scene/EditModes.h"
#include "engine/scene/OpticElement.h"

/// A press straight down onto the plan at (x, y), as a view sends it. A view reads what was selected after the press,
/// since the release clears the response again.
inline void PressAt(OpticElement& element, double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) {
    Coordinates above(x, y, 50);
    Coordinates below(x, y, -50);
    TrackEvent event;
    event.startPoint = &above;
    event.finishPoint = &below;
    event.eventType = kind;
    element.ReceivePressEvent(&event);
}

/// The press, and then the release at the same place.
inline void ClickAt(OpticElement& element, double x, double y, int kind = GUI_TRANSITION_CLICKLEFT) {
    PressAt(element, x, y, kind);
    Coordinates above(x, y, 50);
    Coordinates below(x, y, -50);
    TrackEvent event;
    event.startPoint = &above;
    event.finishPoint = &below;
    event.eventType = GUI_TRANSITION_CLICKRELEASE;
    element.ReceiveReleaseEvent(&event);
}
