#pragma once

#include "app/document/CMapCoords.h"
#include "app/heatmap/APLocation.h"

#include <QRect>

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

enum class LabelMode { None, Name, APNumber, SSID, DataRates, DataRatesAndAPs, Channels, ChannelsAndAPs, MarkerName };

/// From a report item's option, such as "Name", "SSID", "Yes, with labels" or "None". An unknown text is APNumber.
LabelMode ParseLabelMode(const QString& text);
QString LabelText(const SurveyData& survey, const _APLocation& location, LabelMode mode);

enum class LabelStyle {
    Dark, ///< above a marker
    Light ///< in the middle of an area
};

/// Labels that move up or down out of each other's way, within `pictureSize` where they can.
void DrawAPMarkerLabels(QPainter& painter, LabelStyle style, const CMapCoords& coords, const SurveyData& survey,
                        const std::vector<_APLocation>& locations, QSize pictureSize, LabelMode mode);

/// Moves each rectangle up or down, by as little as it can, until it is clear of those before it.
void SeparateLabels(std::vector<QRect>& labels, int pictureHeight);
