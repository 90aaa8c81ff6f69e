#include "app/reports/output/PdfPages.h"

#include "app/reports/output/ReportFont.h"

#include <QFontMetricsF>

namespace {

constexpr double LineSpacing = 1.2;
/// How far the baseline lies below the top of a line, as a share of the line's height.
constexpr double BaselineShare = 0.78;

} // namespace

PdfTextStyle::PdfTextStyle(int size, bool bold, QColor color)
    : font(ReportFont(size, bold)), color(color), lineHeight(size * LineSpacing) {}

double PdfTextStyle::Width(const QString& line) const {
    return QFontMetricsF(font).horizontalAdvance(line);
}

void PdfTextStyle::Draw(QPainter& painter, const QString& line, double left, double top, double width,
                        Qt::Alignment align) const {
    if (align & Qt::AlignHCenter)
        left += (width - Width(line)) / 2;
    else if (align & Qt::AlignRight)
        left += width - Width(line);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(left, top + lineHeight * BaselineShare), line);
    if (underlined)
        painter.fillRect(QRectF(left, top + lineHeight, Width(line), 0.75), color);
}

void PdfPages::NewPage() {
    m_pages.emplace_back();
    m_y = Top();
}

void PdfPages::MakeRoom(double height) {
    if (height > Room() && !AtTopOfPage())
        NewPage();
}

void PdfPages::AddLine(const QString& line, const PdfTextStyle& style, double left, double top, double width,
                       Qt::Alignment align) {
    Add([=](QPainter& painter) { style.Draw(painter, line, left, top, width, align); });
}

void PdfPages::AddText(const QString& text, const PdfTextStyle& style, Qt::Alignment align) {
    for (const QString& line : WrapText(text, style.font, Width())) {
        MakeRoom(style.lineHeight);
        AddLine(line, style, Left(), m_y, Width(), align);
        Advance(style.lineHeight);
    }
}

void PdfPages::Paint(QPainter& painter, int pageIndex) const {
    for (const Drawing& drawing : m_pages[pageIndex]) {
        painter.save();
        drawing(painter);
        painter.restore();
    }
}
