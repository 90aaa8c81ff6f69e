#include "app/mapview/scene/CustomQGraphicsScene.h"

#include "app/document/CZubDoc.h"

#include <QPainter>

CustomQGraphicsScene::CustomQGraphicsScene(CZubDoc& survey)
    : m_survey(survey), m_dataPoints(survey), m_markers(survey, *this), m_scaleLine(*this) {
    // Items that keep their size on the screen can't be indexed by position, and nearly all are such.
    setItemIndexMethod(NoIndex);
    addItem(&m_floorPlan);
    addItem(&m_heatmap);
    addItem(&m_dataPoints);
    for (MarkerItem* marker : {&m_position, &m_gpsLocation, &m_spinner}) {
        marker->setAcceptedMouseButtons(Qt::NoButton);
        addItem(marker);
    }

    // Eight turns in twelve seconds, and then it goes even if the scan has not ended, so that it does not stay over the
    // plan for a scan that never answers.
    m_spin.setStartValue(0.0);
    m_spin.setEndValue(8 * 360.0);
    m_spin.setDuration(12000);
    connect(&m_spin, &QAbstractAnimation::finished, this, &CustomQGraphicsScene::StopScanSpinner);
    Clear();
}

CustomQGraphicsScene::~CustomQGraphicsScene() {
    blockSignals(true);
    m_dataPoints.Clear();
}

void CustomQGraphicsScene::Clear() {
    m_position.hide();
    m_gpsLocation.hide();
    StopScanSpinner();
    m_scaleLine.Reset();
    m_dataPoints.Clear();
    m_markers.Clear();
    m_heatmap.SetImage({}, {});
    m_floorPlan.SetImage({}, {});
    setSceneRect(0, 0, 1, 1);
}

void CustomQGraphicsScene::UpdateSceneRect() {
    std::optional<QRectF> bounds = m_dataPoints.Extent();
    m_markers.IncludePositions(bounds);
    if (!FloorPlan().isNull()) {
        IncludePoint(bounds, m_floorPlan.boundingRect().topLeft());
        IncludePoint(bounds, m_floorPlan.boundingRect().bottomRight());
    }
    // An empty rectangle would tell Qt to measure every item by itself.
    setSceneRect(bounds && !bounds->isEmpty() ? *bounds : QRectF(0, 0, 0.0001, 0.0001));
}

void CustomQGraphicsScene::UpdateFloorPlanLayer(QImage plan) {
    const _SurveyProps& props = m_survey.props;
    const QRectF area(SceneFromSurvey(props.upperLeft), QSizeF(plan.size()) * props.scale);
    m_floorPlan.SetImage(std::move(plan), area);
}

void CustomQGraphicsScene::RescaleHelpers(QPointF centre, double ratio) {
    for (MarkerItem* marker : {&m_position, &m_spinner})
        marker->setPos(centre + (marker->pos() - centre) * ratio);
    m_scaleLine.Rescale(centre, ratio);
}

void CustomQGraphicsScene::ShowScanSpinner(QPointF position) {
    m_spinner.setPos(position);
    m_spinner.show();
    m_spin.start();
}

void CustomQGraphicsScene::StopScanSpinner() {
    m_spin.stop();
    m_spinner.hide();
}

void CustomQGraphicsScene::SetAppearance(const MarkerAppearance& appearance) {
    m_appearance = appearance;
    m_dataPoints.SetAppearance(appearance);
    m_markers.SetAppearance(appearance);
    m_scaleLine.SetAppearance(appearance);
}

std::vector<const _DataEntry*> CustomQGraphicsScene::SelectedDataPoints() const {
    std::vector<const _DataEntry*> points;
    for (QGraphicsItem* item : selectedItems()) {
        if (const auto* point = qgraphicsitem_cast<DataPointItem*>(item))
            points.push_back(&point->Entry());
    }
    std::ranges::sort(points, {}, &_DataEntry::index);
    return points;
}

std::vector<const _RAPEntry*> CustomQGraphicsScene::SelectedAPMarkers() const {
    std::vector<const _RAPEntry*> markers;
    for (const _RAPEntry& entry : m_survey.markers) {
        if (const APMarkerItem* item = m_markers.MarkerItemOf(&entry); item && item->isSelected())
            markers.push_back(&entry);
    }
    return markers;
}

void CustomQGraphicsScene::Select(const std::vector<const _DataEntry*>& points) {
    for (const _DataEntry* entry : points) {
        if (entry->index < m_dataPoints.Count())
            m_dataPoints.Item(entry->index)->setSelected(true);
    }
}

void CustomQGraphicsScene::Select(const std::vector<const _RAPEntry*>& markers) {
    for (const _RAPEntry* entry : markers)
        m_markers.MarkerItemOf(entry)->setSelected(true);
}

void CustomQGraphicsScene::SetMoveMode(bool on) {
    for (QGraphicsItem* item : selectedItems())
        static_cast<PinnedItem*>(item)->SetMoveMode(on);
}

void CustomQGraphicsScene::drawBackground(QPainter* painter, const QRectF& rect) {
    constexpr int HatchPeriodPixels = 8;
    const QTransform viewFromScene = painter->worldTransform();
    const QPointF corner = viewFromScene.map(sceneRect().topLeft());
    const QRectF exposed = viewFromScene.mapRect(rect);
    painter->save();
    painter->setWorldTransform({});
    painter->setRenderHint(QPainter::Antialiasing, false);
    painter->fillRect(exposed, Qt::white);
    if (m_survey.IsOpen()) {
        // The hatching scrolls with the map, but stays out from under the plan, which may be transparent.
        const QRect plan = viewFromScene.mapRect(m_floorPlan.boundingRect()).intersected(exposed).toRect();
        painter->setBrushOrigin(QPointF(std::fmod(std::round(corner.x()), HatchPeriodPixels),
                                        std::fmod(std::round(corner.y()), HatchPeriodPixels)));
        for (const QRect& part : QRegion(exposed.toAlignedRect()) - plan)
            painter->fillRect(part, QBrush(QColor(232, 232, 232), Qt::DiagCrossPattern));
    }
    painter->restore();
}
