#include "app/heatmap/ui/LegendHandle.h"

#include "app/heatmap/LegendColors.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>

namespace {

// The shades of a raised button, as settings hold colours.
constexpr ColorRef kHighlight = 0xFFFFFF;
constexpr ColorRef kLight = 0xE2EFF1;
constexpr ColorRef kShadow = 0x99A8AC;
constexpr ColorRef kDarkShadow = 0x646F71;
constexpr ColorRef kFace = 0xD8E9EC;

/// A raised pointer, lit from the top left, with its tip in the middle of the bottom row. It is drawn pixel by pixel,
/// as a marker on the legend's strip is only some fifteen pixels wide.
void PaintRaisedPointer(QPainter& painter, const QRect& rect, bool focused) {
    const int left = rect.left();
    const int top = rect.top();
    const int right = rect.right();
    const int slant = rect.width() / 2;
    const int bodyBottom = rect.bottom() - slant;
    const QPoint tip(left + slant, rect.bottom());
    const auto line = [&](ColorRef color, QPoint from, QPoint to) {
        painter.setPen(QColor(ToQRgb(color)));
        painter.drawLine(from, to);
    };

    line(kHighlight, {left, top}, {right, top});
    line(kHighlight, {left, top}, {left, bodyBottom});
    line(kLight, {left + 1, top + 1}, {right - 1, top + 1});
    line(kLight, {left + 1, top + 1}, {left + 1, bodyBottom});
    line(kDarkShadow, {right, top}, {right, bodyBottom});
    line(kShadow, {right - 1, top + 1}, {right - 1, bodyBottom});
    painter.fillRect(QRect(QPoint(left + 2, top + 2), QPoint(right - 2, bodyBottom)), QColor(ToQRgb(kFace)));

    line(kHighlight, {left, bodyBottom}, tip);
    line(kLight, {left + 1, bodyBottom}, tip - QPoint(0, 1));
    line(kDarkShadow, tip, {right, bodyBottom});
    line(kShadow, tip - QPoint(0, 1), {right - 1, bodyBottom});
    painter.setBrush(QColor(ToQRgb(kFace)));
    painter.setPen(QColor(ToQRgb(kFace)));
    painter.drawPolygon(QPolygon(QVector<QPoint>{{left + 3, bodyBottom}, {right - 3, bodyBottom}, tip - QPoint(0, 3)}));

    if (focused) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QColor(ToQRgb(kDarkShadow)));
        painter.drawPolygon(QPolygon(QVector<QPoint>{{left + 1, top + 1},
                                                     {right - 2, top + 1},
                                                     {right - 2, bodyBottom},
                                                     tip - QPoint(0, 3),
                                                     {left + 1, bodyBottom}}));
    }
}

/// The value, reading upwards, centred across the pointer and starting a tenth of its height below its top.
void PaintPointerValue(QPainter& painter, const QRect& rect, int value) {
    const QString text = QString::number(value);
    const QFontMetrics metrics = painter.fontMetrics();
    const QSize textSize(metrics.horizontalAdvance(text), metrics.height());
    painter.setPen(Qt::black);
    painter.translate(rect.left() + rect.width() / 2 - textSize.height() / 2,
                      rect.top() + rect.height() / 10 + textSize.width());
    painter.rotate(-90);
    painter.drawText(QRect(QPoint(0, 0), textSize), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

QPainterPath Outline(LegendHandle::Shape shape, const QRectF& box) {
    using enum LegendHandle::Shape;
    const QPointF middle = box.center();
    QPainterPath path;
    if (shape == Bar) {
        path.addRoundedRect(box, 3, 3);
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
    if (shape == Shape::Pointer) {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        PaintRaisedPointer(painter, rect, highlighted);
        PaintPointerValue(painter, rect, value);
        painter.restore();
        return;
    }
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
    painter.translate(box.center());
    painter.rotate(-90);
    painter.drawText(QRectF(), Qt::AlignCenter | Qt::TextDontClip, QString::number(value));
    painter.restore();
}
