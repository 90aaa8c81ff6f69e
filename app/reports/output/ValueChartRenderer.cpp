#include "app/reports/output/ValueChartRenderer.h"

#include "app/document/CZubDoc.h"
#include "app/reports/output/ReportFont.h"

#include <QFontMetricsF>
#include <QPainterPath>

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

/// Ends a row in "...", dropping as much of it as that takes.
void CutShort(QString& row, const QFontMetricsF& metrics, double width) {
    const QString ellipsis = "...";
    while (!row.isEmpty() && (row.endsWith('.') || metrics.horizontalAdvance(row + ellipsis) > width))
        row.chop(1);
    row += ellipsis;
}

bool IsNarrowEnough(const FittedCellText& text, double width) {
    const QFontMetricsF metrics(text.font);
    const auto fits = [&](const QString& row) { return metrics.horizontalAdvance(row) <= width; };
    return std::ranges::all_of(text.lines, [&](const QStringList& rows) { return std::ranges::all_of(rows, fits); });
}

/// Takes rows off the tallest lines, and then whole lines off the end, until the text has room.
void Shorten(FittedCellText& text, int rowsThatFit, double width) {
    const std::vector<QStringList> whole = text.lines;
    while (!text.lines.empty() && RowCount(text.lines) > rowsThatFit) {
        const auto tallest = std::ranges::max_element(text.lines.rbegin(), text.lines.rend(), {}, &QStringList::size);
        if (tallest->size() > 1)
            tallest->removeLast();
        else
            text.lines.pop_back();
    }
    const QFontMetricsF metrics(text.font);
    for (size_t line = 0; line < text.lines.size(); ++line) {
        QStringList& rows = text.lines[line];
        for (int row = 0; row < rows.size(); ++row) {
            const bool lostItsEnd = row == rows.size() - 1 && rows.size() < whole[line].size();
            if (lostItsEnd || metrics.horizontalAdvance(rows[row]) > width)
                CutShort(rows[row], metrics, width);
        }
    }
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

    // A see-through box lets the plan's own words, such as the room names, show between the letters, and the two
    // texts run into one. A halo in the colour of the box on a white plan keeps the values apart from them.
    QPainterPath letters;
    y = origin.y() + text.font.pixelSize();
    for (const QStringList& rows : text.lines) {
        for (const QString& row : rows) {
            letters.addText(QPointF(origin.x(), y), text.font, row);
            y += text.rowHeight;
        }
    }
    const int halo = 255 - qRound((255 - 0xc0) * boxOpacity);
    painter.setOpacity(1);
    painter.strokePath(letters, QPen(QColor(halo, halo, halo), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.fillPath(letters, Qt::black);
}

} // namespace

FittedCellText FitCellText(const QStringList& lines, QSizeF cellPixels, int preferredPoints, int smallestPoints) {
    const double width = cellPixels.width() - TextOffset.x() - 1;
    const int smallestPixels = qRound(std::min(smallestPoints, preferredPoints) * PixelsPerPoint);
    for (int pixels = qRound(preferredPoints * PixelsPerPoint);; --pixels) {
        const int rowsThatFit = TruncateToInt((cellPixels.height() - TextOffset.y()) / (pixels * RowSpacing));
        if (rowsThatFit < lines.size() && pixels > smallestPixels)
            continue;
        FittedCellText text{ReportFont(pixels), pixels * RowSpacing, {}};
        for (const QString& line : lines.mid(0, std::max(rowsThatFit, 0)))
            text.lines.push_back(WrapText(line, text.font, width, true));
        if (RowCount(text.lines) <= rowsThatFit && IsNarrowEnough(text, width))
            return text;
        if (pixels <= smallestPixels) {
            Shorten(text, rowsThatFit, width);
            return text;
        }
    }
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
    Status rendered = Status::Ok();
    // In a KMZ the cells are placemarks of their own, and nothing would show a picture of them.
    if (page.format == ReportFormat::Kmz)
        Recalculate();
    else
        rendered = MapRenderer::GenerateOutput(page);
    const MapRect area = m_page.Viewport().value_or(m_grid.extent);
    page.valueCells.emplace();
    for (int cell = 0; cell < m_grid.CellCount(); ++cell) {
        const MapRect rect = m_grid.CellRect(cell);
        if (!m_cellTexts[cell].isEmpty() && area.Contains(rect.left, rect.top))
            page.valueCells->push_back({m_cellTexts[cell], rect});
    }
    return rendered;
}
