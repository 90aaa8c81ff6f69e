#include "app/mapview/scene/MapItems.h"

#include "app/document/CMapCoords.h"
#include "app/mapview/model/HalvedImage.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>

#include <numbers>

QPoint SurveyFromScene(QPointF scenePoint) {
    return {TruncateToInt(scenePoint.x()), TruncateToInt(-scenePoint.y())};
}

void IncludePoint(std::optional<QRectF>& bounds, QPointF position) {
    const QRectF old = bounds.value_or(QRectF(position, position));
    bounds = QRectF(QPointF(std::min(old.left(), position.x()), std::min(old.top(), position.y())),
                    QPointF(std::max(old.right(), position.x()), std::max(old.bottom(), position.y())));
}

MapImageItem::MapImageItem(MapLayer layer) {
    setZValue(ZValue(layer));
    setAcceptedMouseButtons(Qt::NoButton);
}

void MapImageItem::SetImage(QImage image, const QRectF& sceneRect) {
    prepareGeometryChange();
    if (image.cacheKey() != Image().cacheKey()) {
        const auto fastFormat = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
        // In place if it can be: a large plan takes a hundred megabytes.
        m_levels = {std::move(image).convertToFormat(fastFormat)};
    }
    m_rect = Image().isNull() ? QRectF() : sceneRect;
    update();
}

const QImage& MapImageItem::LevelFor(double devicePixelsWide) {
    for (size_t level = 0;; ++level) {
        const QSize half = m_levels[level].size() / 2;
        if (half.width() < devicePixelsWide || std::min(half.width(), half.height()) < 2)
            return m_levels[level];
        if (level + 1 == m_levels.size())
            m_levels.push_back(Halved(m_levels[level]));
    }
}

void MapImageItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    if (Image().isNull())
        return;
    const QImage& image = LevelFor(painter->deviceTransform().mapRect(m_rect).width());
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->drawImage(m_rect, image);
}

PinnedItem::PinnedItem(MapLayer layer, QGraphicsItem* parent) : QGraphicsObject(parent) {
    setFlag(ItemIgnoresTransformations);
    setZValue(ZValue(layer));
}

void PinnedItem::SetMoveMode(bool on) {
    if (on == IsInMoveMode())
        return;
    setFlag(ItemIsMovable, on);
    setFlag(ItemSendsGeometryChanges, on);
    update();
}

QVariant PinnedItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSelectedHasChanged) {
        if (!value.toBool())
            SetMoveMode(false);
        emit SelectedChanged(value.toBool());
    } else if (change == ItemPositionHasChanged) {
        emit Moved(value.toPointF());
    }
    return QGraphicsObject::itemChange(change, value);
}

void PinnedItem::DrawSelectionFrame(QPainter& painter) const {
    constexpr double PenWidth = 2;
    painter.setPen(QPen(IsInMoveMode() ? QColor(0, 208, 0) : QColor(Qt::red), PenWidth));
    painter.setBrush(QColor(224, 224, 224));
    painter.drawRect(boundingRect() - QMarginsF(1, 1, 1, 1) * PenWidth / 2);
}

MarkerItem::MarkerItem(MarkerPicture picture, MapLayer layer) : PinnedItem(layer), m_picture(picture) {}

void MarkerItem::SetPicture(MarkerPicture picture) {
    if (std::exchange(m_picture, picture) != picture)
        update();
}

void MarkerItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    // Without a widget the scene is being exported, and the selection is no part of that.
    if (isSelected() && widget)
        DrawSelectionFrame(*painter);
    DrawMarker(*painter, m_picture);
}

APMarkerItem::APMarkerItem(_RAPEntry& entry)
    : MarkerItem(MarkerPicture::UnlinkedAP, MapLayer::APMarkers), m_entry(entry) {
    setFlag(ItemIsSelectable);
    setFlag(ItemIsFocusable);
}

RefAPMarkerItem::RefAPMarkerItem() : MarkerItem(MarkerPicture::ProposedAP, MapLayer::Proposals) {
    SetMoveMode(true);
}

void RefAPMarkerItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
    // Selected markers would be dragged along.
    scene()->clearSelection();
    m_pressedAt = pos();
    MarkerItem::mousePressEvent(event);
}

void RefAPMarkerItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
    MarkerItem::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && pos() != m_pressedAt)
        emit RefAPReleaseEvent();
}

DataPointItem::DataPointItem(_DataEntry& entry, QGraphicsItem* layer)
    : PinnedItem(MapLayer::WiFiPoints, layer), m_entry(entry) {
    setFlags(flags() | ItemIsSelectable | ItemIsFocusable | ItemHasNoContents);
}

void DataPointItem::SetStyle(PointStyle style) {
    if (std::exchange(m_style, style) == style)
        return;
    setZValue(ZValue(style.spectrumOnly ? MapLayer::SpectrumPoints : MapLayer::WiFiPoints));
    update();
}

QRectF DataPointItem::boundingRect() const {
    constexpr double Half = PointSidePixels / 2.0 + 1;
    return {-Half, -Half, 2 * Half, 2 * Half};
}

void DataPointItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) {
    if (!widget)
        return;
    DrawSelectionFrame(*painter);
    const QRectF target = boundingRect() - QMarginsF(1, 1, 1, 1);
    painter->drawImage(target, PointImage(m_style, qRound(painter->deviceTransform().mapRect(target).width())));
}

QVariant DataPointItem::itemChange(GraphicsItemChange change, const QVariant& value) {
    if (change == ItemSelectedHasChanged) {
        // The scene repaints nothing for an item without contents, so the layer has to erase the frame.
        setFlag(ItemHasNoContents, !value.toBool());
        parentItem()->update();
    }
    return PinnedItem::itemChange(change, value);
}

ProposalArrow::ProposalArrow() : PinnedItem(MapLayer::ProposalArrows) {
    setAcceptedMouseButtons(Qt::NoButton);
}

void ProposalArrow::PointAt(QPointF pixels) {
    constexpr double HalfHeadAngle = std::numbers::pi / 10;
    const double halfWidth = MarkerHalfWidth();
    const double length = QLineF({}, pixels).length();
    const double angle = std::atan2(pixels.y(), pixels.x());
    const auto towards = [](double direction, double distance) {
        return QPointF(std::cos(direction), std::sin(direction)) * distance;
    };

    prepareGeometryChange();
    m_shaft = length > 2 * halfWidth ? QLineF({}, towards(angle, length - 2 * halfWidth)) : QLineF();
    m_head.clear();
    if (length > halfWidth) {
        const QPointF tip = towards(angle, length - (halfWidth - 2));
        const double side = std::min(halfWidth, length / 3) / 2 / std::sin(HalfHeadAngle);
        m_head << tip << tip - towards(angle - HalfHeadAngle, side) << tip - towards(angle + HalfHeadAngle, side);
    }
    m_bounds = QRectF(QPointF(), pixels).normalized() + QMarginsF(1, 1, 1, 1) * halfWidth;
}

void ProposalArrow::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QColor outline(64, 64, 64);
    const QColor fill(255, 255, 224);
    if (HasShaft()) {
        painter->setPen(QPen(outline, 6));
        painter->drawLine(m_shaft);
        painter->setPen(QPen(fill, 4));
        painter->drawLine(m_shaft);
    }
    painter->setPen(QPen(outline, 1));
    painter->setBrush(fill);
    painter->drawPolygon(m_head);
}
