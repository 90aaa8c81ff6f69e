#pragma once

#include "app/reports/model/OverviewTables.h"
#include "app/reports/model/ValueChartCells.h"

#include <QColor>
#include <QImage>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QPainter;
class QXmlStreamWriter;

enum class ReportFormat { Pdf = 0, Html = 1, SelfContainedHtml = 2, Kmz = 3 };

/// The colour scale of a heat map: equal bands from `minimum` to `maximum`, lowest first. Or, when `names` are given,
/// the key of a map of areas: a name for each colour.
struct PageLegend {
    double minimum = 0;
    double maximum = 0;
    std::vector<QColor> colors;
    QString unit;
    QStringList names;
};

/// One report item on its way from its renderer to a writer. A new record is made for every item. Texts are plain:
/// each writer escapes them for its format.
struct RptPageOutput {
    // What is asked for.
    ReportFormat format = ReportFormat::Html;
    int imageSize = 0;               ///< The side, in pixels, of the square into which the page image is fitted.
    QString imageName;               ///< KMZ: the name under which `image` will be packed.
    QXmlStreamWriter* kml = nullptr; ///< KMZ: the document, open inside the item's folder.

    // What the renderer made. Whatever does not apply to the item stays empty.
    QImage image;
    /// Paints what `image` shows, in its pixel coordinates, for a format that can keep the text as text.
    std::function<void(QPainter&)> drawing;
    std::optional<PageLegend> legend;
    std::optional<std::vector<QStringList>> tableRows; ///< The AP list, without its headings.
    std::optional<OverviewContent> overview;
    std::optional<std::vector<ValueChartCell>> valueCells; ///< The cells with a text that lie in the viewport.
};
