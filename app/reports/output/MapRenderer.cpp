#include "app/reports/output/MapRenderer.h"

#include "app/reports/model/Viewport.h"

#include <algorithm>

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
    // A page picture is printed some seven inches across whatever its resolution, so texts given in points, such as
    // the labels, keep their printed size rather than their size in pixels.
    constexpr double kPrintedInches = 7;
    constexpr double kMetresPerInch = 0.0254;
    constexpr int kScreenDpi = 96;
    const double dpi = std::max<double>(kScreenDpi, std::max(image.width(), image.height()) / kPrintedInches);
    image.setDotsPerMeterX(qRound(dpi / kMetresPerInch));
    image.setDotsPerMeterY(qRound(dpi / kMetresPerInch));
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}
