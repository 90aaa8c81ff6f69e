#pragma once

#include "app/predict/model/BarrierResize.h"

#include <QObject>
#include <QPoint>

class CPredictFrame;
class CPredictView;
class PlanEditor;
class QKeyEvent;
class QMouseEvent;
class QTouchEvent;
class WallDrawing;
struct SceneHit;

/// Turns the mouse, the keys and the fingers on the predictive view into camera moves, selections and commands.
class PredictInput : public QObject {
    Q_OBJECT
public:
    explicit PredictInput(CPredictFrame& frame);

    /// The next click places a radio.
    void StartPlacingRadio();
    /// The selected radio follows the cursor until the next click.
    void onMoveRadioTriggered() { StartDrag(BarrierResizeKind::Move); }
    /// Ends drawing, placing and dragging.
    void Cancel();
    /// Where the last button went down, in the view.
    QPoint PressPosition() const { return m_pressPosition; }

    /// Also for a key that turns out to be a menu shortcut.
    void OnAnyKey(const QKeyEvent& event);
    void OnKeyPress(const QKeyEvent& event);

signals:
    void PlacingRadioChanged(bool placing);
    /// The point of the floor under the cursor, if there is one.
    void CursorMoved(std::optional<QVector3D> point);

protected:
    bool eventFilter(QObject* target, QEvent* event) override;

private:
    void ResetEditState();
    void OnPress(const QMouseEvent& event);
    void PressOn(const SceneHit& hit, QPoint globalPosition);
    void onBarrierSelected(int barrierId);
    void onNotchSelected(const Notch& notch);
    /// False when several markers stand there, and the user was asked which one.
    bool SelectMarker(const SceneHit& hit, QPoint globalPosition);
    bool IsSelectedAtSpot(const SceneHit& hit) const;
    void HandleMouseMove(const QMouseEvent& event);
    void StartDrag(BarrierResizeKind kind, int notchSide = 0);
    void DragSelection(QPointF from, QPointF to);
    void OnRelease(const QMouseEvent& event);
    void OnLeftClick();
    void OnRightClick(const QMouseEvent& event);
    void OnDoubleClick(const QMouseEvent& event);
    void OnTouchUpdate(const QTouchEvent& event);
    void SetPlacingRadio(bool placing);

    CPredictFrame& m_frame;
    CPredictView& m_view;
    PlanEditor& m_editor;
    WallDrawing& m_drawing;

    Qt::MouseButton m_pressedButton = Qt::NoButton; ///< the left one pans and the right one orbits
    QPoint m_pressPosition;
    QPoint m_lastPosition;
    int m_travel = 0; ///< pixels since the press
    bool m_pressedOnEmpty = false;
    bool m_placingRadio = false;
    BarrierResizeKind m_dragKind = BarrierResizeKind::None;
    int m_notchSide = 0;
    std::optional<ScenePlane> m_dragPlane; ///< fixed for the whole drag

    std::vector<QPointF> m_fingers; ///< the first and the last, as of the previous update
    double m_pinchLength = 0;       ///< at the last zoom step
};
