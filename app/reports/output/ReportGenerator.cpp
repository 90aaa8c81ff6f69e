#include "app/reports/output/ReportGenerator.h"

#include "app/document/CZubDoc.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/output/HtmlWriter.h"
#include "app/reports/output/ItemRenderer.h"
#include "app/reports/output/KmzWriter.h"
#include "app/reports/output/PdfWriter.h"
#include "app/shell/base/Files.h"

#include <algorithm>

namespace {

std::unique_ptr<ReportWriter> CreateWriter(const CZubDoc& survey, const ReportSettings& settings, int itemCount) {
    if (settings.format == ReportFormat::Pdf)
        return std::make_unique<PdfWriter>(survey, settings, itemCount);
    if (settings.format == ReportFormat::Kmz)
        return std::make_unique<KmzWriter>(survey, settings, itemCount);
    return std::make_unique<HtmlWriter>(survey, settings, itemCount);
}

Status Cancelled() {
    return Status::Failure({});
}

Status WriteItem(RenderContext& context, const ReportSettings& settings, ReportWriter& writer, const ReportItem& item) {
    RptPageOutput page;
    page.format = settings.format;
    page.imageSize = settings.imageSize;
    writer.PreparePage(item, page);
    if (const std::unique_ptr<ItemRenderer> renderer = CreateRenderer(context, item)) {
        if (const Status rendered = renderer->GenerateOutput(page); !rendered)
            return rendered;
    }
    return context.isCancelled() ? Cancelled() : writer.WritePage(item, page);
}

} // namespace

Status GenReport(RenderContext& context, const ReportSettings& settings, const std::function<void(int)>& progress) {
    const std::vector<ReportItem> items = CheckedReportItems(context.Survey().report);
    if (items.empty())
        return Status::Failure(EmptyReportMessage);
    const std::unique_ptr<ReportWriter> writer =
        CreateWriter(context.Survey(), settings, static_cast<int>(items.size()));
    if (const Status opened = writer->Open(); !opened)
        return opened;

    int done = 0;
    for (const ReportItem& item : items) {
        if (const Status written = WriteItem(context, settings, *writer, item); !written)
            return written;
        if (progress)
            progress(++done);
        if (context.isCancelled())
            return Cancelled();
    }
    return writer->Finish();
}

QString ResolveReportPath(const QString& typedName, ReportFormat format, const QString& surveyPath) {
    QString name = typedName.trimmed();
    if (name.startsWith("~/"))
        name.replace(0, 1, QDir::homePath());
    if (!QFileInfo(name).fileName().contains('.'))
        name += ReportExtension(format);

    // A survey kept in a hidden folder (the sample lives among the program's data) would hide its report there too.
    QDir folder = QFileInfo(surveyPath).absoluteDir();
    const bool hidden = std::ranges::any_of(folder.absolutePath().split('/', Qt::SkipEmptyParts),
                                            [](const QString& part) { return part.startsWith('.'); });
    if (surveyPath.isEmpty() || hidden)
        folder.setPath(DocumentsFolder());
    return QDir::cleanPath(folder.absoluteFilePath(name));
}

QString ReportExtension(ReportFormat format) {
    return format == ReportFormat::Pdf ? ".pdf" : format == ReportFormat::Kmz ? ".kmz" : ".html";
}
