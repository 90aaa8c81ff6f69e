#include "app/predict/ui/PredictInput.h"

#include "app/predict/commands/RadioCommands.h"
#include "app/predict/ui/CPredictFrame.h"
#include "app/predict/ui/CPredictView.h"
#include "app/predict/ui/CRadioList.h"
#include "app/predict/ui/ViewMenus.h"

#include <QtEvents>

namespace {

using Kind = BarrierResizeKind;

constexpr int kLongestClickTravel = 2;
constexpr double kPinchPixelsPerZoomStep = 32;
constexpr double kOrbitPixelsPerTwistDegree = 2;

double WithoutNoise(float metres) {
    return std::abs(metres) <= 0.00001 ? 0 : metres;
}

} // namespace

PredictInput::PredictInput(CPredictFrame& frame)
    : m_frame(frame), m_view(frame.View()), m_editor(frame.Editor()), m_drawing(frame.Drawing()) {
    m_view.installEventFilter(this);
    connect(&m_editor, &PlanEditor::AboutToReload, this, &PredictInput::ResetEditState);
    // A radio that follows the cursor must not hand that on to whatever is selected next.
    connect(&m_editor, &PlanEditor::SelectionChanged, this, [this] { m_dragKind = Kind::None; });
    connect(&m_drawing, &WallDrawing::Toggled, this, [this] {
        m_dragKind = Kind::None;
        SetPlacingRadio(false);
    });
}

void PredictInput::StartPlacingRadio() {
    Cancel();
    SetPlacingRadio(true);
}

void PredictInput::Cancel() {
    m_drawing.EndBarrierDrawing();
    SetPlacingRadio(false);
    m_dragKind = Kind::None;
}

void PredictInput::ResetEditState() {
    Cancel();
    m_pressedButton = Qt::NoButton;
    m_fingers.clear();
}

void PredictInput::SetPlacingRadio(bool placing) {
    if (std::exchange(m_placingRadio, placing) != placing)
        emit PlacingRadioChanged(placing);
    m_view.setCursor(m_placingRadio || m_drawing.IsOn() ? Qt::CrossCursor : Qt::ArrowCursor);
}

