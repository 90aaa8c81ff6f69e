#include "app/reports/output/PdfWriter.h"

#include "app/heatmap/LegendTicks.h"
#include "app/reports/model/ReportPropertyValues.h"
#include "app/reports/output/PdfTables.h"
#include "app/reports/output/ReportFont.h"
#include "app/reports/output/ReportImage.h"
#include "app/shell/base/Units.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {

constexpr int PointsPerInch = 72;
constexpr int TitleSize = 24;
constexpr int BodySize = 10;
constexpr int SmallSize = 8;
constexpr int GapBelowTitle = PointsPerInch / 8;
/// How far the header and the footer keep from the content.
constexpr int MarginTextGap = PointsPerInch / 12;
constexpr int LegendHeight = 20;

QSize PaperPoints(const ReportSettings& settings) {
    static const std::map<PaperSize, QSizeF> inches = {{PaperSize::A4, {8.27, 11.69}},
                                                       {PaperSize::A3, {11.69, 16.54}},
                                                       {PaperSize::Letter, {8.5, 11}},
                                                       {PaperSize::Legal, {8.5, 14}},
                                                       {PaperSize::Ledger, {17, 11}}};
    const QSizeF size = inches.at(inches.contains(settings.paper) ? settings.paper : PaperSize::A4) * PointsPerInch;
    const QSize points(static_cast<int>(size.width()), static_cast<int>(size.height()));
    return settings.landscape ? points.transposed() : points;
}

QMargins MarginPoints(const CZubDoc& survey) {
    const auto margin = [&](const char* key) {
        constexpr int widerThanAnyPaper = 10000;
        const float mm = std::clamp(ReportPropertyNumber(survey, key), 0, widerThanAnyPaper) / 10.0f;
        return static_cast<int>(ConvertUnits(mm * PointsPerInch, Unit::Millimetres, Unit::Inches));
    };
    return {margin("LeftMargin"), margin("TopMargin"), margin("RightMargin"), margin("BottomMargin")};
}

/// The box below a figure: its number in bold, then its caption.
class Caption {
public:
    Caption(const QString& label, const QString& text, const PdfPages& pages)
        : m_label(label), m_labelWidth(label.isEmpty() ? 0 : m_bold.Width(label + ' ')),
          m_lines(WrapText(text, m_regular.font, pages.Width() - m_labelWidth - 2 * Padding)) {
        // A caption that names hundreds of access points must leave room for its figure.
        const int mostLines = std::max(1, static_cast<int>(pages.Height() / 2 / m_regular.lineHeight));
        m_overflow = m_lines.mid(mostLines);
        m_lines = m_lines.mid(0, mostLines);
    }

    int Height() const {
        const int lines = std::max(m_lines.size(), m_label.isEmpty() ? 0 : 1);
        return lines == 0 ? 0 : static_cast<int>(std::ceil(lines * m_regular.lineHeight + GapAbove + 2 * Padding));
    }

    void AddTo(PdfPages& pages, int imageWidth) const {
        if (Height() == 0)
            return;
        double textWidth = 0;
        for (const QString& line : m_lines)
            textWidth = std::max(textWidth, m_regular.Width(line));
        const double centre = pages.Left() + pages.Width() / 2.0;
        const double left = centre - (m_labelWidth + textWidth) / 2;
        const double frameWidth = std::max<double>(m_labelWidth + textWidth + 2 * Padding, imageWidth);
        const QRectF frame(centre - frameWidth / 2, pages.Y() + GapAbove, frameWidth, Height() - GapAbove);
        pages.Add([frame](QPainter& painter) {
            painter.setPen(QPen(Qt::black, 0.5));
            painter.drawRect(frame);
        });
        const double top = frame.top() + Padding;
        pages.AddLine(m_label, m_bold, left, top, m_labelWidth, Qt::AlignLeft);
        for (int i = 0; i < m_lines.size(); ++i)
            pages.AddLine(m_lines[i], m_regular, left + m_labelWidth, top + i * m_regular.lineHeight, 0, Qt::AlignLeft);
        pages.Advance(Height());
        pages.AddText(m_overflow.join(' '), m_regular, Qt::AlignLeft);
    }

private:
    static constexpr double GapAbove = 2;
    static constexpr double Padding = 2;

