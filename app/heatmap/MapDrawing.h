#pragma once

#include "app/document/CMapCoords.h"
#include "app/heatmap/APLocation.h"

class QPainter;
struct _RAPEntry;

// What report pages draw over a map. Every function leaves the painter as it found it.

/// The walk and its data points, coloured by the signal-to-noise ratio of the filter's access points. `content` holds
/// the ScanContent bits of the data points to draw.
void DrawSurveyTrail(QPainter& painter, const CMapCoords& coords, const SurveyData& survey, int content,
                     const QString& apFilter);

/// The picture of an estimated location at each location. False when it cannot be decoded.
bool DrawAPMarkerImages(QPainter& painter, const CMapCoords& coords, const std::vector<_APLocation>& locations);

/// The survey's AP markers.
void DrawRefAPMarkers(QPainter& painter, const CMapCoords& coords, const SurveyData& survey);

/// The marker at the position proposed for it, with an arrow from where it is.
void DrawMovedAPMarker(QPainter& painter, const CMapCoords& coords, const _RAPEntry& marker, QPoint proposedMm);
