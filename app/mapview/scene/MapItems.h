#pragma once

#include "app/document/CRAP.h"
#include "app/mapview/scene/MarkerPictures.h"

#include <QGraphicsObject>
#include <QImage>

#include <optional>
#include <vector>

/// The stacking order of the survey map, as z values.
enum class MapLayer {
    FloorPlan = 1,
    Heatmap,
    APLocations,
    APMarkers,
    Proposals,
    ProposalArrows,
    Trail = 8,
    SpectrumPoints,
    WiFiPoints = 11,
    ScanSpinner,
    PositionMarker,
    GPSMarker,
    ScaleLine,
    ScaleEnds
};

inline qreal ZValue(MapLayer layer) {
    return static_cast<int>(layer);
}

/// The scene is in survey millimetres with y negated, because survey y grows upward.
inline QPointF SceneFromSurvey(int xMm, int yMm) {
    return {double(xMm), -double(yMm)};
}
inline QPointF SceneFromSurvey(QPoint positionMm) {
    return SceneFromSurvey(positionMm.x(), positionMm.y());
}
/// Truncates toward zero.
QPoint SurveyFromScene(QPointF scenePoint);

/// Grows a rectangle, which may be unset or a single point, to hold a position.
void IncludePoint(std::optional<QRectF>& bounds, QPointF position);

/// The sizes of what is drawn in screen pixels rather than millimetres.
struct MarkerAppearance {
    double mmPerScreenPixel = 1;
    double markerScale = 1;
    double lineWidthPixels = 2;
};

/// An image stretched over a rectangle of the scene: the floor plan or the heat map.
class MapImageItem : public QGraphicsItem {
public:
    explicit MapImageItem(MapLayer layer);

    void SetImage(QImage image, const QRectF& sceneRect);
    const QImage& Image() const { return m_levels.front(); }

    QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    const QImage& LevelFor(double devicePixelsWide);

    /// The image, then each time half the size. Sampling a much larger image would make thin walls vanish.
    std::vector<QImage> m_levels{1};
    QRectF m_rect;
};

/// An item that keeps its size on the screen and is centred on its position.
class PinnedItem : public QGraphicsObject {
    Q_OBJECT

public:
    /// In Move mode a selected item can be dragged; deselecting it ends the mode.
    void SetMoveMode(bool on);
    bool IsInMoveMode() const { return flags().testFlag(ItemIsMovable); }

signals:
    void SelectedChanged(bool bSelected);
    /// Sent while the item is movable.
    void Moved(QPointF p);

protected:
    explicit PinnedItem(MapLayer layer, QGraphicsItem* parent = nullptr);

    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void DrawSelectionFrame(QPainter& painter) const;
};

/// One of the marker pictures on the map.
class MarkerItem : public PinnedItem {
public:
    MarkerItem(MarkerPicture picture, MapLayer layer);

    MarkerPicture Picture() const { return m_picture; }
    void SetPicture(MarkerPicture picture);

    QRectF boundingRect() const override { return MarkerRect(m_picture); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    MarkerPicture m_picture;
};

/// Where an access point is mounted.
class APMarkerItem : public MarkerItem {
public:
    enum { Type = UserType + 1 };

    explicit APMarkerItem(_RAPEntry& entry);

    _RAPEntry& Entry() const { return m_entry; }
    int type() const override { return Type; }

private:
    _RAPEntry& m_entry;
};

/// Where an access point is proposed to be moved.
class RefAPMarkerItem : public MarkerItem {
    Q_OBJECT

public:
    RefAPMarkerItem();

signals:
    /// The left button was released after a drag.
    void RefAPReleaseEvent();

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

private:
    QPointF m_pressedAt;
};

/// The handle by which a data point is selected and moved. It draws only while selected; otherwise the
/// DataPointLayer draws the point, thousands at a time.
class DataPointItem : public PinnedItem {
public:
    enum { Type = UserType + 2 };

    DataPointItem(_DataEntry& entry, QGraphicsItem* layer);

    _DataEntry& Entry() const { return m_entry; }
    PointStyle Style() const { return m_style; }
    void SetStyle(PointStyle style);

    int type() const override { return Type; }
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;

private:
    _DataEntry& m_entry;
    PointStyle m_style;
};

/// The arrow from an AP marker, at the item's position, to the proposed position of its access point.
class ProposalArrow : public PinnedItem {
public:
    ProposalArrow();

    /// `pixels` leads to the proposal, in the item's own units.
    void PointAt(QPointF pixels);
    /// Both shrink away as the proposal nears its marker.
    bool HasShaft() const { return !m_shaft.isNull(); }
    bool HasHead() const { return !m_head.isEmpty(); }

    QRectF boundingRect() const override { return m_bounds; }
    QPainterPath shape() const override { return {}; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    QLineF m_shaft;
    QPolygonF m_head;
    QRectF m_bounds;
};
