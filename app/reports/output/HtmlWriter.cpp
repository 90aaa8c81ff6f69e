#include "app/reports/output/HtmlWriter.h"

#include "app/reports/model/DefaultTexts.h"
#include "app/reports/output/HtmlFragments.h"
#include "app/reports/output/ReportImage.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/Text.h"

#include <QRegularExpression>

namespace {

const QStringList BorderImages = {"GraphBottomBorder.png", "GraphBottomLeftBorder.png", "GraphBottomRightBorder.png",
                                  "GraphLeftBorder.png",   "GraphLegendTick.png",       "GraphRightBorder.png",
                                  "GraphTopBorder.png",    "GraphTopLeftBorder.png",    "GraphTopRightBorder.png",
                                  "GraphWhiteLine.png"};
const QString Indent(6, '\t');
/// What the frame adds to the width of a page image.
constexpr int FramePixels = 60;

QByteArray ReadResource(const QString& name) {
    QFile file(":/report/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

/// In one pass, so that a value which looks like a placeholder stays as it is.
QString FillPlaceholders(const QString& text, const QHash<QString, QString>& values) {
    static const QRegularExpression placeholder("%([A-Z][A-Z.]*)%");
    QString filled;
    int done = 0;
    for (auto matches = placeholder.globalMatch(text); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        filled += text.midRef(done, match.capturedStart() - done);
        filled += values.value(match.captured(1), match.captured());
        done = match.capturedEnd();
    }
    return filled + text.midRef(done);
}

QString Escaped(const QString& text) {
    return TextToHtml(text, true);
}

} // namespace

HtmlWriter::~HtmlWriter() {
    for (const QString& path : m_newFiles)
        QFile::remove(path);
}

Status HtmlWriter::Open() {
    m_file.setFileName(m_settings.path);
    if (!m_file.open(QIODevice::WriteOnly))
        return CouldNotCreate(m_settings.path);

    const QString header = QString::fromUtf8(ReadResource("GraphHeader.html"));
    m_pageTemplate = QString::fromUtf8(ReadResource("GraphPage.html"));
    for (const QString& name : BorderImages)
        m_placeholders[name.toUpper()] = GetImageSrc(name, ReadResource(name), EmbedsImages());
    constexpr int shortestTemplate = 100;
    if (header.size() < shortestTemplate || m_pageTemplate.size() < shortestTemplate ||
        m_placeholders.values().contains(QString()))
        return Status::Failure("A Halvern system file could not be loaded.  Try re-installing Halvern.");

    m_placeholders["TITLE"] = Escaped(ReportTitle());
    m_placeholders["MINWIDTH"] = QString::number(m_settings.imageSize + FramePixels);
    return Write(FillPlaceholders(header, m_placeholders));
}

Status HtmlWriter::WritePage(const ReportItem& item, const RptPageOutput& page) {
    QString content;
    if (const QString title = item.Value("Title"); !title.isEmpty())
        content += Indent + "<div class=\"title\"><h1>" + Escaped(title) + "</h1></div>\n";
    const QString description = Indent + "<p class=\"description\">" + Escaped(item.Value("Description")) + "</p>\n";
    if (item.HasDescriptionAtTop())
        content += description;

    if (page.legend)
        content += BuildHtmlLegend(*page.legend, page.image.width(), m_placeholders["GRAPHWHITELINE.PNG"]);
    if (!page.image.isNull()) {
        QString src;
        if (const Status added = AddPageImage(page.image, src); !added)
            return added;
        // A reader that cannot see the picture is told what it shows.
        QString alt = item.Value("Title");
        if (alt.isEmpty())
            alt = item.Value("Caption");
        if (alt.isEmpty())
            alt = GetDefaultTitle(item);
        content += Indent + "<img src=" + src + " alt=\"" + alt.simplified().toHtmlEscaped() + '"' +
                   QString(" width=\"%1\" height=\"%2\"/>\n").arg(page.image.width()).arg(page.image.height());
    }
    if (page.tableRows)
        content += APListHtml(*page.tableRows, HtmlTarget::Page);
    if (page.overview)
        content += OverviewHtml(*page.overview, HtmlTarget::Page);

    if (IsFigure(item.Kind())) {
        const QString caption = item.Value("Caption");
        const QString label = TakeFigureLabel(!caption.isEmpty());
        if (!label.isEmpty() || !caption.isEmpty()) {
            const int width = page.image.isNull() ? m_settings.imageSize : page.image.width();
            content += Indent + QString("<div class=\"caption\" style=\"width:%1px\">").arg(width) +
                       (label.isEmpty() ? "" : "<b>" + label + "</b> ") + Escaped(caption) + "</div>\n";
        }
    }
    if (!item.HasDescriptionAtTop())
        content += description;

    m_placeholders["MAINSTYLE"] = m_pageIndex + 1 == m_itemCount ? " style=\"page-break-after:auto;\"" : "";
    m_placeholders["HEADER"] = Escaped(PageText("PageHeader", m_pageIndex, m_itemCount));
    m_placeholders["FOOTER"] = Escaped(PageText("PageFooter", m_pageIndex, m_itemCount));
    m_placeholders["PAGECONTENT"] = content;
    ++m_pageIndex;
    return Write(FillPlaceholders(m_pageTemplate, m_placeholders));
}

Status HtmlWriter::Finish() {
    if (const Status written = Write("</body>\n</html>\n"); !written)
        return written;
    if (const Status copied = EmbedsImages() ? Status::Ok() : CopyBorderImages(); !copied)
        return copied;
    if (!m_file.flush() || !m_file.commit())
        return CouldNotCreate(m_settings.path);
    m_newFiles.clear();
    return {};
}

Status HtmlWriter::AddPageImage(const QImage& image, QString& src) {
    const QFileInfo report(m_settings.path);
    if (EmbedsImages()) {
        src = GetImageSrc("page.png", EncodeImage(image, "png", m_settings.reduceColors), true);
        if (src.isEmpty())
            return Status::Failure("An image could not be embedded in the report. The report was not generated.");
        return {};
    }
    // The numbers go on from the images in the folder, so those of an earlier report are never overwritten.
    const QString path = MakeUniqueFileName(report.absolutePath(), report.completeBaseName(), ".png");
    if (path.isEmpty()) {
        return Status::Failure(QString("An image file could not be created in \"%1\".  Make sure you have write "
                                       "permission to the folder. The report was not generated.")
                                   .arg(report.absolutePath()));
    }
    m_newFiles << path;
    if (const Status saved = SaveBitmapToFile(image, path, m_settings.reduceColors); !saved)
        return Status::Failure(saved.Message() + " The report was not generated.");
    src = GetImageSrc(QFileInfo(path).fileName(), {}, false);
    return {};
}

Status HtmlWriter::CopyBorderImages() {
    const QDir folder = QFileInfo(m_settings.path).absoluteDir();
    for (const QString& name : BorderImages) {
        const QString path = folder.filePath(name);
        if (!QFile::exists(path))
            m_newFiles << path;
        const QByteArray bytes = ReadResource(name);
        if (bytes.isEmpty() || !WriteFileAtomically(path, bytes)) {
            return Status::Failure(
                "A Halvern system file could not be found or the destination folder could not be "
                "written to.  Try re-installing Halvern or check the permissions on the output folder.");
        }
    }
    return {};
}

Status HtmlWriter::Write(const QString& html) {
    const QByteArray bytes = html.toUtf8();
    return m_file.write(bytes) == bytes.size() ? Status::Ok() : CouldNotCreate(m_settings.path);
}
