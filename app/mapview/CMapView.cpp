#include "app/mapview/CMapView.h"

#include "app/document/CMapCoords.h"
#include "app/document/DataEntryStats.h"
#include "app/mapview/CMsgArea.h"
#include "app/mapview/CSetScale.h"
#include "app/mapview/CWirelessProperties.h"
#include "app/mapview/QDRuler.h"
#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/CMyStatusBar.h"

#include <QScrollBar>

namespace {

constexpr int RulerWidth = 15;
constexpr int MessageStripHeight = 15;
constexpr int InitDelayMs = 10;

} // namespace

CMapView::CMapView(const Shell& shell, QWidget* parent)
    : QGraphicsView(parent), m_shell(shell), m_survey(shell.document),
      m_recorder(shell.document, shell.collector, shell.masterNames), m_scene(shell.document),
      m_analysis(shell.document), m_horizontalRuler(new QDRuler(QDRuler::Horizontal, this)),
      m_verticalRuler(new QDRuler(QDRuler::Vertical, this)), m_rulerCorner(new QWidget(this)),
      m_messageStrip(new CMsgArea(MessageStripHeight, this)) {
    setScene(&m_scene);
    setRenderHint(QPainter::Antialiasing);
    setTransformationAnchor(AnchorUnderMouse);
    setDragMode(ScrollHandDrag);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Files dropped on the map are for the window to open.
    setAcceptDrops(false);
    grabGesture(Qt::PinchGesture);
    m_rulerCorner->setBackgroundRole(QPalette::Window);
    m_rulerCorner->setAutoFillBackground(true);
    ReadOptions();
    ShowRulers(true);

    connect(this, &QWidget::customContextMenuRequested, this, &CMapView::ShowContextMenu);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &CMapView::UpdateRulers);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &CMapView::UpdateRulers);
    connect(&m_scene, &QGraphicsScene::sceneRectChanged, this, &CMapView::UpdateRulers);
    connect(&m_scene, &QGraphicsScene::selectionChanged, this, [this] { m_lastCreated.reset(); });
    connect(&m_scene.Markers(), &APMarkerLayer::ProposalChanged, this, [this] { OnMarkersChanged(true); });
    connect(&m_scene.Markers(), &APMarkerLayer::MarkerMoved, this, [this](const _RAPEntry& marker) {
        m_proposalAnchorMoved |= FindProposal(m_survey, marker.apIndex) != nullptr;
    });
    connect(&m_analysis, &MapAnalysis::HeatmapChanged, this, &CMapView::OnHeatmapChanged);
    connect(&m_analysis, &MapAnalysis::APLocationsChanged, this, [this] {
        m_scene.Markers().SetAPLocations(m_analysis.APLocations());
        m_scene.UpdateSceneRect();
    });
    m_initTimer.setSingleShot(true);
    connect(&m_initTimer, &QTimer::timeout, this, &CMapView::OnInitViewIdle);
    ConnectCollector();
}

CMapView::~CMapView() {
    m_recorder.Reset();
    delete m_setScale;
    m_scene.disconnect(this);
    horizontalScrollBar()->disconnect(this);
    verticalScrollBar()->disconnect(this);
    setScene(nullptr);
}

void CMapView::ClearScene() {
    m_initTimer.stop();
    m_recorder.Reset();
    UpdateCaptureCursor();
    m_messageStrip->Hide();
    delete m_setScale;
    delete m_wirelessProperties;
    m_lastCreated.reset();
    m_analysis.Clear();
    m_scene.Clear();
}

void CMapView::InitView() {
    m_zoom.SetActualSize();
    m_multiSelect = false;
    m_warnOfMissingProperties = true;
    m_horizontalRuler->Reset();
    m_verticalRuler->Reset();
    m_shell.collector.SetCollectorState(CConfig::GetCollectState());
    m_shell.statusBar.Reset();
    if (m_survey.IsOpen())
        m_shell.statusBar.SetCount(m_survey.nextIndex);

    m_loadError = LoadSurveyImage();
    m_scene.DataPoints().SetShownContent(ContentSpectrum | ContentWiFi);
    RebuildLayers();
    ApplyZoom(true);
    centerOn(sceneRect().topLeft());
    m_initTimer.start(InitDelayMs);
}

void CMapView::RebuildLayers() {
    OnAPFilterChanged();
    SetHeatmapOpacity(m_survey.apPane.transparency);
    m_scene.DataPoints().RedrawDataPoints();
    m_scene.Markers().Sync();
    m_scene.UpdateSceneRect();
    m_scene.update();
}

