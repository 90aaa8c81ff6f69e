#include "app/mapview/scene/DataPointLayer.h"

#include "app/document/DataEntryStats.h"

#include <QPainter>
#include <QStyleOptionGraphicsItem>

namespace {

constexpr QRgb SolidTrailColor = qRgb(48, 48, 48);
constexpr int MarkerClassCount = 12;

/// Unlike QRectF::intersects, this holds for a horizontal or vertical line too.
bool MayCross(const QLineF& line, const QRectF& area) {
    return std::max(line.x1(), line.x2()) >= area.left() && std::min(line.x1(), line.x2()) <= area.right() &&
           std::max(line.y1(), line.y2()) >= area.top() && std::min(line.y1(), line.y2()) <= area.bottom();
}

} // namespace

DataPointLayer::DataPointLayer(SurveyData& survey) : m_survey(survey) {
    setZValue(ZValue(MapLayer::Trail));
    setFlag(ItemUsesExtendedStyleOption);
    setAcceptedMouseButtons(Qt::NoButton);
}

void DataPointLayer::Clear() {
    for (; !m_points.empty(); m_points.pop_back())
        delete m_points.back().item;
    Refresh();
}

void DataPointLayer::RedrawDataPoints() {
    Clear();
    UpdateDataPoints({});
}

void DataPointLayer::UpdateDataPoints(const std::vector<_DataEntry*>& changed) {
    for (const _DataEntry* entry : changed) {
        if (entry->index < Count() && Restyle(m_points[entry->index]))
            RepaintAround(entry->index);
    }

    const auto isKnown = [this](const _DataEntry& entry) { return !entry.IsBreak() && entry.index < Count(); };
    bool startsSegment = m_points.empty();
    const auto firstNew = std::find_if(m_survey.entries.rbegin(), m_survey.entries.rend(), isKnown).base();
    for (auto entry = firstNew; entry != m_survey.entries.end(); ++entry) {
        if (entry->IsBreak())
            startsSegment = true;
        else if (entry->placed)
            AddPoint(*entry, std::exchange(startsSegment, false));
    }
}

void DataPointLayer::AddPoint(_DataEntry& entry, bool startsSegment) {
    const int index = Count();
    auto* item = new DataPointItem(entry, this);
    item->setPos(SceneFromSurvey(entry.x, entry.y));
    item->setScale(m_appearance.markerScale);
    m_points.push_back({item->pos(), {}, startsSegment, true, item});
    Restyle(m_points.back());
    Cover(item->pos());
    RepaintAround(index);

    connect(item, &PinnedItem::SelectedChanged, this,
            [this, item](bool selected) { emit DataPointItemSelectedChanged(item->Entry(), selected); });
    connect(item, &PinnedItem::Moved, this, [this, index](QPointF position) {
        m_points[index].position = position;
        m_dragged = true;
        Cover(position);
        update();
    });
}

bool DataPointLayer::Restyle(Point& point) {
    const _DataEntry& entry = point.item->Entry();
    const PointStyle style{MarkerClass(CalcDataEntryStats(entry, m_selectedAPs).result),
                           entry.content == ContentSpectrum};
    point.shown = m_shownContent != 0 && (entry.content == 0 || (entry.content & m_shownContent));
    point.item->setVisible(point.shown);
    point.item->SetStyle(style);
    return std::exchange(point.style, style) != style;
}

void DataPointLayer::Refresh() {
    m_extent.reset();
    for (Point& point : m_points) {
        point.position = SceneFromSurvey(point.item->Entry().x, point.item->Entry().y);
        point.item->setPos(point.position);
        Restyle(point);
        IncludePoint(m_extent, point.position);
    }
    m_dragged = false;
    UpdateBounds();
}

bool DataPointLayer::CommitMoves() {
    if (!std::exchange(m_dragged, false))
        return false;
    for (const Point& point : m_points) {
        const QPoint position = SurveyFromScene(point.position);
        point.item->Entry().x = position.x();
        point.item->Entry().y = position.y();
    }
    return true;
}

void DataPointLayer::SetSelectedAPs(APFilter selected) {
    if (std::exchange(m_selectedAPs, selected) != selected)
        Refresh();
}

void DataPointLayer::SetShownContent(int content) {
    m_shownContent = content;
    Refresh();
}

void DataPointLayer::SetSolidTrail(bool solid) {
    m_solidTrail = solid;
    update();
}

