#pragma once

#include "app/reports/output/MapRenderer.h"

#include <QFont>

/// Draws a grid over the floor plan, and in each cell the statistics of the data points in it.
class ValueChartRenderer : public MapRenderer {
public:
    using MapRenderer::MapRenderer;

    void Recalculate() override;
    void RenderPage(QPainter& painter) const override;
    QSize MinimumViewportMm() const override;
    Status GenerateOutput(RptPageOutput& page) override;

private:
    ValueChartGrid m_grid;
    std::vector<QString> m_cellTexts;
};

/// A cell's text as it is drawn: each of its lines broken into rows.
struct FittedCellText {
    QFont font;
    double rowHeight = 0;
    std::vector<QStringList> lines;
};

/// Makes the lines fit into a cell: first by a smaller font, then by cutting the longest lines short, and at last by
/// leaving lines out. Words are never broken, since half a number reads as another number.
FittedCellText FitCellText(const QStringList& lines, QSizeF cellPixels, int preferredPoints, int smallestPoints);
