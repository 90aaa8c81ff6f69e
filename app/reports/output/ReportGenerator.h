#pragma once

#include "app/reports/output/RenderContext.h"
#include "app/reports/output/ReportWriter.h"

/// Writes the ticked report items into one file. `progress` is told how many of them are done.
///
/// On failure an earlier report of that name is as it was, and nothing new is left. A failure without a message means
/// that the user cancelled.
Status GenReport(RenderContext& context, const ReportSettings& settings, const std::function<void(int)>& progress = {});

/// The full path for a name as the user typed it. Without an extension it gets the format's; a relative one lies
/// beside the survey, or in Documents if that was never saved.
QString ResolveReportPath(const QString& typedName, ReportFormat format, const QString& surveyPath);

/// ".pdf", ".html" or ".kmz".
QString ReportExtension(ReportFormat format);

inline const QString EmptyReportMessage =
    QStringLiteral("The report is empty.  Only items under \"Report Items\" with a\ncheck next to them are included in "
                   "a report.  (Items under\n\"Quick Views\" are never included.)");
