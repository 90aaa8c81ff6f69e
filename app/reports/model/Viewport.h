#pragma once

#include "app/document/Records.h"

#include <QSize>

#include <optional>

class ReportItem;

// The viewport is the part of the survey extent that a map item is zoomed to.

/// The item's viewport; nothing if it has none, or one that is malformed, without area or not within `extent`.
std::optional<MapRect> ReadViewport(const ReportItem& item, const MapRect& extent);

/// Nothing stands for the whole extent.
void StoreViewport(ReportItem item, const std::optional<MapRect>& viewport);

/// The viewport that a rubber band between two survey points gives: cut to what is `shown`, then grown within the
/// `extent` to `minimumMm`. Nothing if the band misses what is shown.
std::optional<MapRect> ViewportFromBand(QPoint from, QPoint to, const MapRect& shown, const MapRect& extent,
                                        QSize minimumMm);
