#pragma once

#include "app/document/PointIndex.h"

/// A single scan misses about one strong access point in twenty, and each miss would dig a hole into the heat map.
/// This replaces the point's derived readings by those that its nearest neighbours vouch for, and returns whether they
/// changed. It reads only measured readings, so the order in which points are treated does not matter.
bool DeriveReadings(_DataEntry& point, const PointIndex& index);
