#pragma once

#include "app/heatmap/APLocation.h"
#include "app/heatmap/CoverageGrid.h"
#include "app/reports/kml/KmlWriter.h"

struct KmlCoverageLook {
    QString labels; ///< the item's "LabelAPs"
    int alpha = 255;
    std::optional<MapRect> viewport = {};
};

/// A placemark of polygons for each area, or for each channel or rate where the colours stand for those, and one for
/// the overlaps. Smaller areas float above larger ones, and each location gets the height of its access point's area.
/// Returns the greatest height, in metres.
double KmlWriteCoverageAreas(KmlWriter& kml, const CoverageGrid& coverage, const CoverageOptions& options,
                             const KmlCoverageLook& look, std::vector<_APLocation>& locations);
