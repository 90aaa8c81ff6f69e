#include "app/reports/output/HtmlFragments.h"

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

QString BuildHtmlLegend(const PageLegend& legend, int widthPixels, const QString& whiteLineSrc) {
    const int bands = static_cast<int>(legend.colors.size());
    if (bands == 0)
        return {};
    const LegendLabels labels = FitLegendLabels(legend, widthPixels);
    const double cells = static_cast<double>(bands) / labels.step;
    const int blockWidth = static_cast<int>(widthPixels / cells + widthPixels);
    const double labelPercent = 100 / (cells + 1);
    const auto labelCell = [&](double percent, const char* moreStyle, const QString& text) {
        return QString::asprintf(
                   "<td class=\"legendnumbers\" style=\"font-size:%.1fpx; width:%.4f%%; height: %.1fpx;%s\">",
                   labels.fontPixels, percent, labels.fontPixels * 0.76 * 2, moreStyle) +
               text + "</td>\n";
    };

    QString html = QString("<div class=\"legendblock\" style=\"width: %1px\">\n"
                           "<table class=\"legendnumbers\" style=\"width: %1px\" cellspacing=\"0\">\n"
                           "<tr class=\"legendnumbers\">\n")
                       .arg(blockWidth);
    const double valuePerBand = (legend.maximum - legend.minimum) / bands;
    for (int i = 0; i < labels.count; ++i)
        html += labelCell(labelPercent, "", QString::number(legend.minimum + i * valuePerBand * labels.step, 'f', 1));
    if (const int unlabelled = bands % labels.step; unlabelled != 0)
        html += labelCell(labelPercent * unlabelled / labels.step, " background: #fff", {});

    html += QString("</tr>\n</table>\n<table class=\"legend\" style=\"width: %1px;\" cellspacing=\"0\">\n"
                    "<tr class=\"legend\">\n")
                .arg(widthPixels);
    for (const QColor& color : legend.colors) {
        html += QString("<td class=\"legend\" style=\"border-color: %1\"><img src=%2 width=\"%3\"/></td>\n")
                    .arg(color.name().toUpper(), whiteLineSrc, QString::number(widthPixels / bands));
    }
    return html + "</tr>\n</table>\n</div>\n";
}
