#pragma once

#include "app/heatmap/APLocation.h"
#include "app/reports/kml/KmlWriter.h"

#include <functional>

enum class KmlAPKind { Marker, EstimatedLocation };

/// What the access points of one report item have in common.
struct KmlAPScene {
    /// The height in metres of the plotted surface at a position in whole display units.
    std::function<double(QPoint)> surfaceHeight = [](QPoint) { return 0.0; };
    std::vector<_MovedRefAP> proposals = {};
};

/// An icon on a pole, of the location's height or, where that is negative, up to the surface. A marker that has a
/// proposal gets a second icon there, and an arrow.
void KmlWriteAPPlacemark(KmlWriter& kml, const KmlAPScene& scene, KmlAPKind kind, const _APLocation& location);
