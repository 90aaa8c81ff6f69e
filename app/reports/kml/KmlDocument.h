#pragma once

#include "app/reports/kml/KmlWriter.h"

// The frame of a KML report, in the order in which it is written. The items go before KmlCloseDocument.

/// Leaves the writer inside "Document".
void KmlWriteDocumentHeader(KmlWriter& kml);
/// The document's name, and the styles that all placemarks refer to. The finer the detail, the smaller the icons.
void KmlWriteStyles(KmlWriter& kml, const QString& title, const QString& levelOfDetail);
void KmlWriteLogoOverlay(KmlWriter& kml);
void KmlWriteFloorPlanOverlay(KmlWriter& kml, const QString& packedImage);
/// False when anything could not be written.
bool KmlCloseDocument(KmlWriter& kml);
