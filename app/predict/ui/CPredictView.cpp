#include "app/predict/ui/CPredictView.h"

#include "app/predict/model/PlanEditor.h"
#include "app/shell/base/Files.h"

#include <QBuffer>
#include <QPlatformSurfaceEvent>

namespace {

// A long burst of frames is interrupted, for longer each time, so that the rest of the program gets its turn.
constexpr int kQuickRequestMs = 100;
constexpr int kQuickRequestsPerPause = 300;
constexpr int kPauseMs = 500;

} // namespace

CPredictView::CPredictView(PlanEditor& editor, const Prediction& prediction)
    : m_editor(editor), m_prediction(prediction), m_clipboard(editor) {
    // OGRE takes over the visual that Qt picks for the window, so it must have a depth buffer.
    QSurfaceFormat surface;
    surface.setDepthBufferSize(24);
    setFormat(surface);
    setSurfaceType(OpenGLSurface);
    // Keys go to the surrounding frame, so the focus stays among the widgets and menu shortcuts keep working.
    setFlag(Qt::WindowDoesNotAcceptFocus);

    m_pauseTimer.setSingleShot(true);
    connect(&m_pauseTimer, &QTimer::timeout, this, &CPredictView::renderLater);
    connect(&editor, &PlanEditor::DocumentLoaded, this, &CPredictView::OnFloorChanged);
    connect(&editor, &PlanEditor::FloorChanged, this, &CPredictView::OnFloorChanged);
    connect(&editor, &PlanEditor::PropertiesChanged, this, &CPredictView::MeasureBuilding);
    MeasureBuilding();
}

void CPredictView::MeasureBuilding() {
    // Walls at full height reach the ceiling, and the percentages of the others refer to it.
    m_camera.SetFloor(m_editor.Floor(), m_editor.Plan().properties.ceilingHeight);
}

void CPredictView::renderLater() {
    if (!std::exchange(m_updatePending, true))
        QCoreApplication::postEvent(this, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
}

void CPredictView::renderNow() {
    if (!isExposed())
        return;
    if (!m_scene && !m_failed)
        initialize();
    if (!m_scene || IsThrottled())
        return;
    m_camera.Resize(size());
    if (std::exchange(m_topViewPending, false)) {
        m_camera.SetTopView();
        emit ZoomChanged();
        // A window that has only just been shown may not have its final size yet.
        QTimer::singleShot(0, this, [this] { onSetTopViewTriggered(false); });
    }
    m_scene->RenderFrame(m_camera);
    ++m_framesRendered;
}

void CPredictView::initialize() {
    m_scene = PredictScene::Create(*this, m_editor, m_prediction);
    m_failed = !m_scene;
    if (m_failed)
        emit GraphicsFailed();
    else
        connect(m_scene.get(), &PredictScene::Changed, this, &CPredictView::renderLater);
}

bool CPredictView::IsThrottled() {
    if (!m_sinceLastRequest.isValid() || m_sinceLastRequest.elapsed() > kQuickRequestMs)
        m_quickRequests = 0;
    m_sinceLastRequest.start();
    if (++m_quickRequests % kQuickRequestsPerPause == 0)
        m_pauseTimer.start(m_quickRequests / kQuickRequestsPerPause * kPauseMs);
    return m_pauseTimer.isActive();
}

void CPredictView::OnFloorChanged() {
    MeasureBuilding();
    m_topViewPending = true;
    renderLater();
}

void CPredictView::Zoom(bool zoomIn) {
    if (!CanZoom(zoomIn))
        return;
    m_camera.Zoom(zoomIn);
    emit ZoomChanged();
    renderLater();
}

void CPredictView::Orbit(QPointF from, QPointF to, bool fromUpperHalf) {
    m_camera.Orbit(from, to, fromUpperHalf);
    emit PerspectiveChanged();
    renderLater();
}

void CPredictView::Pan(QPointF from, QPointF to) {
    m_camera.Pan(from, to);
    emit PerspectiveChanged();
    renderLater();
}

void CPredictView::onSetTopViewTriggered(bool showStatus) {
    m_camera.SetTopView();
    emit ZoomChanged();
    if (showStatus)
        emit PerspectiveChanged();
    renderLater();
}

void CPredictView::onSetDefaultViewTriggered() {
    m_camera.SetDefaultView();
    emit ZoomChanged();
    emit PerspectiveChanged();
    renderLater();
}

SceneHit CPredictView::Pick(QPointF pixel) {
    return m_scene && !m_camera.Viewport().isEmpty() ? m_scene->Pick(m_camera.RayAt(pixel)) : SceneHit();
}

QImage CPredictView::RenderImage(QSize size) {
    return m_scene ? m_scene->RenderToImage(m_camera, size) : QImage();
}

bool CPredictView::SaveImageToFile(const QString& file, QSize size, const QString& format) {
    const QString encoding = format.isEmpty() ? ExtractFileExt(file) : format;
    QBuffer encoded;
    return RenderImage(size).save(&encoded, encoding.toLatin1()) && WriteFileAtomically(file, encoded.data());
}

bool CPredictView::CanUndo() const {
    return m_editor.UndoStack().canUndo();
}

bool CPredictView::CanRedo() const {
    return m_editor.UndoStack().canRedo();
}

bool CPredictView::HasUndoCommands() const {
    return m_editor.UndoStack().count() > 0;
}

bool CPredictView::event(QEvent* event) {
    if (event->type() == QEvent::UpdateRequest) {
        m_updatePending = false;
        renderNow();
        return true;
    }
    // OGRE must let go of the native window first. Should there be another one, the scene is set up again.
    if (event->type() == QEvent::PlatformSurface && static_cast<QPlatformSurfaceEvent*>(event)->surfaceEventType() ==
                                                        QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
        m_scene.reset();
    return QWindow::event(event);
}

void CPredictView::exposeEvent(QExposeEvent*) {
    renderLater();
}

void CPredictView::resizeEvent(QResizeEvent*) {
    m_camera.Resize(size());
    emit ZoomChanged();
    renderLater();
}
