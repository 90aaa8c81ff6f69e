#pragma once

#include "engine/geometry/Coordinates.h"

#include <vector>

// The points of a path or an outline that are children of their owner, so that each is saved and can be dragged.

/// Appends a copy of the point to the owner's children and to the list.
Coordinates& AppendChildPoint(SimObject& owner, std::vector<Coordinates*>& points, const Coordinates& point);
/// Replaces the list by the points that the owner, in its FromXml, has filed.
void LoadChildPoints(SimObject& owner, std::vector<Coordinates*>& points);
