#include "app/reports/output/MapRenderer.h"

#include "app/reports/model/Viewport.h"

MapRenderer::MapRenderer(RenderContext& context, const ReportItem& item)
    : ItemRenderer(context, item), m_page(context.Bitmap(), ReadViewport(item, context.Bitmap().extent)) {}

Status MapRenderer::GenerateOutput(RptPageOutput& page) {
    m_page.FitPage({page.imageSize, page.imageSize});
    Recalculate();
    page.image = PaintImage([this](QPainter& painter) { RenderPage(painter); });
    return Status::Ok();
}

QImage MapRenderer::PaintImage(const std::function<void(QPainter&)>& paint) const {
    QImage image(m_page.Size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}