/// Dialogs wait until whoever opened the survey has finished, and the window is on the screen.
void CMapView::OnInitViewIdle() {
    if (!m_survey.IsOpen())
        return;
    if (QApplication::activeModalWidget()) {
        m_initTimer.start(10 * InitDelayMs);
        return;
    }
    setFocus(Qt::OtherFocusReason);
    activateWindow();
    if (!m_loadError.isEmpty())
        ShowWarning(this, std::exchange(m_loadError, {}));
    if (!HasMap())
        OnSurveyProperties();
}

void CMapView::OnAPFilterChanged() {
    m_scene.DataPoints().SetSelectedAPs(ParseAPFilter(m_survey.apPane.apsChecked, std::ssize(m_survey.accessPoints)));
    // The line about the last scan counts the checked access points, so it must not go on counting the old ones.
    if (m_lastCreated) {
        m_shell.statusBar.SetText(
            ScanStatusText(CalcDataEntryStats(*m_lastCreated, m_scene.DataPoints().SelectedAPSet())));
    }
    m_analysis.UpdateHeatmap();
    RefreshAPLocations();
}

void CMapView::OnHeatmapChanged() {
    m_scene.Heatmap().SetImage(m_analysis.Heatmap().image, m_analysis.Heatmap().frame.SceneRect());
}

void CMapView::OnMarkersChanged(bool heatmapAffected) {
    m_scene.Markers().Sync();
    m_scene.UpdateSceneRect();
    if (heatmapAffected)
        m_analysis.UpdateHeatmap();
}

void CMapView::SetHeatmapOpacity(int value) {
    m_scene.Heatmap().setOpacity(value / 256.0);
}

void CMapView::ReadOptions() {
    m_unit = CConfig::GetUnits();
    m_markerScale = MarkerScale(CConfig::GetMarkerSize());
    m_scene.DataPoints().SetSolidTrail(CConfig::GetSurveyTrail() == 1);
}

void CMapView::OnOptionsChanged() {
    ReadOptions();
    m_shell.statusBar.SetUnits(m_unit);
    ApplyZoom(true);
    m_analysis.UpdateHeatmap();
    m_analysis.UpdateAPLocations(true);
}

double CMapView::GetZoomFactor() const {
    return m_zoom.Factor(MapZoom::FitFactor(sceneRect().size() / MmPerPixel(), size(), m_rulerWidth));
}

void CMapView::ApplyZoom(bool force) {
    const double factor = GetZoomFactor();
    const double scale = factor / MmPerPixel();
    if (!force && scale == transform().m11())
        return;
    m_scene.SetAppearance({1 / scale, m_markerScale});
    setTransform(QTransform::fromScale(scale, scale));
    UpdateRulers();
    if (HasMap())
        m_shell.statusBar.SetZoom(TruncateToInt(factor * 100));
}

void CMapView::OnZoomActualSize() {
    m_zoom.SetActualSize();
    ApplyZoom(false);
}

void CMapView::OnZoomAuto() {
    m_zoom.SetAuto();
    ApplyZoom(false);
}

void CMapView::OnZoomIn() {
    m_zoom.ZoomIn(GetZoomFactor());
    ApplyZoom(false);
}

void CMapView::OnZoomOut() {
    m_zoom.ZoomOut(GetZoomFactor());
    ApplyZoom(false);
}

void CMapView::ShowRulers(bool show) {
    m_rulerWidth = show ? RulerWidth : 0;
    setViewportMargins(m_rulerWidth, m_rulerWidth, 0, 0);
    PlaceRulers();
}

void CMapView::PlaceRulers() {
    const QRect map = viewport()->geometry();
    const QPoint corner = map.topLeft() - QPoint(m_rulerWidth, m_rulerWidth);
    m_rulerCorner->setGeometry(corner.x(), corner.y(), m_rulerWidth, m_rulerWidth);
    m_horizontalRuler->setGeometry(map.x(), corner.y(), map.width(), m_rulerWidth);
    m_verticalRuler->setGeometry(corner.x(), map.y(), m_rulerWidth, map.height());
    m_messageStrip->setGeometry(map.x(), map.y(), map.width(), m_messageStrip->height());
}

void CMapView::UpdateRulers() {
    const double unitsPerMm = ConvertUnits(1.0f, Unit::Millimetres, m_unit);
    const QRectF world(sceneRect().topLeft() * unitsPerMm, sceneRect().size() * unitsPerMm);
    for (QDRuler* ruler : {m_horizontalRuler, m_verticalRuler}) {
        ruler->setScale(transform().m11() / unitsPerMm);
        ruler->setWorld(world);
    }
    const QPoint origin = mapFromScene(sceneRect().bottomLeft());
    m_horizontalRuler->setOffset(origin.x());
    m_verticalRuler->setOffset(origin.y());
}
