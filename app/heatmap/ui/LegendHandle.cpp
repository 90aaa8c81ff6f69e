#include "app/heatmap/ui/LegendHandle.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

QPainterPath Outline(LegendHandle::Shape shape, const QRectF& box) {
    using enum LegendHandle::Shape;
    const QPointF middle = box.center();
    const double half = box.width() / 2;
    QPainterPath path;
    if (shape == Bar) {
        path.addRoundedRect(box, 3, 3);
    } else if (shape == Pointer) {
        path.addPolygon(QVector<QPointF>{box.topLeft(),
                                         box.topRight(),
                                         {box.right(), box.bottom() - half},
                                         {middle.x(), box.bottom()},
                                         {box.left(), box.bottom() - half}});
    } else if (shape != NumberOnly) {
        const double tip = shape == ArrowLeft ? box.left() : box.right();
        const double back = shape == ArrowLeft ? box.right() : box.left();
        path.addPolygon(QVector<QPointF>{{back, box.top()},
                                         {middle.x(), box.top()},
                                         {tip, middle.y()},
                                         {middle.x(), box.bottom()},
                                         {back, box.bottom()}});
    }
    path.closeSubpath();
    return path;
}

} // namespace

void LegendHandle::Paint(QPainter& painter, const QRect& rect, const QPalette& palette) const {
    const QRectF box = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient face(box.topLeft(), box.topRight());
    face.setColorAt(0, Qt::white);
    face.setColorAt(1, QColor(0xE2, 0xE4, 0xE8));

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(highlighted ? QPen(palette.color(QPalette::Highlight), 1.6) : QPen(QColor(0x50, 0x56, 0x5C), 1));
    painter.setBrush(face);
    painter.drawPath(Outline(shape, box));

    QFont font = painter.font();
    font.setPixelSize(qBound(8, std::min(rect.width(), rect.height()) - 4, 12));
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.translate(box.center() - QPointF(0, shape == Shape::Pointer ? box.width() / 6 : 0));
    painter.rotate(-90);
    painter.drawText(QRectF(), Qt::AlignCenter | Qt::TextDontClip, QString::number(value));
    painter.restore();
}