    PdfTextStyle m_regular{BodySize};
    PdfTextStyle m_bold{BodySize, true};
    QString m_label;
    double m_labelWidth;
    QStringList m_lines;
    QStringList m_overflow;
};

/// A scale: the bands in a bar, round numbers above it and the unit at its right.
void PdfWriteScale(PdfPages& pages, const PageLegend& legend, double top, double width) {
    const PdfTextStyle style(SmallSize);
    const int bands = static_cast<int>(legend.colors.size());
    const double labelRoom = 1.25 * std::max(style.Width(QString::number(legend.minimum, 'f', 1)),
                                             style.Width(QString::number(legend.maximum, 'f', 1)));
    const double unitWidth = legend.unit.isEmpty() ? 0 : style.Width(legend.unit) + 2;
    const double barLeft = pages.Left() + (pages.Width() - width + labelRoom) / 2;
    const QRectF bar(barLeft, top + style.lineHeight + 2, width - labelRoom - unitWidth, 6);

    const double range = legend.maximum - legend.minimum;
    const LegendTicks ticks =
        RoundLegendTicks(legend.minimum, legend.maximum, static_cast<int>(bar.width() / labelRoom) + 1);
    QVector<QLineF> lines = {{bar.bottomLeft(), bar.bottomRight()}};
    for (double value : ticks.values) {
        const double x = bar.left() + (value - legend.minimum) / range * bar.width();
        pages.AddLine(FormatLegendTick(value, ticks.step), style, x - labelRoom / 2, top, labelRoom, Qt::AlignHCenter);
        lines << QLineF(x, bar.top() - 2.5, x, bar.top());
    }
    if (unitWidth > 0) {
        pages.AddLine(legend.unit, style, bar.right() + labelRoom / 2 + 2, bar.center().y() - style.lineHeight / 2,
                      unitWidth, Qt::AlignLeft);
    }
    const double bandWidth = bar.width() / bands;
    pages.Add([=, colors = legend.colors](QPainter& painter) {
        // Each band reaches to the end and is covered by the next, so that no viewer shows seams between them.
        for (int i = 0; i < bands; ++i)
            painter.fillRect(bar.adjusted(i * bandWidth, 0, 0, 0), colors[i]);
        painter.setPen(QPen(Qt::black, 0.25));
        painter.drawLines(lines);
    });
}

/// A key: a swatch for each named colour, in rows as wide as the picture. Gives where each entry starts, across from
/// the key's left edge and in rows down from its top.
std::vector<std::pair<double, int>> PdfKeyPlaces(const PageLegend& legend, double width) {
    const PdfTextStyle style(SmallSize);
    std::vector<std::pair<double, int>> places;
    double x = 0;
    int row = 0;
    for (const QString& name : legend.names) {
        const double entry = style.lineHeight * 1.5 + style.Width(name) + style.lineHeight;
        if (x > 0 && x + entry > width) {
            ++row;
            x = 0;
        }
        places.emplace_back(x, row);
        x += entry;
    }
    return places;
}

double PdfKeyHeight(const PageLegend& legend, double width) {
    const std::vector<std::pair<double, int>> places = PdfKeyPlaces(legend, width);
    const int rows = places.empty() ? 1 : places.back().second + 1;
    return rows * PdfTextStyle(SmallSize).lineHeight + 4;
}

void PdfWriteKey(PdfPages& pages, const PageLegend& legend, double top, double width) {
    const PdfTextStyle style(SmallSize);
    const double left = pages.Left() + (pages.Width() - width) / 2;
    const double swatch = style.lineHeight * 0.8;
    const std::vector<std::pair<double, int>> places = PdfKeyPlaces(legend, width);
    std::vector<std::pair<QRectF, QColor>> swatches;
    double y = top;
    for (int i = 0; i < std::ssize(places); ++i) {
        const auto [x, row] = places[i];
        if (i > 0 && row > places[i - 1].second)
            y += style.lineHeight;
        const QRectF box(left + x, y + (style.lineHeight - swatch) / 2, swatch, swatch);
        swatches.emplace_back(box, legend.colors[i]);
        pages.AddLine(legend.names[i], style, box.right() + style.lineHeight / 2, y, 0, Qt::AlignLeft);
    }
    pages.Add([swatches](QPainter& painter) {
        painter.setPen(QPen(Qt::black, 0.25));
        for (const auto& [box, color] : swatches) {
            painter.setBrush(color);
            painter.drawRect(box);
        }
    });
}

