#include "app/mapview/CMapView.h"

#include "app/mapview/CMsgArea.h"
#include "app/mapview/QDRuler.h"
#include "app/shell/widgets/CMyStatusBar.h"

#include <QGestureEvent>

namespace {

/// A press and a release that are closer than this are a click.
constexpr double ClickPixels = 3;
/// Multi-select is meant for fingers, which wander more.
constexpr double TapPixels = 7;

QPoint RoundedSurveyPoint(QPointF scenePoint) {
    return SurveyFromScene({std::round(scenePoint.x()), std::round(scenePoint.y())});
}

} // namespace

double CMapView::DistanceFromPress(QPoint pos) const {
    return m_pressPos ? QLineF(*m_pressPos, pos).length() : std::numeric_limits<double>::infinity();
}

void CMapView::mousePressEvent(QMouseEvent* event) {
    m_pressPos = event->pos();
    if (event->button() == Qt::LeftButton && (m_multiSelect || event->modifiers().testFlag(Qt::ShiftModifier)))
        setDragMode(RubberBandDrag);
    if (m_multiSelect)
        event->setModifiers(Qt::ControlModifier);
    QGraphicsView::mousePressEvent(event);
}

void CMapView::mouseMoveEvent(QMouseEvent* event) {
    m_horizontalRuler->setCursorPos(event->pos());
    m_verticalRuler->setCursorPos(event->pos());
    QGraphicsView::mouseMoveEvent(event);
    if (HasMap())
        ShowPointerReadouts(event->pos());
}

void CMapView::ShowPointerReadouts(QPoint pos) {
    const QPoint positionMm = RoundedSurveyPoint(mapToScene(pos));
    m_shell.statusBar.SetCoordinates(positionMm);
    const HeatmapImage& heatmap = m_analysis.Heatmap();
    const BandRange range = heatmap.IsNull() ? BandRange() : heatmap.RangeAt(positionMm.x(), positionMm.y());
    m_shell.statusBar.SetSignal(range.low, range.high);
    if (m_survey.gps.IsSet()) {
        const GeoPoint geo = m_survey.gps.GeoFromMap(positionMm.x(), positionMm.y());
        m_shell.statusBar.SetGPSPosition(geo.longitude, geo.latitude);
    }
}

void CMapView::mouseReleaseEvent(QMouseEvent* event) {
    const bool left = event->button() == Qt::LeftButton;
    const QPointF scenePoint = mapToScene(event->pos());
    const bool isClick = left && DistanceFromPress(event->pos()) < ClickPixels && sceneRect().contains(scenePoint);
    const bool hadSelection = !m_scene.selectedItems().isEmpty();
    const bool endsMultiSelect = m_multiSelect && DistanceFromPress(event->pos()) < TapPixels &&
                                 std::ranges::none_of(items(event->pos()), [](const QGraphicsItem* item) {
                                     return item->flags() & QGraphicsItem::ItemIsSelectable;
                                 });

    if (m_multiSelect && !endsMultiSelect)
        event->setModifiers(Qt::ControlModifier);
    QGraphicsView::mouseReleaseEvent(event);
    if (endsMultiSelect) {
        m_scene.clearSelection();
        m_multiSelect = false;
    }
    setDragMode(ScrollHandDrag);
    viewport()->unsetCursor();

    // Last, because a click can open a dialog, and the drag must be over by then.
    if (left)
        FinishMove();
    if (isClick)
        OnClick(scenePoint, hadSelection);
}

void CMapView::OnClick(QPointF scenePoint, bool hadSelection) {
    if (m_recorder.ClickStartsScan() && !hadSelection) {
        BeginScanAt(SurveyFromScene(scenePoint));
        if (m_recorder.Mode() == CaptureMode::Continuous)
            m_messageStrip->Show(tr("Walk in straight line. Click where you turn."));
    } else if (State() == ViewState::Walking) {
        PlaceWalkedPoints(SurveyFromScene(scenePoint));
    } else if (State() == ViewState::AwaitingGPSLocationClick) {
        ChooseGPSLocation(RoundedSurveyPoint(scenePoint));
    } else if (State() == ViewState::AwaitingAPMarkerClick) {
        PlaceAPMarker(RoundedSurveyPoint(scenePoint));
    }
}

void CMapView::mouseDoubleClickEvent(QMouseEvent* event) {
    // A second press arrives only in this form.
    const double driftPixels = DistanceFromPress(event->pos());
    m_pressPos = event->pos();
    if (event->button() != Qt::LeftButton || m_recorder.Mode() != CaptureMode::Continuous) {
        QGraphicsView::mouseDoubleClickEvent(event);
        return;
    }
    // The release that follows is then the walk's first click.
    if (IsIdle() && m_scene.selectedItems().isEmpty() && driftPixels < ClickPixels &&
        sceneRect().contains(mapToScene(event->pos())))
        PrepareCollecting();
}

void CMapView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Escape)
        StopCollecting();
    else if (key == Qt::Key_Delete)
        onDeleteTriggered();
    else if ((key == Qt::Key_Right || key == Qt::Key_Left) &&
             SelectAdjacentDataPoint(key == Qt::Key_Right, event->modifiers().testFlag(Qt::ControlModifier)))
        return;
    QGraphicsView::keyPressEvent(event);
}

void CMapView::wheelEvent(QWheelEvent* event) {
    constexpr int Notch = QWheelEvent::DefaultDeltasPerStep;
    event->accept();
    if (!HasMap())
        return;
    // A touchpad sends a notch in many small parts.
    m_wheelRemainder += event->angleDelta().y();
    for (; m_wheelRemainder >= Notch; m_wheelRemainder -= Notch)
        OnZoomIn();
    for (; m_wheelRemainder <= -Notch; m_wheelRemainder += Notch)
        OnZoomOut();
}

bool CMapView::event(QEvent* event) {
    if (event->type() == QEvent::Gesture) {
        if (const QGesture* pinch = static_cast<QGestureEvent*>(event)->gesture(Qt::PinchGesture)) {
            m_zoom.SetFree(GetZoomFactor() * static_cast<const QPinchGesture*>(pinch)->scaleFactor());
            ApplyZoom(false);
            m_sincePinch.start();
            // The first finger also plays the mouse, and may not have moved.
            m_pressPos.reset();
            return true;
        }
    }
    return QGraphicsView::event(event);
}

void CMapView::enterEvent(QEvent* event) {
    QGraphicsView::enterEvent(event);
    // Dragging leaves a hand behind, which would hide the capture mode's cursor.
    viewport()->unsetCursor();
}

void CMapView::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    PlaceRulers();
    if (m_zoom.IsAuto())
        ApplyZoom(false);
    UpdateRulers();
}
