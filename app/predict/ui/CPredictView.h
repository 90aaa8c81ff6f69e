#pragma once

#include "app/predict/commands/PlanClipboard.h"
#include "app/predict/model/CameraRig.h"
#include "app/predict/scene/PredictScene.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

/// The 3-D window of predictive planning, and the front for editing the plan: the menus, the keys and the radio tree
/// call its slots, which push undo commands. It draws a frame only when asked to.
///
/// Behind it are PredictScene (floor, barriers, markers, picking), CameraRig, PredictInput (mouse, keys, fingers),
/// WallDrawing, PlanClipboard and PlanEditor (selection, undo stack). What needs a pane or a dialog is in
/// CPredictFrame, BarrierPanel and HeatmapPanel, and the run is in Prediction.
class CPredictView : public QWindow {
    Q_OBJECT
public:
    CPredictView(PlanEditor& editor, const Prediction& prediction);

    /// Whether the scene has been set up, which happens when the window is first shown.
    bool IsInitialised() const { return m_scene != nullptr; }
    int FramesRendered() const { return m_framesRendered; }
    /// Any number of requests before the event loop runs again give one frame.
    void renderLater();
    void renderNow();

    const CameraRig& Camera() const { return m_camera; }
    bool CanZoom(bool zoomIn) const { return IsInitialised() && m_camera.CanZoom(zoomIn); }
    void Zoom(bool zoomIn);
    void Orbit(QPointF from, QPointF to, bool fromUpperHalf);
    void Pan(QPointF from, QPointF to);
    void onSetTopViewTriggered(bool showStatus = true);
    void onSetDefaultViewTriggered();

    SceneHit Pick(QPointF pixel);

    /// The window's size in the screen's own pixels.
    QSize RenderSize() const { return size() * devicePixelRatio(); }
    /// Draws the view off screen at exactly that size; null on failure.
    QImage RenderImage(QSize size);
    /// An empty `format` follows the file's extension.
    bool SaveImageToFile(const QString& file, QSize size, const QString& format = {});

    bool CanUndo() const;
    bool CanRedo() const;
    bool HasUndoCommands() const;
    PlanClipboard& Clipboard() { return m_clipboard; }

    // These act on the selected barrier. An opening goes to the spot of the wall that is nearest to `point`.
    void onAddWindowTriggered(FloorVector point) { AddOpening(BarrierType::Window, point); }
    void onAddDoorTriggered(FloorVector point) { AddOpening(BarrierType::Door, point); }
    void onDeleteBarrierTriggered();
    void onCutBarrierTriggered() { m_clipboard.CutBarrier(); }
    void onCopyBarrierTriggered() { m_clipboard.CopyBarrier(); }
    void onPasteBarrierTriggered() { m_clipboard.PasteBarrier(); }
    void onHideBarriersClicked();

    // What the radio tree asks for. A parent of -1 is the top level.
    void onAddConfig();
    void onAddAP(int configId);
    void onAddRadio(int apId);
    void onDeleteConfig(int configId);
    void onDeleteAP(int apId);
    void onDeleteRadio(int radioId);
    void onCfgRenamed(int configId, const QString& name);
    void onAPRenamed(int apId, const QString& name);
    /// An empty name gives the radio its automatic one.
    void onRadioRenamed(int radioId, const QString& name);
    void onAPParentChanged(int apId, int configId);
    void onRadioParentChanged(int radioId, int apId);
    void onPasteRadioItem(RadioItemId target) { m_clipboard.PasteRadios(target); }
    /// An access point is selected through its first radio; anything without a marker clears the selection.
    void onRadioSelected(RadioItemId item);

    /// Hangs a radio without an access point from the ceiling.
    void onAddRadioAtPosClicked(FloorVector point);
    /// Gives the selected radio's access point another radio.
    void onAddRadioTriggered();
    /// Deletes all that the selected marker stands for.
    void onDeleteRadioTriggered();

signals:
    void ZoomChanged();
    /// The user has turned, tilted or moved the camera.
    void PerspectiveChanged();
    /// OpenGL cannot be used. It is not tried again.
    void GraphicsFailed();

protected:
    bool event(QEvent* event) override;
    void exposeEvent(QExposeEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initialize();
    void OnFloorChanged();
    void MeasureBuilding();
    bool IsThrottled();
    void AddOpening(BarrierType type, FloorVector point);

    PlanEditor& m_editor;
    const Prediction& m_prediction;
    PlanClipboard m_clipboard;
    std::unique_ptr<PredictScene> m_scene;
    CameraRig m_camera;
    bool m_failed = false;
    bool m_updatePending = false;
    bool m_topViewPending = true;
    int m_framesRendered = 0;

    QElapsedTimer m_sinceLastRequest;
    int m_quickRequests = 0;
    QTimer m_pauseTimer;
};