double PdfLegendHeight(const PageLegend& legend, double width) {
    if (legend.colors.empty())
        return 0;
    return legend.names.empty() ? LegendHeight : PdfKeyHeight(legend, width);
}

void PdfWriteLegend(PdfPages& pages, const PageLegend& legend, double top, double width) {
    if (legend.names.empty())
        PdfWriteScale(pages, legend, top, width);
    else
        PdfWriteKey(pages, legend, top, width);
}

} // namespace

PdfWriter::PdfWriter(const CZubDoc& survey, const ReportSettings& settings, int itemCount)
    : ReportWriter(survey, settings, itemCount), m_file(settings.path),
      m_pages(PaperPoints(settings), MarginPoints(survey)) {}

Status PdfWriter::Open() {
    if (m_pages.Width() < PointsPerInch || m_pages.Height() < PointsPerInch) {
        return Status::Failure("The margins leave no room on the page.  Make them smaller in Report Properties, or "
                               "choose larger paper. The report was not generated.");
    }
    return m_file.open(QIODevice::WriteOnly) ? Status::Ok() : CouldNotCreate(m_settings.path);
}

Status PdfWriter::WritePage(const ReportItem& item, const RptPageOutput& page) {
    if (m_pages.Count() == 0)
        m_startsWithTitlePage = item.Kind() == ReportItemKind::TitlePage && StartingPageNumber() == 1;
    m_pages.NewPage();

    PdfTextStyle titleStyle(TitleSize, true, QColor(0x33, 0x33, 0x33));
    titleStyle.underlined = true;
    m_pages.AddText(item.Value("Title"), titleStyle, Qt::AlignHCenter);
    m_pages.Advance(GapBelowTitle);

    const PdfTextStyle body(BodySize);
    const QString description = item.Value("Description");
    if (item.HasDescriptionAtTop()) {
        m_pages.AddText(description, body, Qt::AlignLeft);
        m_pages.Advance(body.lineHeight);
    }
    // The figure leaves room for a short description below it, which would otherwise get a page to itself.
    const int linesBelow = item.HasDescriptionAtTop() ? 0 : WrapText(description, body.font, m_pages.Width()).size();
    const int heightBelow = linesBelow == 0 ? 0 : static_cast<int>(std::ceil((linesBelow + 1) * body.lineHeight));
    WriteFigure(item, page, heightBelow <= m_pages.Height() / 4 ? heightBelow : 0);
    if (page.tableRows)
        PdfWriteTable(m_pages, *page.tableRows);
    if (page.overview)
        PdfWriteOverview(m_pages, *page.overview);
    if (!item.HasDescriptionAtTop()) {
        m_pages.Advance(body.lineHeight);
        m_pages.AddText(description, body, Qt::AlignLeft);
    }
    return {};
}

