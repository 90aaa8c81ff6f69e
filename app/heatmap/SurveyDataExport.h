#pragma once

#include "app/heatmap/MapSettings.h"
#include "app/shell/base/Status.h"

/// One CSV table in UTF-8: a "cell" row for each node of the heat map that lies near a data point, an "ap" row for each
/// estimated location, then "reading" rows: one for each reading of a chosen access point at each data point, and one
/// without a reading for a point that heard none of them, each with the point's number and time. Positions are in the
/// display unit. Empty when the filter text leaves no heat map.
QByteArray FormatSurveyDataCsv(const SurveyData& survey, const MapSettings& settings, const QString& apFilter);

/// Writes that table for the access points checked in the survey's AP pane.
Status ExportSurveyData(const SurveyData& survey, const QString& path);
