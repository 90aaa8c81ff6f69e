#pragma once

#include "app/reports/output/RptPageOutput.h"

// The pieces of HTML that web pages and the balloons of a KML document have in common. A balloon has no style sheet, so
// its tables draw their own borders.

enum class HtmlTarget { Page, Balloon };

QString APListHtml(const std::vector<QStringList>& rows, HtmlTarget target);

QString OverviewHtml(const OverviewContent& overview, HtmlTarget target);

/// A row of values over a row of colours `widthPixels` wide. `whiteLineSrc` is the quoted source of
/// "GraphWhiteLine.png", which holds each colour cell open.
QString BuildHtmlLegend(const PageLegend& legend, int widthPixels, const QString& whiteLineSrc);
