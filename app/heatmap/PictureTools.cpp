#include "app/heatmap/PictureTools.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <random>

QPoint PointTowards(int radius, QPoint center, QPoint other, float* distance) {
    const QPointF offset = QPointF(other) - QPointF(center);
    const double length = std::hypot(offset.x(), offset.y());
    if (distance)
        *distance = float(length);
    const QPointF direction = length > 0 ? offset / length : QPointF(0, -1);
    return (center + direction * radius).toPoint();
}

QRgb GetDominantColor(const QImage& image) {
    if (image.isNull())
        return qRgb(255, 255, 255);

    constexpr int kSampleCount = 50000;
    struct Bin {
        int count = 0;
        QRgb color = 0;
    };
    std::vector<Bin> bins(1 << 15);
    std::mt19937 generator; // The default seed: the same picture must always give the same page.
    for (int sample = 0; sample < kSampleCount; ++sample) {
        const int y = int(generator() % unsigned(image.height()));
        const int x = int(generator() % unsigned(image.width()));
        const QRgb color = image.pixel(x, y);
        Bin& bin = bins[(qBlue(color) >> 3) << 10 | (qGreen(color) >> 3) << 5 | qRed(color) >> 3];
        ++bin.count;
        bin.color = qRgb(qRed(color), qGreen(color), qBlue(color));
    }
    return std::ranges::max_element(bins, {}, &Bin::count)->color;
}

quint32 HashString(const QByteArray& text) {
    quint32 hash = 0;
    for (char c : text)
        hash = hash * 65599 + quint32(qint8(c));
    return hash;
}

void AlphaBlendWithKey(QPainter& painter, const QRectF& target, const QImage& image, int opacity) {
    painter.save();
    painter.setOpacity(std::clamp(opacity, 0, 255) / 255.0);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, image);
    painter.restore();
}

void FillOutsideRectHatched(QPainter& painter, const QRect& outer, const QRect& inner) {
    painter.save();
    painter.setBrushOrigin(0, 0);
    for (const QRect& part : QRegion(outer).subtracted(inner)) {
        painter.fillRect(part, Qt::white);
        painter.fillRect(part, QBrush(QColor(0xD7, 0xD7, 0xD7), Qt::DiagCrossPattern));
    }
    painter.restore();
}
