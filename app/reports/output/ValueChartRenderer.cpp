#include "app/reports/output/ValueChartRenderer.h"

#include "app/document/CZubDoc.h"
#include "app/reports/output/ReportFont.h"

#include <QFontMetricsF>

namespace {

constexpr double PixelsPerPoint = 96.0 / 72;
constexpr double RowSpacing = 1.2;
/// From a cell's top left corner to its text.
constexpr QPointF TextOffset(3, 2);

int RowCount(const std::vector<QStringList>& lines) {
    int count = 0;
    for (const QStringList& rows : lines)
        count += rows.size();
    return count;
}

/// Takes one row off a line: its new last row ends in "...".
void Shorten(QStringList& rows, const QFont& font, double width) {
    const QString ellipsis = "...";
    rows.removeLast();
    QString& last = rows.last();
    while (!last.isEmpty() && (last.endsWith('.') || QFontMetricsF(font).horizontalAdvance(last + ellipsis) > width))
        last.chop(1);
    last += ellipsis;
}

void DrawGridLines(QPainter& painter, const ValueChartGrid& grid, const QRectF& area) {
    const QColor grey(0xa0, 0xa0, 0xa0);
    const QColor darkBlue(0, 0, 0x80);
    for (int column = 1; column < grid.columns; ++column) {
        const double x = std::floor(area.left() + area.width() * column / grid.columns);
        painter.fillRect(QRectF(x, area.top(), 1, area.height()), grey);
        painter.fillRect(QRectF(x + 1, area.top(), 1, area.height()), darkBlue);
    }
    for (int row = 1; row < grid.rows; ++row) {
        const double y = std::floor(area.top() + area.height() * row / grid.rows);
        painter.fillRect(QRectF(area.left(), y, area.width(), 1), grey);
        painter.fillRect(QRectF(area.left(), y + 1, area.width(), 1), darkBlue);
    }
}

void DrawCellText(QPainter& painter, const FittedCellText& text, QPointF origin, double boxOpacity) {
    const QFontMetricsF metrics(text.font);
    QPainterPath boxes;
    boxes.setFillRule(Qt::WindingFill);
    double y = origin.y();
    for (const QStringList& rows : text.lines) {
        double width = 0;
        for (const QString& row : rows)
            width = std::max(width, metrics.horizontalAdvance(row));
        boxes.addRoundedRect(QRectF(origin.x() - 1, y, width + 3, rows.size() * text.rowHeight + 1), 2.5, 2.5);
        y += rows.size() * text.rowHeight;
    }
    painter.setOpacity(boxOpacity);
    painter.fillPath(boxes, QColor(0xc0, 0xc0, 0xc0));

    painter.setOpacity(1);
    painter.setPen(Qt::black);
    painter.setFont(text.font);
    y = origin.y() + text.font.pixelSize();
    for (const QStringList& rows : text.lines) {
        for (const QString& row : rows) {
            painter.drawText(QPointF(origin.x(), y), row);
            y += text.rowHeight;
        }
    }
}

} // namespace

FittedCellText FitCellText(QStringList lines, QSizeF cellPixels, int preferredPoints, int smallestPoints) {
    const double width = cellPixels.width() - TextOffset.x() - 1;
    FittedCellText text;
    int rowsThatFit = 0;
    for (double points = preferredPoints; points >= std::min(smallestPoints, preferredPoints); points -= 0.5) {
        text.font = ReportFont(qRound(points * PixelsPerPoint));
        text.rowHeight = text.font.pixelSize() * RowSpacing;
        rowsThatFit = TruncateToInt((cellPixels.height() - TextOffset.y()) / text.rowHeight);
        text.lines.clear();
        for (const QString& line : lines)
            text.lines.push_back(WrapText(line, text.font, width, true));
        if (RowCount(text.lines) <= rowsThatFit)
            return text;
    }

    while (!text.lines.empty() && RowCount(text.lines) > rowsThatFit) {
        const auto tallest = std::ranges::max_element(text.lines.rbegin(), text.lines.rend(), {}, &QStringList::size);
        if (tallest->size() > 1)
            Shorten(*tallest, text.font, width);
        else
            text.lines.pop_back();
    }
    return text;
}

void ValueChartRenderer::Recalculate() {
    m_grid = ValueChartGrid::OfSurvey(Survey(), m_item.Number("NumCols"));
    m_cellTexts = ComputeCellTexts(Survey(), m_grid, m_item.APFilterText(), m_item.Value("ValuesShown").split(','));
}

void ValueChartRenderer::RenderPage(QPainter& painter) const {
    m_page.DrawPlan(painter);
    const double boxOpacity = m_item.Number("BackgroundTransparency") / 100.0;
    const int preferredPoints = m_item.Number("FontSize");
    const int smallestPoints = m_item.Number("MinFontSize");

    painter.save();
    painter.setOpacity(boxOpacity);
    DrawGridLines(painter, m_grid, m_page.PageRect(m_grid.extent));
    painter.setRenderHint(QPainter::Antialiasing);
    for (int cell = 0; cell < m_grid.CellCount(); ++cell) {
        const QRectF rect = m_page.PageRect(m_grid.CellRect(cell));
        if (m_cellTexts[cell].isEmpty() || !rect.intersects(QRectF({}, m_page.Size())))
            continue;
        const FittedCellText text =
            FitCellText(m_cellTexts[cell].split('|'), rect.size(), preferredPoints, smallestPoints);
        DrawCellText(painter, text, QPointF(std::floor(rect.left()), std::floor(rect.top())) + TextOffset, boxOpacity);
    }
    painter.restore();
}

QSize ValueChartRenderer::MinimumViewportMm() const {
    return {TruncateToInt(m_grid.cellWidthMm), TruncateToInt(m_grid.cellHeightMm)};
}

Status ValueChartRenderer::GenerateOutput(RptPageOutput& page) {
    const Status rendered = MapRenderer::GenerateOutput(page);
    const MapRect area = m_page.Viewport().value_or(m_grid.extent);
    page.valueCells.emplace();
    for (int cell = 0; cell < m_grid.CellCount(); ++cell) {
        const MapRect rect = m_grid.CellRect(cell);
        if (!m_cellTexts[cell].isEmpty() && area.Contains(rect.left, rect.top))
            page.valueCells->push_back({m_cellTexts[cell], rect});
    }
    return rendered;
}
