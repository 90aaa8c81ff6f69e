#include "app/reports/ui/CRptTitlePageView.h"

#include "app/heatmap/PictureTools.h"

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
        const ImageResult result = Survey().AddFileImage(m_item.Value("ImageFile"));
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
