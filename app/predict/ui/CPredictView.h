#pragma once

#include "app/predict/model/CameraRig.h"
#include "app/predict/scene/PredictScene.h"

#include <QElapsedTimer>
#include <QTimer>
#include <QWindow>

/// The 3-D window of predictive planning: it owns the scene and the camera, and draws a frame only when asked to.
/// PredictInput filters its mouse and touch events.
class CPredictView : public QWindow {
    Q_OBJECT
public:
    CPredictView(const PlanEditor& editor, const Prediction& prediction);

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
    bool IsThrottled();

    const PlanEditor& m_editor;
    const Prediction& m_prediction;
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
