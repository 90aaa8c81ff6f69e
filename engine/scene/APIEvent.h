#pragma once

#include "engine/geometry/Coordinates.h"

#include <vector>

enum eAPIEvents : int {
    APIEVENT_NEWBARRIER = 0,   ///< The points are the wall's corners, in order.
    APIEVENT_NEWSOURCE = 1,    ///< One point, the antenna.
    APIEVENT_NEWTESTPOINT = 2, ///< One point, the receiver.
};

/// Asks a scene element for a new object.
struct APIEvent {
    explicit APIEvent(eAPIEvents eventKind) : kind(eventKind) {}

    eAPIEvents kind;
    std::vector<Coordinates> points;
};