void DataPointLayer::SetAppearance(const MarkerAppearance& appearance) {
    if (std::exchange(m_appearance, appearance).markerScale != appearance.markerScale) {
        for (const Point& point : m_points)
            point.item->setScale(appearance.markerScale);
    }
    UpdateBounds();
}

QMarginsF DataPointLayer::Margin() const {
    return QMarginsF(1, 1, 1, 1) * (PointSidePixels * m_appearance.markerScale / 2 + 3) * m_appearance.mmPerScreenPixel;
}

void DataPointLayer::Cover(QPointF position) {
    IncludePoint(m_extent, position);
    if (!m_bounds.contains(QRectF(position, position) + Margin()))
        UpdateBounds();
}

void DataPointLayer::UpdateBounds() {
    // New bounds repaint everything, so they take in the whole plan from the start.
    std::optional<QRectF> bounds = m_extent;
    const MapRect plan = m_survey.props.PlanRect();
    IncludePoint(bounds, SceneFromSurvey(plan.left, plan.top));
    IncludePoint(bounds, SceneFromSurvey(plan.right, plan.bottom));
    prepareGeometryChange();
    m_bounds = *bounds + Margin();
    update();
}

/// Covers the point and the trail up to its shown neighbours.
void DataPointLayer::RepaintAround(int index) {
    std::optional<QRectF> area;
    IncludePoint(area, m_points[index].position);
    for (int before = index; before > 0 && !m_points[before].startsSegment; --before) {
        IncludePoint(area, m_points[before - 1].position);
        if (m_points[before - 1].shown)
            break;
    }
    for (int after = index + 1; after < Count() && !m_points[after].startsSegment; ++after) {
        IncludePoint(area, m_points[after].position);
        if (m_points[after].shown)
            break;
    }
    update(*area + Margin());
}

template <typename Visit>
void DataPointLayer::VisitTrail(Visit visit) const {
    const Point* from = nullptr;
    for (const Point& point : m_points) {
        if (point.startsSegment)
            from = nullptr;
        if (!point.shown)
            continue;
        if (from)
            visit(TrailPiece{{from->position, point.position}, from->style});
        from = &point;
    }
}

std::vector<DataPointLayer::TrailPiece> DataPointLayer::Trail() const {
    std::vector<TrailPiece> pieces;
    VisitTrail([&pieces](const TrailPiece& piece) { pieces.push_back(piece); });
    return pieces;
}

void DataPointLayer::PaintTrail(QPainter& painter, const QTransform& deviceFromScene, const QRectF& exposed,
                                bool spectrum) const {
    std::array<QVector<QLineF>, MarkerClassCount> linesByClass;
    VisitTrail([&](const TrailPiece& piece) {
        if (piece.style.spectrumOnly == spectrum && !piece.line.isNull() && MayCross(piece.line, exposed))
            linesByClass[std::abs(piece.style.markerClass)] << deviceFromScene.map(piece.line);
    });
    for (int markerClass = 0; markerClass < MarkerClassCount; ++markerClass) {
        const QColor color = m_solidTrail ? QColor(SolidTrailColor) : TrailColor(markerClass);
        painter.setPen(QPen(color, m_appearance.lineWidthPixels, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter.drawLines(linesByClass[markerClass]);
    }
}

void DataPointLayer::PaintPoints(QPainter& painter, const QTransform& deviceFromScene, const QRectF& exposed,
                                 bool spectrum) const {
    // Pictures of the final size at whole device pixels are copied rather than resampled.
    const double ratio = painter.device()->devicePixelRatioF();
    const int side = std::max(1, qRound(PointSidePixels * m_appearance.markerScale * ratio));
    painter.save();
    painter.scale(1 / ratio, 1 / ratio);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    for (const Point& point : m_points) {
        if (!point.shown || point.style.spectrumOnly != spectrum || !exposed.contains(point.position))
            continue;
        const QPointF corner = deviceFromScene.map(point.position) * ratio - QPointF(side, side) / 2;
        painter.drawImage(corner.toPoint(), PointImage(point.style, side));
    }
    painter.restore();
}

void DataPointLayer::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget*) {
    const QTransform deviceFromScene = painter->worldTransform();
    const QRectF exposed = option->exposedRect + Margin();
    painter->setWorldTransform({});
    for (const bool spectrum : {true, false}) {
        PaintTrail(*painter, deviceFromScene, exposed, spectrum);
        PaintPoints(*painter, deviceFromScene, exposed, spectrum);
    }
    painter->setWorldTransform(deviceFromScene);
}
