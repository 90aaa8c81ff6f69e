#include "app/predict/ui/PredictWorkspace.h"

#include "app/document/CMapCoords.h"
#include "app/document/CZubDoc.h"
#include "app/mapview/CExportImage.h"
#include "app/predict/model/Lengths.h"
#include "app/predict/ui/CPredictFrame.h"
#include "app/predict/ui/CPredictView.h"
#include "app/predict/ui/PredictInput.h"
#include "app/predict/ui/PredictWidgets.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "app/shell/widgets/Messages.h"

namespace {

constexpr Layout kLayout = Layout::Predictive;
constexpr std::chrono::seconds kPerspectiveTextTime(6);

} // namespace

PredictWorkspace::PredictWorkspace(Shell& shell, QWidget* parent)
    : Workspace(parent), m_shell(shell), m_frame(new CPredictFrame(shell.document)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    BindCommands();

    m_statusTextTimer.setSingleShot(true);
    connect(&m_statusTextTimer, &QTimer::timeout, this, &PredictWorkspace::onClearStatusText);
    connect(&m_frame->View(), &CPredictView::ZoomChanged, this, &PredictWorkspace::UpdateStatusBar);
    connect(&m_frame->View(), &CPredictView::PerspectiveChanged, this, &PredictWorkspace::ShowPerspective);
    connect(&m_frame->Input(), &PredictInput::CursorMoved, this, &PredictWorkspace::ShowCursor);
    connect(&m_frame->Editor(), &PlanEditor::BarrierChanged, this, &PredictWorkspace::UpdateStatusBar);
    connect(&m_frame->Editor(), &PlanEditor::DocumentLoaded, this, [this] {
        m_shell.statusBar.Reset(kLayout);
        UpdateStatusBar();
    });
    connect(m_frame, &CPredictFrame::ReportImageReady, this, &PredictWorkspace::ReportImageReady);
    connect(m_frame, &CPredictFrame::GraphicsFailed, this, [this](const QString& message) {
        m_shell.SwitchView(Layout::Survey);
        ShowWarning(window(), message);
    });
}

void PredictWorkspace::BindCommands() {
    CPredictFrame& frame = *m_frame;
    const auto bind = [this](
                          Command command, std::function<void()> run,
                          std::function<bool()> enabled = [] { return true; }) {
        m_shell.commands.Bind(command, kLayout,
                              {run, [this, enabled] { return m_shell.document.IsOpen() && enabled(); }});
    };
    bind(
        Command::Undo, [&] { frame.onUndoTriggered(); }, [&] { return frame.View().CanUndo(); });
    bind(
        Command::Redo, [&] { frame.onRedoTriggered(); }, [&] { return frame.View().CanRedo(); });
    bind(
        Command::Cut, [&] { frame.onCutTriggered(); }, [&] { return frame.CanCopy(); });
    bind(
        Command::Copy, [&] { frame.onCopyTriggered(); }, [&] { return frame.CanCopy(); });
    bind(
        Command::Paste, [&] { frame.onPasteTriggered(); }, [&] { return frame.CanPaste(); });
    bind(
        Command::ZoomIn, [&] { frame.View().Zoom(true); }, [&] { return frame.View().CanZoom(true); });
    bind(
        Command::ZoomOut, [&] { frame.View().Zoom(false); }, [&] { return frame.View().CanZoom(false); });
    bind(Command::AddBarrier, [&] { frame.onAddBarrierClicked(); });
    bind(Command::AddRadio, [&] { frame.onAddRadioClicked(); });
    bind(Command::RunSimulation, [&] { frame.onRunSimClicked(); });
    bind(Command::SimulationProperties, [&] { frame.onSimPropsTriggered(); });
    bind(
        Command::AddViewAsReportPage, [&] { frame.OnPredictAddToReport(); },
        [&] { return frame.Predicted().IsCurrent(); });
    bind(
        Command::ExportImage, [this] { ExportImage(); }, [&] { return frame.View().IsInitialised(); });
}

void PredictWorkspace::Activated() {
    m_frame->UpdateOptions(); // the legend's colours are chosen in the survey layout
    m_frame->setFocus();
    UpdateStatusBar();
}

void PredictWorkspace::OptionsChanged() {
    m_frame->UpdateOptions();
}

void PredictWorkspace::SaveState() {
    m_frame->SaveState();
}

void PredictWorkspace::UpdateFloorplan(int shiftMm) {
    m_frame->Editor().UpdateFloorplan(shiftMm);
}

void PredictWorkspace::RescaleScene(float factor, bool rescaleCoordinates) {
    m_frame->Editor().RescaleScene(factor, rescaleCoordinates);
}

bool PredictWorkspace::HasUndoCommands() const {
    return m_frame->View().HasUndoCommands();
}

void PredictWorkspace::ExportImage() {
    CPredictView& view = m_frame->View();
    const auto write = [&view](const ImageExport& image) { return view.SaveImageToFile(image.path, image.size); };
    CExportImage(CExportImage::Mode::GivenSize, view.RenderSize(),
                 CExportImage::DefaultName(m_shell.document.FilePath()), write, window())
        .exec();
}

void PredictWorkspace::UpdateStatusBar() {
    const PredictivePlan& plan = m_shell.document.plan;
    m_shell.statusBar.SetZoom(int(m_frame->View().Camera().ZoomFactor() * 100 + 1e-9), kLayout);
    m_shell.statusBar.SetCount(plan.barriers.Count() - plan.subBarriers.size(), 0, kLayout);
}

void PredictWorkspace::ShowCursor(std::optional<QVector3D> point) {
    CMyStatusBar& statusBar = m_shell.statusBar;
    const CZubDoc& document = m_shell.document;
    const FloorExtent& floor = m_frame->Editor().Floor();
    if (!point || floor.IsEmpty()) {
        statusBar.ClearPosition(kLayout);
        statusBar.SetSignal(0, 0, kLayout);
        return;
    }

    const MapRect plan = document.props.PlanRect();
    const int xMm = TruncateToInt(plan.left + std::trunc(point->x() * 1000.0));
    const int yMm = TruncateToInt(plan.bottom - std::trunc(point->z() * 1000.0));
    const bool feet = ShowsFeet();
    statusBar.SetCoordinates({CoordinateToDisplay(xMm, feet), CoordinateToDisplay(yMm, feet)}, kLayout);
    if (document.gps.IsSet()) {
        const GeoPoint place = document.gps.GeoFromMap(xMm, yMm);
        statusBar.SetGPSPosition(place.longitude, place.latitude, kLayout);
    }

    const PredictedHeatmap* heatmap = m_frame->Predicted().Heatmap();
    const BandRange band =
        heatmap ? heatmap->BandAt({point->x() / floor.widthM, 1 + point->z() / floor.depthM}) : BandRange();
    statusBar.SetSignal(band.low, band.high, kLayout);
}

void PredictWorkspace::onClearStatusText() {
    m_shell.statusBar.SetText({}, kLayout);
}

void PredictWorkspace::ShowPerspective() {
    const Perspective& shown = m_frame->View().Camera().ShownPerspective();
    m_shell.statusBar.SetText(CPredictView::tr("Perspective: Tilt %1, Rotation %2, Offset (%3, %4)")
                                  .arg(shown.tiltDegrees, 0, 'f', 1)
                                  .arg(shown.rotationDegrees, 0, 'f', 0)
                                  .arg(shown.offsetM.x(), 0, 'f', 1)
                                  .arg(shown.offsetM.y(), 0, 'f', 1),
                              kLayout);
    m_statusTextTimer.start(kPerspectiveTextTime);
}
