#include "app/reports/output/PdfTables.h"

#include "app/reports/model/APList.h"
#include "app/reports/output/PdfPages.h"
#include "app/reports/output/ReportFont.h"

#include <numeric>

namespace {

constexpr int TextSize = 8;
constexpr int SmallestTextSize = 5;
constexpr double SidePadding = 3;
constexpr double VerticalPadding = 2;
/// Both side paddings and a point to spare, so that the widest text of a column does not wrap.
constexpr double ColumnPadding = 2 * SidePadding + 1;

struct Row {
    QStringList cells; ///< A single cell spans the table.
    bool heading = false;
};

struct Table {
    std::vector<Row> rows;
    std::vector<double> widths;
    std::vector<Qt::Alignment> alignments;
    int textSize = TextSize;
};

double Sum(const std::vector<double>& widths) {
    return std::accumulate(widths.begin(), widths.end(), 0.0);
}

double NaturalWidth(const QString& cell, int textSize = TextSize) {
    const PdfTextStyle style(textSize);
    double width = 0;
    for (const QString& line : WrapText(cell, style.font, std::numeric_limits<short>::max()))
        width = std::max(width, style.Width(line));
    return width + ColumnPadding;
}

std::vector<double> NaturalWidths(const Table& table) {
    const int columnCount = static_cast<int>(table.alignments.size());
    std::vector<double> widths(columnCount, ColumnPadding);
    for (const Row& row : table.rows) {
        for (int column = 0; row.cells.size() == columnCount && column < columnCount; ++column)
            widths[column] = std::max(widths[column], NaturalWidth(row.cells[column], table.textSize));
    }
    return widths;
}

void AddCellBackground(PdfPages& pages, const QRectF& box, bool heading) {
    pages.Add([=](QPainter& painter) {
        if (heading) {
            painter.fillRect(box, QColor(0xaa, 0xaa, 0xaa));
            painter.fillRect(QRectF(box.left(), box.bottom() - 1, box.width(), 1), QColor(0x88, 0x88, 0x88));
        } else {
            // The gaps between the cells are the white grid.
            painter.fillRect(box.adjusted(0.25, 0.25, -0.25, -0.25), QColor(0xee, 0xee, 0xee));
        }
    });
}

void AddRow(PdfPages& pages, const Table& table, const Row& row, double left) {
    const PdfTextStyle style(table.textSize, false, row.heading ? QColor(0x00, 0x44, 0x88) : QColor(0x44, 0x44, 0x88));
    const bool spans = row.cells.size() == 1;
    const std::vector<double> widths = spans ? std::vector{Sum(table.widths)} : table.widths;
    std::vector<QStringList> cells;
    int lineCount = 1;
    for (int column = 0; column < row.cells.size(); ++column) {
        cells.push_back(WrapText(row.cells[column], style.font, widths[column] - 2 * SidePadding));
        lineCount = std::max(lineCount, cells.back().size());
    }
    const auto heightOf = [&](int lines) { return lines * style.lineHeight + 2 * VerticalPadding; };

    // A row stays whole if any page can hold it, and a heading stays with the line below it. Notes just run on.
    const double wanted = heightOf(lineCount) + (row.heading ? heightOf(1) : 0);
    const bool runsOn = (spans && !row.heading) || wanted > pages.Height();
    pages.MakeRoom(runsOn ? heightOf(1) : wanted);
    for (int first = 0; first < lineCount;) {
        if (first > 0)
            pages.NewPage();
        const int fitting = static_cast<int>((pages.Room() - 2 * VerticalPadding) / style.lineHeight + 1e-6);
        const int count = std::clamp(fitting, 1, lineCount - first);
        double x = left;
        for (size_t column = 0; column < cells.size(); ++column) {
            AddCellBackground(pages, QRectF(x, pages.Y(), widths[column], heightOf(count)), row.heading);
            const QStringList lines = cells[column].mid(first, count);
            const Qt::Alignment align = spans         ? Qt::AlignLeft
                                        : row.heading ? Qt::AlignHCenter
                                                      : table.alignments[column];
            double y = pages.Y() + VerticalPadding + (row.heading ? (count - lines.size()) * style.lineHeight / 2 : 0);
            for (const QString& line : lines) {
                pages.AddLine(line, style, x + SidePadding, y, widths[column] - 2 * SidePadding, align);
                y += style.lineHeight;
            }
            x += widths[column];
        }
        pages.Advance(heightOf(count));
        first += count;
    }
}

void AddTable(PdfPages& pages, Table table) {
    // Whatever is still too wide is shared out, so that nothing leaves the page.
    if (const double total = Sum(table.widths); total > pages.Width()) {
        for (double& width : table.widths)
            width *= pages.Width() / total;
    }
    const double left = pages.Left() + (pages.Width() - Sum(table.widths)) / 2;
    for (const Row& row : table.rows)
        AddRow(pages, table, row, left);
}

/// Narrows the two columns of free text, which wrap, the wider one first. False if that is not enough.
bool FitAPListColumns(Table& table, double width) {
    constexpr double step = 1;
    const double narrowest = NaturalWidth("Reception Desk", table.textSize);
    table.widths = NaturalWidths(table);
    while (Sum(table.widths) > width) {
        const int widest = std::max({APListColumn::Name, APListColumn::Ssid},
                                    [&](int a, int b) { return table.widths[a] < table.widths[b]; });
        if (table.widths[widest] - step < narrowest)
            return false;
        table.widths[widest] -= step;
    }
    return true;
}

} // namespace

void PdfWriteTable(PdfPages& pages, const std::vector<QStringList>& rows) {
    Table table;
    table.rows.push_back({{}, true});
    for (const APListColumn& column : APListColumns()) {
        table.rows[0].cells << column.pdfHeading;
        table.alignments.push_back(column.alignment);
    }
    for (const QStringList& cells : rows)
        table.rows.push_back({cells});

    // Smaller type is better than a number broken in two, which reads as two other numbers.
    while (!FitAPListColumns(table, pages.Width()) && table.textSize > SmallestTextSize)
        --table.textSize;

    constexpr int linesWorthStarting = 5;
    pages.MakeRoom(linesWorthStarting * PdfTextStyle(TextSize).lineHeight);
    AddTable(pages, std::move(table));
}

void PdfWriteOverview(PdfPages& pages, const OverviewContent& overview) {
    Table table;
    table.alignments = {Qt::AlignLeft, Qt::AlignLeft};
    for (const OverviewTable& block : overview.tables) {
        table.rows.push_back({{block.heading}, true});
        for (const auto& [label, value] : block.rows)
            table.rows.push_back({{label, value}});
    }
    table.widths = NaturalWidths(table);
    if (!overview.notes.isEmpty()) {
        table.rows.push_back({{"Surveyor Notes"}, true});
        table.rows.push_back({{overview.notes}});
        table.widths[1] = std::max({table.widths[1], NaturalWidth("Surveyor Notes"), NaturalWidth(overview.notes)});
    }
    constexpr double narrowestValues = 36;
    if (Sum(table.widths) > pages.Width())
        table.widths[1] = std::max(pages.Width() - table.widths[0], narrowestValues);

    // Keep the table on one page where that can be done; otherwise a fresh page would only leave this one empty.
    const double height = table.rows.size() * (PdfTextStyle(TextSize).lineHeight + 2 * VerticalPadding);
    if (height <= pages.Height())
        pages.MakeRoom(height);
    AddTable(pages, std::move(table));
}
