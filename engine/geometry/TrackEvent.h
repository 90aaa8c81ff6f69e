#pragma once

class Coordinates;

/// One mouse event of a drag.
class TrackEvent {
public:
    int mouseX = 0;
    int mouseY = 0;
    /// The pick ray through the mouse position, in world coordinates. The sender owns both points.
    Coordinates* startPoint = nullptr;
    Coordinates* finishPoint = nullptr;
    int eventType = 0;
};
