#pragma once

#include "app/mapview/scene/MapItems.h"

/// The two draggable markers of Set Scale and the line between them.
class SetScaleLine : public QObject {
    Q_OBJECT

public:
    explicit SetScaleLine(QGraphicsScene& scene);

    /// The markers come back where they were last, unless that is off the scene; then they go into `visible`.
    void Show(const QRectF& visible);
    void SetVisible(bool visible);
    void Hide() { SetVisible(false); }
    bool IsShown() const { return m_line.isVisible(); }
    /// Hides the line and forgets where it was.
    void Reset();
    void Rescale(QPointF centre, double ratio);
    void SetAppearance(const MarkerAppearance& appearance);

    /// In scene coordinates.
    QLineF Line() const { return {m_first.pos(), m_second.pos()}; }

signals:
    void SetScaleItemMoved();

private:
    void Place(const QLineF& line);

    MarkerItem m_first{MarkerPicture::ScaleEnd, MapLayer::ScaleEnds};
    MarkerItem m_second{MarkerPicture::ScaleEnd, MapLayer::ScaleEnds};
    QGraphicsLineItem m_line;
    bool m_placed = false;
};
