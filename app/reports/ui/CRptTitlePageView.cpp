#include "app/reports/ui/CRptTitlePageView.h"

#include "app/heatmap/PictureTools.h"

namespace {

/// The file may have been edited since the survey took its copy, which stays only if the file cannot be read.
ImageResult ReadPictureAgain(CZubDoc& survey, const QString& file) {
    auto earlierCopy = survey.reportImages.extract(CZubDoc::GetImageName(file));
    const ImageResult result = survey.AddFileImage(file);
    survey.reportImages.insert(std::move(earlierCopy));
    return result;
}

} // namespace

void CRptTitlePageView::PrepareItem() {
    m_renderer.emplace(m_host.context, m_item);
    update();
}

void CRptTitlePageView::ReleaseResources() {
    m_renderer.reset();
}

void CRptTitlePageView::PropertyChanged(const QString& name, const QString& previousValue) {
    if (name == "ImageFile") {
        RefreshDefault("Title");
        // The one place where a file is read: the user has just named it.
        const ImageResult result = ReadPictureAgain(Survey(), m_item.Value("ImageFile"));
        if (!previousValue.isEmpty())
            Survey().RemoveFileImageIfUnused(previousValue);
        m_renderer.emplace(m_host.context, m_item, result);
    }
    update();
}

void CRptTitlePageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!m_renderer)
        return;
    const QRect page({}, m_renderer->PageSize(size()));
    FillOutsideRectHatched(painter, rect(), page);
    m_renderer->Drawing(page.size())(painter);
}
