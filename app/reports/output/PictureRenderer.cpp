#include "app/reports/output/PictureRenderer.h"

#include "app/reports/output/ReportFont.h"
#include "app/reports/output/TitlePageLayout.h"
#include "app/shell/base/Text.h"

namespace {

constexpr QSizeF LetterInches(8.5, 11);

QImage Placeholder(const QString& text) {
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame(5, 5, 390, 390);
    painter.setPen(QPen(Qt::red, 10, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.drawRect(frame);
    painter.drawLine(frame.topLeft(), frame.bottomRight());
    painter.drawLine(frame.topRight(), frame.bottomLeft());
    painter.setPen(Qt::black);
    painter.setFont(ReportFont(36));
    painter.drawText(frame, Qt::AlignCenter, text);
    painter.end();
    return image;
}

QString DateText(const QString& choice, const _SurveyProps& props) {
    const bool withTime = choice.endsWith(" + Time");
    if (choice.startsWith("Current Date"))
        return FormatLocaleDateTime("current", withTime ? "current" : "", true);
    if (choice.startsWith("Survey Date") && !props.date.isEmpty())
        return FormatLocaleDateTime(props.date, withTime ? props.time : "", true);
    return {};
}

} // namespace

PictureRenderer::PictureRenderer(RenderContext& context, const ReportItem& item, ImageResult problem)
    : ItemRenderer(context, item) {
    const QString file = item.Value("ImageFile");
    if (file.isEmpty())
        return;
    m_picture = Survey().GetFileImage(file);
    m_isPlaceholder = m_picture.isNull();
    if (m_isPlaceholder) {
        const bool damaged =
            problem == ImageResult::NotDecodable || Survey().reportImages.contains(CZubDoc::GetImageName(file));
        m_picture = Placeholder(damaged ? "Invalid Image" : "File Not Found");
    }
}

QSize PictureRenderer::PageSize(QSize room) const {
    QSizeF size = m_item.Kind() == ReportItemKind::TitlePage ? LetterInches
                  : m_picture.isNull()                       ? QSizeF(4, 3)
                                                             : m_picture.size();
    const bool keepsOwnSize = m_item.Kind() == ReportItemKind::Image && !m_picture.isNull() &&
                              m_item.Value("Maximize") == "No" && m_picture.size().boundedTo(room) == m_picture.size();
    if (!keepsOwnSize)
        size.scale(room, Qt::KeepAspectRatio);
    return size.toSize().expandedTo({1, 1});
}

std::function<void(QPainter&)> PictureRenderer::Drawing(QSize page) const {
    if (m_item.Kind() == ReportItemKind::Image)
        return [picture = m_picture, page](QPainter& painter) { DrawPicture(painter, QRect({}, page), picture); };
    const TitlePageContent content{m_picture,
                                   m_item.Number("ImageWidth"),
                                   m_item.Value("Layout"),
                                   m_item.Value("ReportTitle"),
                                   m_item.Value("ReportSubtitle"),
                                   DateText(m_item.Value("IncludeDate"), Survey().props)};
    return [content, page](QPainter& painter) { DrawTitlePage(painter, content, page); };
}

Status PictureRenderer::GenerateOutput(RptPageOutput& page) {
    if (m_isPlaceholder &&
        !m_context.confirm(
            QString("The image \"%1\" of the report item \"%2\" is missing or cannot be read.  Choose it "
                    "again under Image File.\n\nGenerate the report with a placeholder instead?")
                .arg(m_item.Value("ImageFile"), m_item.Name())))
        return Status::Failure({});

    const bool isTitlePage = m_item.Kind() == ReportItemKind::TitlePage;
    QSize size;
    if (isTitlePage) {
        const int width = page.imageSize * 80 / 100;
        size = {width, qRound(width * LetterInches.height() / LetterInches.width())};
    } else if (const QSize plan = FloorImageSize(Survey().props); page.format == ReportFormat::Kmz && !plan.isEmpty()) {
        size = PageSize(plan);
    } else {
        size = PageSize({page.imageSize, page.imageSize});
    }

    page.image = QImage(size, QImage::Format_RGB32);
    if (page.image.isNull())
        return Status::Failure(QString("The image of the report item \"%1\" is too big.").arg(m_item.Name()));
    page.image.fill(Qt::white);
    QPainter painter(&page.image);
    Drawing(size)(painter);
    if (isTitlePage)
        page.drawing = Drawing(size);
    return Status::Ok();
}

QSize FloorImageSize(const _SurveyProps& props) {
    return {TruncateToInt(props.width / props.scale), TruncateToInt(props.height / props.scale)};
}
