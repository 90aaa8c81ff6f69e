#pragma once

#include "app/document/APFilter.h"
#include "app/reports/kml/KmlWriter.h"

/// The folder "Data Points": a placemark for each data point with Wi-Fi readings or, for ContentSpectrum, with sweeps.
/// Those that hold nothing of the filter get a grey icon.
void KmlWriteDataPoints(KmlWriter& kml, const APFilter& filter, ScanContent content,
                        const std::optional<MapRect>& viewport);
