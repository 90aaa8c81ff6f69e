#pragma once

#include "app/document/Records.h"

#include <QStringList>

#include <vector>

class CZubDoc;

/// The cells of a value chart, about as tall as wide, numbered row by row from the top left.
struct ValueChartGrid {
    ValueChartGrid() = default;
    /// Covers `extent`, edges included.
    ValueChartGrid(const MapRect& extent, int columns);
    /// Covers the data points and the floor plan; it has no cells when the survey has neither.
    static ValueChartGrid OfSurvey(const CZubDoc& survey, int columns);

    int CellCount() const { return columns * rows; }
    int CellAt(int xMm, int yMm) const;
    MapRect CellRect(int cell) const;

    MapRect extent;
    int columns = 0;
    int rows = 0;
    float cellWidthMm = 0;
    float cellHeightMm = 0;
};

struct ValueChartCell {
    QString text; ///< Its lines, joined by "|".
    MapRect rect;
};

/// The text of every cell, its lines joined by "|". `valuesShown` holds choices of the option "ValuesShown". A filter
/// that names spectrum channels makes it a chart of the sweeps.
std::vector<QString> ComputeCellTexts(const CZubDoc& survey, const ValueChartGrid& grid, const QString& apFilter,
                                      const QStringList& valuesShown);