bool PredictInput::eventFilter(QObject*, QEvent* event) {
    if (!m_view.IsInitialised() || !m_frame.isEnabled())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        OnPress(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseMove:
        HandleMouseMove(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonRelease:
        OnRelease(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::MouseButtonDblClick:
        OnDoubleClick(*static_cast<QMouseEvent*>(event));
        break;
    case QEvent::Wheel:
        if (const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y())
            m_view.Zoom(delta > 0);
        break;
    case QEvent::Leave:
        // Whatever the user does elsewhere, such as saving, must not see a wall that was never finished.
        m_drawing.DropPendingBarrier();
        emit CursorMoved(std::nullopt);
        return false;
    case QEvent::TouchUpdate:
        OnTouchUpdate(*static_cast<QTouchEvent*>(event));
        return false; // left unaccepted, so that Qt still makes a click of a tap
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        m_fingers.clear();
        return false;
    default:
        return false;
    }
    return true;
}

void PredictInput::OnPress(const QMouseEvent& event) {
    m_frame.activateWindow();
    m_frame.setFocus(Qt::MouseFocusReason);
    m_pressedButton = event.button();
    m_pressPosition = m_lastPosition = event.pos();
    m_travel = 0;
    m_pressedOnEmpty = false;
    // A click that sets a point must not select the wall under it, whose settings would replace those just chosen.
    if (event.button() == Qt::LeftButton && !m_drawing.IsOn() && !m_placingRadio)
        PressOn(m_view.Pick(event.pos()), event.globalPos());
}

void PredictInput::PressOn(const SceneHit& hit, QPoint globalPosition) {
    switch (hit.kind) {
    case SceneHit::Kind::Barrier:
        onBarrierSelected(hit.barrierId);
        break;
    case SceneHit::Kind::Notch:
        onNotchSelected(hit.notch);
        break;
    case SceneHit::Kind::Radio:
        if (IsSelectedAtSpot(hit))
            StartDrag(Kind::Move);
        else
            SelectMarker(hit, globalPosition);
        break;
    default:
        m_pressedOnEmpty = true;
    }
}

void PredictInput::onBarrierSelected(int barrierId) {
    if (barrierId == m_editor.SelectedBarrierId())
        StartDrag(FindParent(m_editor.Plan(), barrierId) ? Kind::Slide : Kind::Move, 1);
    else
        m_editor.SelectBarrier(barrierId);
}

void PredictInput::onNotchSelected(const Notch& notch) {
    const _Barrier& barrier = *m_editor.SelectedBarrier();
    const bool isSubBarrier = FindParent(m_editor.Plan(), barrier.id) != nullptr;
    StartDrag(NotchDragKind(notch, barrier, isSubBarrier, m_view.Camera().DegreesFromVertical()), notch.side);
}

bool PredictInput::SelectMarker(const SceneHit& hit, QPoint globalPosition) {
    const std::vector<RadioItemId> markers = FindRadiosAtSpot(m_editor.Plan(), hit.marker);
    if (markers.size() < 2) {
        m_frame.RadioList().SelectItem(hit.marker);
        return true;
    }
    m_pressedButton = Qt::NoButton; // the release goes to the menu
    ShowMultiRadioMenu(m_frame, globalPosition, markers);
    return false;
}

bool PredictInput::IsSelectedAtSpot(const SceneHit& hit) const {
    const std::optional<_RadioInfo> selected = m_editor.SelectedRadio();
    return selected && std::ranges::count(FindRadiosAtSpot(m_editor.Plan(), hit.marker), MarkerOf(*selected)) > 0;
}

void PredictInput::HandleMouseMove(const QMouseEvent& event) {
    const QPoint previous = std::exchange(m_lastPosition, event.pos());
    m_travel += (event.pos() - previous).manhattanLength();
    if (!m_fingers.empty())
        return;
    // A message box that opens while a button is down takes the release away.
    if (m_pressedButton != Qt::NoButton && !event.buttons().testFlag(m_pressedButton)) {
        m_pressedButton = Qt::NoButton;
        m_dragKind = Kind::None;
    }

    if (m_dragKind != Kind::None)
        DragSelection(previous, event.pos());
    else if (m_pressedButton == Qt::RightButton)
        m_view.Orbit(previous, event.pos(), m_pressPosition.y() < m_view.height() / 2);
    else if (m_pressedButton == Qt::LeftButton)
        m_view.Pan(previous, event.pos());

    const std::optional<QVector3D> point = m_view.Camera().RayToPlane(event.pos());
    if (point)
        m_drawing.UpdatePendingBarrier({point->x(), point->z()});
    emit CursorMoved(point);
}

void PredictInput::StartDrag(Kind kind, int notchSide) {
    m_dragKind = kind;
    m_notchSide = notchSide;
    m_dragPlane = ScenePlane();
    if (const _Barrier* barrier = m_editor.SelectedBarrier()) {
        m_dragPlane = DragPlane(kind, NotchBox(*barrier, FindParent(m_editor.Plan(), barrier->id)), notchSide,
                                m_view.Camera().RayAt(m_pressPosition).direction);
    }
}

void PredictInput::DragSelection(QPointF from, QPointF to) {
    if (!m_dragPlane)
        return;
    const std::optional<QVector3D> before = m_view.Camera().RayToPlane(from, *m_dragPlane);
    const std::optional<QVector3D> after = m_view.Camera().RayToPlane(to, *m_dragPlane);
    if (!before || !after || from == to)
        return;

    const QVector3D step = *after - *before;
    const SceneStep move{WithoutNoise(step.x()), WithoutNoise(step.y()), WithoutNoise(step.z())};
    if (const _Barrier* barrier = m_editor.SelectedBarrier())
        m_editor.Push<CResizeBarrierCmd>(barrier->id, BarrierResize{m_dragKind, move, m_notchSide});
    else if (m_editor.SelectedRadio())
        m_editor.Push<CMoveRadioCmd>(m_editor.SelectedRadioId(), move);
}

void PredictInput::OnRelease(const QMouseEvent& event) {
    const bool isClick =
        std::exchange(m_pressedButton, Qt::NoButton) == event.button() && m_travel <= kLongestClickTravel;
    m_dragKind = Kind::None;
    if (isClick && event.button() == Qt::LeftButton)
        OnLeftClick();
    else if (isClick && event.button() == Qt::RightButton)
        OnRightClick(event);
}

void PredictInput::OnLeftClick() {
    const std::optional<QVector3D> point = m_view.Camera().RayToPlane(m_pressPosition);
    if (m_drawing.IsOn()) {
        if (point)
            m_drawing.StartBarrierAt({point->x(), point->z()});
    } else if (m_placingRadio) {
        if (point) {
            m_view.onAddRadioAtPosClicked({point->x(), point->z()});
            SetPlacingRadio(false);
        }
    } else if (m_pressedOnEmpty) {
        m_frame.ClearSelection();
    }
}

void PredictInput::OnRightClick(const QMouseEvent& event) {
    if (m_drawing.IsOn() || m_placingRadio) {
        Cancel();
        return;
    }
    const SceneHit hit = m_view.Pick(event.pos());
    const FloorVector point(hit.point.x(), hit.point.z());
    switch (hit.kind) {
    case SceneHit::Kind::Barrier:
    case SceneHit::Kind::Notch:
        m_editor.SelectBarrier(hit.barrierId);
        ShowBarrierMenu(m_frame, event.globalPos(), point);
        break;
    case SceneHit::Kind::Radio:
        if (IsSelectedAtSpot(hit) || SelectMarker(hit, event.globalPos()))
            ShowRadioContextMenu(m_frame, event.globalPos());
        break;
    case SceneHit::Kind::Ground:
        m_frame.ClearSelection();
        ShowGroundMenu(m_frame, event.globalPos(), point);
        break;
    case SceneHit::Kind::Nothing:
        ShowGroundMenu(m_frame, event.globalPos(), std::nullopt);
        break;
    }
}

void PredictInput::OnDoubleClick(const QMouseEvent& event) {
    // The release that follows sets the first point.
    if (event.button() == Qt::LeftButton && !m_editor.SelectedBarrier() && !m_editor.Floor().IsEmpty())
        m_drawing.Arm();
}

void PredictInput::OnAnyKey(const QKeyEvent& event) {
    if (event.key() == Qt::Key_Shift || event.key() == Qt::Key_Control || event.key() == Qt::Key_Alt)
        return;
    // Keys in the side panel set up the next wall, so drawing goes on. One of them may be a shortcut that saves.
    if (m_frame.window()->focusWidget() == &m_frame || event.key() == Qt::Key_Escape)
        Cancel();
    else
        m_drawing.DropPendingBarrier();
}

void PredictInput::OnKeyPress(const QKeyEvent& event) {
    OnAnyKey(event);
    if (event.key() == Qt::Key_Y && event.modifiers().testFlag(Qt::ControlModifier))
        m_frame.onRedoTriggered();
    if (event.key() != Qt::Key_Delete || (event.modifiers() & ~Qt::KeypadModifier))
        return;
    if (m_editor.SelectedBarrier())
        m_view.onDeleteBarrierTriggered();
    else
        m_view.onDeleteRadioTriggered();
}

void PredictInput::OnTouchUpdate(const QTouchEvent& event) {
    const QList<QTouchEvent::TouchPoint>& points = event.touchPoints();
    if (points.isEmpty())
        return;
    std::vector<QPointF> fingers{points.first().pos()};
    if (points.size() > 1)
        fingers.push_back(points.last().pos());
    const std::vector<QPointF> before = std::exchange(m_fingers, fingers);
    const QLineF span(fingers.front(), fingers.back());
    if (before.size() != fingers.size()) {
        m_pinchLength = span.length();
        return;
    }
    if (fingers.size() == 1) {
        if (m_dragKind != Kind::None)
            DragSelection(before[0], fingers[0]);
        else
            m_view.Pan(before[0], fingers[0]);
        return;
    }

    const double twistDegrees = std::remainder(span.angleTo(QLineF(before[0], before[1])), 360);
    const double firstDown = fingers[0].y() - before[0].y();
    const bool tilts = firstDown * (fingers[1].y() - before[1].y()) > 0;
    m_view.Orbit({}, {twistDegrees * kOrbitPixelsPerTwistDegree, tilts ? firstDown : 0}, true);
    if (const double spread = span.length() - m_pinchLength; std::abs(spread) >= kPinchPixelsPerZoomStep) {
        m_pinchLength = span.length();
        m_view.Zoom(spread > 0);
    }
}
