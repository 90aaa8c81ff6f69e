#include "app/reports/output/KmzWriter.h"

#include "app/document/CZubDoc.h"
#include "app/document/file/Zip.h"
#include "app/reports/kml/KmlDocument.h"
#include "app/reports/kml/KmlIcons.h"
#include "app/reports/kml/KmlItems.h"
#include "app/reports/model/DefaultTexts.h"
#include "app/reports/output/HtmlFragments.h"
#include "app/reports/output/PictureRenderer.h"
#include "app/reports/output/ReportImage.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/Text.h"

#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>

namespace {

/// The name of a path's file without its extension, in characters that mean the same in an archive and in a URL.
QString EntryBaseName(const QString& path, const QString& fallback) {
    static const QRegularExpression unsafe("[^A-Za-z0-9 _-]");
    const QString name = RemoveFileExt(ExtractFileName(path)).replace(unsafe, "_").left(100).trimmed();
    return name.isEmpty() ? fallback : name;
}

/// Named by what the bytes are: a plan that came from a PDF file is stored as a picture.
std::optional<std::pair<QString, QByteArray>> PackedFloorPlan(const SurveyData& survey) {
    QBuffer bytes;
    bytes.setData(survey.mapImage);
    const QByteArray format = QImageReader(&bytes).format();
    if (format.isEmpty() || survey.props.PlanRect().IsEmpty())
        return std::nullopt;
    const QString base = EntryBaseName(survey.props.imageFilenameOriginal, "FloorPlan");
    return {{base + '.' + (format == "jpeg" ? "jpg" : format), survey.mapImage}};
}

QString FolderName(const ReportItem& item) {
    if (item.Kind() == ReportItemKind::TitlePage)
        return "Title Page";
    const QString title = item.Value("Title");
    const QString caption = item.Value("Caption");
    if (title.isEmpty() && caption.isEmpty())
        return GetDefaultTitle(item);
    return title.isEmpty() || caption.isEmpty() ? title + caption : title + " (" + caption + ')';
}

} // namespace

KmzWriter::KmzWriter(const CZubDoc& survey, ReportSettings settings, int itemCount)
    : ReportWriter(survey, std::move(settings), itemCount), m_kml(m_xml, survey) {
    m_xml.setAutoFormatting(true);
    m_xml.setAutoFormattingIndent(1);
}

Status KmzWriter::Open() {
    if (!m_survey.gps.IsSet())
        return Status::Failure("A KMZ report needs the survey's GPS location.  Set it and generate the report again.");
    KmlWriteDocumentHeader(m_kml);
    KmlWriteStyles(m_kml, ReportTitle(), m_survey.GetReportProperty("LevelOfDetail"));
    KmlWriteLogoOverlay(m_kml);
    m_floorPlan = PackedFloorPlan(m_survey);
    // The overlay is there also without a plan to pack, so that every report has the same outline; it then shows
    // nothing.
    KmlWriteFloorPlanOverlay(m_kml, m_floorPlan ? m_floorPlan->first : QString());
    return Status::Ok();
}

QString KmzWriter::NextImageName() {
    const QString name = EntryBaseName(m_settings.path, "report") + QString::number(++m_imageNumber) + ".png";
    return m_floorPlan && name.compare(m_floorPlan->first, Qt::CaseInsensitive) == 0 ? NextImageName() : name;
}

void KmzWriter::PreparePage(const ReportItem& item, RptPageOutput& page) {
    page.kml = &m_xml;
    page.imageName = NextImageName();
    m_xml.writeStartElement("Folder");
    m_kml.Add({{"name", KmlCleanText(FolderName(item))},
               {"open", "0"},
               {"description", TextToHtml(item.Value("Description"))}});
}

Status KmzWriter::WritePage(const ReportItem& item, const RptPageOutput& page) {
    if (!page.image.isNull()) {
        m_pageImages.emplace_back(page.imageName, EncodeImage(page.image, "png", m_settings.reduceColors));
        if (m_pageImages.back().second.isEmpty())
            return CouldNotCreate(m_settings.path);
        // A title page is a sheet of paper, not a view of the floor: laid on the ground it would hide the building.
        if (item.Kind() == ReportItemKind::TitlePage)
            KmlWritePagePicture(m_kml, FolderName(item), page.imageName, page.image.size());
        else if (!IsMapPage(item.Kind()))
            KmlWriteImageOverlay(m_kml, page.imageName, page.image.size(), FloorImageSize(m_survey.props));
    }
    if (page.tableRows)
        KmlWriteAPList(m_kml, APListHtml(*page.tableRows, HtmlTarget::Balloon));
    if (page.overview)
        KmlWriteOverview(m_kml, OverviewHtml(*page.overview, HtmlTarget::Balloon));
    if (page.valueCells) {
        const auto folder = m_kml.Enter("Folder", {{"name", "Value Chart"}});
        for (const ValueChartCell& cell : *page.valueCells)
            KmlWriteValueChartCell(m_kml, cell.text, cell.rect);
    }
    m_xml.writeEndElement();
    return Status::Ok();
}

Status KmzWriter::Finish() {
    if (!KmlCloseDocument(m_kml))
        return CouldNotCreate(m_settings.path);
    // Viewers look for the document at the start of the archive.
    std::vector<PackedFile> files = {{"HalvernReport.kml", m_document}};
    std::ranges::copy(m_pageImages, std::back_inserter(files));
    if (m_floorPlan)
        files.push_back(*m_floorPlan);
    std::ranges::copy(KmlIconFiles(), std::back_inserter(files));
    return WriteFileAtomically(m_settings.path, ZipInOrder(files)) ? Status::Ok() : CouldNotCreate(m_settings.path);
}
