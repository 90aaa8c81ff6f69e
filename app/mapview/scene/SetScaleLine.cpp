#include "app/mapview/scene/SetScaleLine.h"

#include <QGraphicsScene>

SetScaleLine::SetScaleLine(QGraphicsScene& scene) {
    m_line.setZValue(ZValue(MapLayer::ScaleLine));
    m_line.setAcceptedMouseButtons(Qt::NoButton);
    scene.addItem(&m_line);
    for (MarkerItem* end : {&m_first, &m_second}) {
        end->SetMoveMode(true);
        scene.addItem(end);
        connect(end, &PinnedItem::Moved, this, [this] {
            m_line.setLine(Line());
            emit SetScaleItemMoved();
        });
    }
    Hide();
}

void SetScaleLine::Show(const QRectF& visible) {
    const QRectF sceneRect = m_line.scene()->sceneRect();
    if (!m_placed || !sceneRect.contains(m_first.pos()) || !sceneRect.contains(m_second.pos())) {
        const auto across = [&visible](double share) {
            return QPointF(visible.left() + visible.width() * share, visible.center().y());
        };
        Place({across(0.33), across(0.67)});
    }
    m_placed = true;
    SetVisible(true);
}

void SetScaleLine::Reset() {
    m_placed = false;
    Hide();
}

void SetScaleLine::Rescale(QPointF centre, double ratio) {
    Place({centre + (m_first.pos() - centre) * ratio, centre + (m_second.pos() - centre) * ratio});
}

void SetScaleLine::Place(const QLineF& line) {
    const QSignalBlocker quiet(this);
    m_first.setPos(line.p1());
    m_second.setPos(line.p2());
}

void SetScaleLine::SetVisible(bool visible) {
    m_first.setVisible(visible);
    m_second.setVisible(visible);
    m_line.setVisible(visible);
}

void SetScaleLine::SetAppearance(const MarkerAppearance& appearance) {
    m_first.setScale(appearance.markerScale);
    m_second.setScale(appearance.markerScale);
    m_line.setPen(QPen(Qt::red, appearance.lineWidthPixels * appearance.mmPerScreenPixel));
}