void PdfWriter::WriteFigure(const ReportItem& item, const RptPageOutput& page, int heightToSpare) {
    const bool isFigure = IsFigure(item.Kind());
    const QString text = isFigure ? item.Value("Caption") : QString();
    const Caption caption(isFigure ? TakeFigureLabel(!text.isEmpty()) : QString(), text, m_pages);
    if (page.image.isNull()) {
        m_pages.MakeRoom(caption.Height());
        caption.AddTo(m_pages, 0);
        return;
    }

    const QSize pixels = page.image.size();
    QSize size(m_pages.Width(), pixels.height() * m_pages.Width() / pixels.width());
    if (item.Kind() == ReportItemKind::Image && item.Value("Maximize") == "No" && pixels.width() < m_pages.Width())
        size = pixels;

    // An image that doesn't fit shrinks, unless that would leave it less than two thirds of a page.
    const double narrowestLegend = m_pages.Width() * 2 / 3;
    const int legendHeight =
        page.legend ? static_cast<int>(std::ceil(PdfLegendHeight(*page.legend, narrowestLegend))) : 0;
    const auto room = [&] { return static_cast<int>(m_pages.Room()) - legendHeight; };
    const int heightBelow = caption.Height() + heightToSpare;
    if (size.height() + heightBelow > room() && 3 * room() < 2 * m_pages.Height() && !m_pages.AtTopOfPage())
        m_pages.NewPage();
    if (size.height() + heightBelow > room()) {
        size.setHeight(std::max(1, room() - heightBelow));
        size.setWidth(std::max(1, pixels.width() * size.height() / pixels.height()));
    }

    if (legendHeight > 0)
        PdfWriteLegend(m_pages, *page.legend, m_pages.Y(), std::max<double>(size.width(), narrowestLegend));
    m_pages.Advance(legendHeight);
    const QRectF target(QPointF(m_pages.Left() + (m_pages.Width() - size.width()) / 2.0, m_pages.Y()), size);
    if (page.drawing) {
        m_pages.Add([target, pixels, drawing = page.drawing](QPainter& painter) {
            painter.setClipRect(target);
            painter.translate(target.topLeft());
            painter.scale(target.width() / pixels.width(), target.height() / pixels.height());
            drawing(painter);
        });
    } else {
        const QImage image = m_settings.reduceColors ? ReduceColors(page.image) : page.image;
        m_pages.Add([target, image](QPainter& painter) { painter.drawImage(target, image); });
    }
    m_pages.Advance(size.height());
    caption.AddTo(m_pages, size.width());
}

void PdfWriter::PaintFrame(QPainter& painter) const {
    // The frame of the HTML pages' border images, as lines, which stay sharp in print.
    constexpr double sideGap = 8;
    constexpr double endGap = 3;
    const QRectF content(m_pages.Left(), m_pages.Top(), m_pages.Width(), m_pages.Height());
    painter.setPen(QPen(QColor(0x88, 0x98, 0xa8), 0.75));
    painter.drawRect(content.adjusted(-sideGap, -endGap, sideGap, endGap));
}

void PdfWriter::PaintHeaderAndFooter(QPainter& painter, int pageIndex) const {
    const PdfTextStyle style(SmallSize);
    const double left = m_pages.Left() + MarginTextGap;
    const double width = m_pages.Width() - 2 * MarginTextGap;
    const auto linesOf = [&](const char* property, int margin) {
        // Only whole lines: a narrow margin gets none rather than one that the paper's edge cuts through.
        const int fitting = static_cast<int>((margin - MarginTextGap) / style.lineHeight);
        return WrapText(PageText(property, pageIndex, m_pages.Count()), style.font, width).mid(0, fitting);
    };

    const QStringList header = linesOf("PageHeader", m_pages.Top());
    double y = m_pages.Top() - MarginTextGap - header.size() * style.lineHeight;
    for (const QString& line : header) {
        style.Draw(painter, line, left, y, width, Qt::AlignLeft);
        y += style.lineHeight;
    }
    y = m_pages.Bottom() + MarginTextGap;
    for (const QString& line : linesOf("PageFooter", m_pages.Paper().height() - m_pages.Bottom())) {
        style.Draw(painter, line, left, y, width, Qt::AlignHCenter);
        y += style.lineHeight;
    }
}

Status PdfWriter::Finish() {
    // QPdfWriter reports no write errors, so it writes to memory.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(PointsPerInch);
    pdf.setPageLayout(QPageLayout(QPageSize(m_pages.Paper(), {}, QPageSize::ExactMatch), QPageLayout::Portrait, {}));
    pdf.setTitle(ReportTitle());
    pdf.setCreator("Halvern Site Survey");

    QPainter painter;
    bool painted = painter.begin(&pdf);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    for (int pageIndex = 0; painted && pageIndex < m_pages.Count(); ++pageIndex) {
        painted = pageIndex == 0 || pdf.newPage();
        PaintFrame(painter);
        m_pages.Paint(painter, pageIndex);
        if (pageIndex > 0 || !m_startsWithTitlePage)
            PaintHeaderAndFooter(painter, pageIndex);
    }
    if (!painted || !painter.end() || m_file.write(buffer.data()) != buffer.size() || !m_file.flush() ||
        !m_file.commit())
        return CouldNotCreate(m_settings.path);
    return {};
}
