#include "app/reports/output/HtmlFragments.h"

#include "app/heatmap/LegendTicks.h"
#include "app/reports/model/APList.h"
#include "app/shell/base/Text.h"

namespace {

QString TableStart(const char* summary, HtmlTarget target) {
    // A page may hold several tables, and an id must be unique in it.
    return QString("<table class=\"ReportTable\" summary=\"%1\"%2>\n")
        .arg(summary, target == HtmlTarget::Balloon ? " border=1 cellpadding=1 cellspacing=0" : "");
}

QString BlockStart(const QString& heading) {
    return "<thead>\n<tr>\n\t<th scope=\"col\" colspan=\"2\" style=\"text-align:left\">" + heading +
           "</th>\n</tr>\n</thead>\n<tbody>\n";
}

QString Cell(const QString& text, Qt::Alignment alignment = Qt::AlignLeft) {
    const char* attribute = alignment & Qt::AlignHCenter ? " align=center"
                            : alignment & Qt::AlignRight ? " align=right"
                                                         : "";
    return QString("\t<td") + attribute + '>' + TextToHtml(text, true) + "</td>\n";
}

struct LegendLabels {
    int step = 1; ///< Every so many bands get a label.
    int count = 0;
    double fontPixels = 0;
};

LegendLabels FitLegendLabels(const PageLegend& legend, int widthPixels) {
    constexpr double charactersPerEm = 1 / 0.52;
    constexpr double smallestFont = 10;
    constexpr double largestFont = 13;
    const int bands = static_cast<int>(legend.colors.size());
    const int charactersPerLabel = legend.minimum < 0 ? 7 : 6;
    for (int step = 1;; ++step) {
        const int count = bands / step + 1;
        const double font = count > 2 ? widthPixels * charactersPerEm / charactersPerLabel / (count - 2) : largestFont;
        if (font >= smallestFont)
            return {step, count, std::min(font, largestFont)};
    }
}

} // namespace

QString APListHtml(const std::vector<QStringList>& rows, HtmlTarget target) {
    QString html = TableStart("Site Survey AP List", target) + "<thead>\n<tr>\n";
    for (const APListColumn& column : APListColumns())
        html += "\t<th scope=\"col\">" + QString(column.heading).replace('\n', "<br>") + "</th>\n";
    html += "</tr>\n</thead>\n<tbody>\n";
    for (const QStringList& row : rows) {
        html += "<tr>\n";
        for (int column = 0; column < row.size(); ++column)
            html += Cell(row[column], APListColumns()[column].alignment);
        html += "</tr>\n";
    }
    return html + "\t</tbody>\n</table>\n";
}

QString OverviewHtml(const OverviewContent& overview, HtmlTarget target) {
    QString html = TableStart("Site Survey Overview", target);
    for (const OverviewTable& table : overview.tables) {
        html += BlockStart(table.heading);
        for (const auto& [label, value] : table.rows)
            html += "<tr>\n" + Cell(label) + Cell(value) + "</tr>\n";
        html += "</tbody>\n";
    }
    if (!overview.notes.isEmpty()) {
        html += BlockStart("Survey Notes") + "<tr>\n\t<td colspan=\"2\">" + TextToHtml(overview.notes, true) +
                "</td>\n</tr>\n</tbody>\n";
    }
    return html + "</table>\n";
}

namespace {

QString HtmlKey(const PageLegend& legend, int widthPixels) {
    QString html =
        QString("<div class=\"legendblock\" style=\"width: %1px\">\n<p class=\"legendkey\">").arg(widthPixels);
    for (int i = 0; i < std::ssize(legend.names); ++i) {
        html +=
            QString("<span style=\"white-space: nowrap\"><span style=\"display: inline-block; width: 1em; height: "
                    "1em; vertical-align: middle; border: 1px solid #000; background: %1\"></span>&nbsp;%2</span>\n")
                .arg(legend.colors[i].name().toUpper(), TextToHtml(legend.names[i], true));
    }
    return html + "</p>\n</div>\n";
}

} // namespace

QString BuildHtmlLegend(const PageLegend& legend, int widthPixels, const QString& whiteLineSrc) {
    const int bands = static_cast<int>(legend.colors.size());
    if (bands == 0 || widthPixels <= 0)
        return {};
    if (!legend.names.isEmpty())
        return HtmlKey(legend, widthPixels);

    // The numbers stand in cells as wide as the step between them, each centred on its tick. Cells of the unit's width
    // at both ends keep the numbers centred over the bar.
    const LegendLabels labels = FitLegendLabels(legend, widthPixels);
    const LegendTicks ticks = RoundLegendTicks(legend.minimum, legend.maximum, labels.count);
    const double range = legend.maximum - legend.minimum;
    const double spacing = ticks.values.size() > 1 ? ticks.step / range * widthPixels : widthPixels / 2.0;
    const double unitWidth = legend.unit.isEmpty() ? 0 : labels.fontPixels * 0.6 * (legend.unit.size() + 1);
    const double blockWidth = widthPixels + spacing + 2 * unitWidth;
    const auto cell = [&](double width, const char* moreStyle, const QString& text) {
        return QString::asprintf(
                   "<td class=\"legendnumbers\" style=\"font-size:%.1fpx; width:%.1fpx; height: %.1fpx;%s\">",
                   labels.fontPixels, width, labels.fontPixels * 0.76 * 2, moreStyle) +
               text + "</td>\n";
    };

    QString html = QString("<div class=\"legendblock\" style=\"width: %1px\">\n"
                           "<table class=\"legendnumbers\" style=\"width: %1px\" cellspacing=\"0\">\n"
                           "<tr class=\"legendnumbers\">\n")
                       .arg(qRound(blockWidth));
    const double offset = ticks.values.empty() ? 0 : (ticks.values.front() - legend.minimum) / range * widthPixels;
    const double trailing = widthPixels + spacing - offset - spacing * double(ticks.values.size());
    html += cell(unitWidth + offset, " background: none", {});
    for (double value : ticks.values)
        html += cell(spacing, "", FormatLegendTick(value, ticks.step));
    html += cell(std::max(trailing, 0.0), " background: none", {});
    html += cell(unitWidth, " background: none; text-align: left", TextToHtml(legend.unit, true));

    html += QString("</tr>\n</table>\n<table class=\"legend\" style=\"width: %1px;\" cellspacing=\"0\">\n"
                    "<tr class=\"legend\">\n")
                .arg(widthPixels);
    for (const QColor& color : legend.colors) {
        html += QString("<td class=\"legend\" style=\"border-color: %1\"><img src=%2 width=\"%3\"/></td>\n")
                    .arg(color.name().toUpper(), whiteLineSrc, QString::number(widthPixels / bands));
    }
    return html + "</tr>\n</table>\n</div>\n";
}
