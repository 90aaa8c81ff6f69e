#include "app/reports/output/MapPage.h"

#include "app/document/CZubDoc.h"
#include "app/heatmap/GridLayout.h"
#include "app/heatmap/PictureTools.h"

namespace {

QSizeF SizeMm(const MapRect& area) {
    return {static_cast<double>(area.right) - area.left, static_cast<double>(area.top) - area.bottom};
}

/// Where `area` lies on a picture of `size` that shows `shown`.
QRectF RectOnPicture(const MapRect& area, const MapRect& shown, QSizeF size) {
    if (shown.IsEmpty())
        return {};
    const double xScale = size.width() / SizeMm(shown).width();
    const double yScale = size.height() / SizeMm(shown).height();
    return {(static_cast<double>(area.left) - shown.left) * xScale,
            (static_cast<double>(shown.top) - area.top) * yScale, SizeMm(area).width() * xScale,
            SizeMm(area).height() * yScale};
}

QColor HatchColor(QRgb background) {
    const bool dark = std::max({qRed(background), qGreen(background), qBlue(background)}) < 127;
    const auto shade = [dark](int component) { return dark ? component + 25 : std::max(component - 15, 0); };
    return {shade(qRed(background)), shade(qGreen(background)), shade(qBlue(background))};
}

} // namespace

PageBitmap BuildPageBitmap(const CZubDoc& survey) {
    PageBitmap bitmap{{}, CalcSurveyExtent(survey)};
    const QImage plan = QImage::fromData(survey.mapImage);
    const MapRect planRect = survey.props.PlanRect();
    if (plan.isNull() || planRect.IsEmpty())
        return bitmap;

    // A stray point kilometres away lowers the resolution rather than asking for gigabytes.
    QSizeF size = SizeMm(bitmap.extent) * plan.width() / SizeMm(planRect).width();
    const double longestSide = std::max({plan.width(), plan.height(), 5000}) * 1.25;
    if (bitmap.extent == planRect)
        size = plan.size();
    else if (std::max(size.width(), size.height()) > longestSide)
        size.scale(longestSide, longestSide, Qt::KeepAspectRatio);
    bitmap.image = QImage(size.toSize().expandedTo({1, 1}), QImage::Format_RGB32);
    if (bitmap.image.isNull())
        return bitmap;

    QPainter painter(&bitmap.image);
    if (bitmap.extent != planRect) {
        const QRgb background = GetDominantColor(plan);
        painter.fillRect(bitmap.image.rect(), QColor(background));
        painter.fillRect(bitmap.image.rect(), QBrush(HatchColor(background), Qt::DiagCrossPattern));
    }
    const QRect target = RectOnPicture(planRect, bitmap.extent, bitmap.image.size()).toRect();
    painter.fillRect(target, Qt::white);
    painter.drawImage(target.topLeft(), plan.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    painter.end();
    return bitmap;
}

MapPage::MapPage(PageBitmap bitmap, std::optional<MapRect> viewport)
    : m_bitmap(std::move(bitmap)), m_viewport(viewport) {
    FitPage(NativeSize().toSize());
}

void MapPage::SetViewport(std::optional<MapRect> viewport) {
    m_viewport = viewport;
    m_scaledPlan = {};
    FitPage(m_room);
}

void MapPage::FitPage(QSize room) {
    m_room = room.expandedTo({1, 1});
    const MapRect shown = ShownArea();
    QSizeF shape = shown.IsEmpty() ? QSizeF(4, 3) : SizeMm(shown);
    shape.scale(m_room, Qt::KeepAspectRatio);
    m_size = shape.toSize().expandedTo({1, 1});
    const double mmPerPixel = shown.IsEmpty() ? 1 : SizeMm(shown).width() / m_size.width();
    m_coords.SetView(static_cast<float>(mmPerPixel), 100, TruncateToInt(-static_cast<double>(shown.left)), shown.top);
}

QRectF MapPage::PageRect(const MapRect& area) const {
    return RectOnPicture(area, ShownArea(), m_size);
}

QRectF MapPage::SourceRect() const {
    return RectOnPicture(ShownArea(), Extent(), Bitmap().size());
}

QSizeF MapPage::NativeSize() const {
    return SourceRect().size();
}

int MapPage::ZoomPercent() const {
    return NativeSize().isEmpty() ? 0 : TruncateToInt(m_size.width() * 100 / NativeSize().width());
}

void MapPage::DrawPlan(QPainter& painter) const {
    const QRect page({}, m_size);
    if (Bitmap().isNull()) {
        painter.fillRect(page, Qt::white);
        return;
    }
    const QSize devicePixels = painter.deviceTransform().mapRect(page).size();
    if (m_scaledPlan.size() != devicePixels) {
        // The painter only interpolates, which loses thin walls when it shrinks; so shrink by averaging first.
        const QRect whole = SourceRect().toAlignedRect() & Bitmap().rect();
        const double scale = std::min(devicePixels.width() / SourceRect().width(), 1.0);
        const QImage part =
            (whole == Bitmap().rect() ? Bitmap() : Bitmap().copy(whole))
                .scaled((whole.size() * scale).expandedTo({1, 1}), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QTransform partFromBitmap =
            QTransform::fromTranslate(-whole.left(), -whole.top()) *
            QTransform::fromScale(qreal(part.width()) / whole.width(), qreal(part.height()) / whole.height());
        m_scaledPlan = QImage(devicePixels, QImage::Format_RGB32);
        m_scaledPlan.fill(Qt::white);
        QPainter scaler(&m_scaledPlan);
        scaler.setRenderHint(QPainter::SmoothPixmapTransform);
        scaler.drawImage(m_scaledPlan.rect(), part, partFromBitmap.mapRect(SourceRect()));
    }
    painter.drawImage(page, m_scaledPlan);
}
