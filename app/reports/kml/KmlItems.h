#pragma once

#include "app/reports/kml/KmlWriter.h"

#include <QSize>

// The report items that are not maps of signal.

/// Lays a picture on the ground from the floor plan's upper left corner, with pixels as large as the plan's.
void KmlWriteImageOverlay(KmlWriter& kml, const QString& packedImage, QSize imageSize, QSize floorImageSize);

/// A table in a balloon, at the floor plan's upper right corner.
void KmlWriteAPList(KmlWriter& kml, const QString& html);
/// Likewise at its upper left corner.
void KmlWriteOverview(KmlWriter& kml, const QString& html);
/// A page that shows no floor, such as the title page, in a balloon at the middle of the floor plan's upper edge.
void KmlWritePagePicture(KmlWriter& kml, const QString& name, const QString& packedImage, QSize imageSize);

/// `values` holds lines of the form "key:value", joined by "|".
void KmlWriteValueChartCell(KmlWriter& kml, const QString& values, const MapRect& cell);
