#pragma once

#include "app/document/CMapCoords.h"
#include "app/heatmap/APLocation.h"

#include <QRect>

class QPainter;

enum class LabelMode { None, Name, APNumber, SSID, DataRates, DataRatesAndAPs, Channels, ChannelsAndAPs, MarkerName };

/// From a report item's option, such as "Name", "SSID", "Yes, with labels" or "None". An unknown text is APNumber.
LabelMode ParseLabelMode(const QString& text);
QString LabelText(const SurveyData& survey, const _APLocation& location, LabelMode mode);

enum class LabelStyle {
    Dark, ///< above a marker
    Light ///< in the middle of an area
};

/// The size in pixels of a label's text as DrawAPMarkerLabels writes it.
QSize LabelBoxSize(const QPainter& painter, LabelStyle style, const QString& text);

/// Labels that move up or down out of the way of each other and of the markers at `keepClear`, within `pictureSize`
/// where they can.
void DrawAPMarkerLabels(QPainter& painter, LabelStyle style, const CMapCoords& coords, const SurveyData& survey,
                        const std::vector<_APLocation>& locations, QSize pictureSize, LabelMode mode,
                        const std::vector<_APLocation>& keepClear = {});

/// Moves each rectangle up or down, by as little as it can, until it is clear of those before it. The first `fixed`
/// ones stay.
void SeparateLabels(std::vector<QRect>& labels, int pictureHeight, std::size_t fixed = 0);
