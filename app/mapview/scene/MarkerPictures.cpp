#include "app/mapview/scene/MarkerPictures.h"

#include "app/document/DataEntryStats.h"

#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <map>

namespace {

/// In the order of MarkerPicture.
constexpr std::array PictureNames = {
    "HQAPLoc",   "HQAPMarker",        "HQAPMarkerMoveable", "HQAPMarkerMov", "HQAPMarkerSelected", "SetScaleMarker",
    "PosMarker", "GPSLocationMarker", "ScanSpinner",        "Compass",       "CursorAddPoint"};

QSvgRenderer& Renderer(MarkerPicture picture) {
    static std::array<QSvgRenderer, PictureNames.size()> renderers;
    const auto index = static_cast<size_t>(picture);
    if (!renderers[index].isValid())
        renderers[index].load(QStringLiteral(":/images/%1.svg").arg(PictureNames[index]));
    return renderers[index];
}

/// Wi-Fi points are discs, hollow when derived; spectrum points are diamonds.
QImage DrawPoint(PointStyle style, int sidePixels) {
    QImage image(sidePixels, sidePixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(sidePixels / 2.0, sidePixels / 2.0);
    painter.scale(double(sidePixels) / PointSidePixels, double(sidePixels) / PointSidePixels);
    painter.setPen(QPen(QColor(32, 32, 32), 0.9));
    painter.setBrush(TrailColor(style.markerClass));
    if (style.spectrumOnly) {
        painter.rotate(45);
        painter.drawRect(QRectF(-3.7, -3.7, 7.4, 7.4));
        return image;
    }
    painter.drawEllipse(QPointF(), 4.5, 4.5);
    if (style.markerClass < 0) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QPointF(), 2.0, 2.0);
    }
    return image;
}

} // namespace

QRectF MarkerRect(MarkerPicture picture) {
    const QSizeF size = Renderer(picture).defaultSize();
    return {QPointF(-size.width() / 2, -size.height() / 2), size};
}

void DrawMarker(QPainter& painter, MarkerPicture picture) {
    Renderer(picture).render(&painter, MarkerRect(picture));
}

int MarkerHalfWidth() {
    return qRound(MarkerRect(MarkerPicture::LinkedAP).width() / 2);
}

double MarkerScale(int markerSize) {
    constexpr std::array scales = {0.5, 0.7, 1.0, 1.5};
    return scales[std::clamp<int>(markerSize, 0, scales.size() - 1)];
}

QCursor AddPointCursor(double devicePixelRatio) {
    QSvgRenderer& renderer = Renderer(MarkerPicture::AddPointCursor);
    QPixmap pixmap(renderer.defaultSize() * devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter);
    painter.end();
    pixmap.setDevicePixelRatio(devicePixelRatio);
    return QCursor(pixmap, 1, 1);
}

const QImage& PointImage(PointStyle style, int sidePixels) {
    static std::map<std::tuple<int, int, bool>, QImage> images;
    QImage& image = images[{sidePixels, style.markerClass, style.spectrumOnly}];
    if (image.isNull())
        image = DrawPoint(style, sidePixels);
    return image;
}
