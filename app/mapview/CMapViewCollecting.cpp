#include "app/mapview/CMapView.h"

#include "app/document/DataEntryStats.h"
#include "app/mapview/CMsgArea.h"
#include "app/mapview/CWirelessProperties.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/CMyStatusBar.h"

#include <QAudioDeviceInfo>
#include <QSoundEffect>

namespace {

/// A sound effect would otherwise keep trying, and failing, to reach a sound server.
bool HasAudioOutput() {
    static const bool found = !QAudioDeviceInfo::defaultOutputDevice().isNull();
    return found;
}

} // namespace

void CMapView::ConnectCollector() {
    const Collector* collector = &m_shell.collector;
    connect(collector, &Collector::ScanSampled, this, &CMapView::OnScanResult);
    connect(collector, &Collector::MissingPropertiesChanged, this, &CMapView::OnMissingProperties);
    connect(collector, &Collector::ScanSkipped, this,
            [this](const QString& message) { m_shell.statusBar.SetText(message); });
    connect(collector, &Collector::Failed, this, [this](const QString& message) {
        StopCollecting();
        ShowWarning(this, message);
    });
    connect(collector, &Collector::GpsReferenceFound, this, [this](const GpsReference& reference) {
        m_survey.gps = reference;
        m_survey.SetModifiedFlag();
    });
}

void CMapView::ToggleCaptureMode(CaptureMode mode) {
    StopCollecting();
    m_recorder.SetMode(mode == m_recorder.Mode() ? CaptureMode::Off : mode);
    UpdateCaptureCursor();
}

void CMapView::UpdateCaptureCursor() {
    if (m_recorder.Mode() == CaptureMode::SinglePoint)
        setCursor(AddPointCursor(devicePixelRatioF()));
    else
        unsetCursor();
    viewport()->unsetCursor();
}

bool CMapView::CanStartCollecting() const {
    const bool runsByItself = m_recorder.Mode() == CaptureMode::Continuous || m_recorder.Mode() == CaptureMode::GPS;
    return HasMap() && runsByItself && (IsIdle() || State() == ViewState::Paused);
}

void CMapView::StartCollecting() {
    if (State() == ViewState::Paused) {
        BeginScanAt(m_recorder.SegmentStart());
        return;
    }
    if (m_recorder.Mode() == CaptureMode::Continuous)
        m_messageStrip->Show(tr("Click on your current location to start collecting."));
    if (PrepareCollecting())
        BeginScanAt({});
}

/// True when scanning needs no click to begin.
bool CMapView::PrepareCollecting() {
    if (m_recorder.Mode() == CaptureMode::Continuous)
        m_recorder.SetState(ViewState::AwaitingWalkStart);
    if (m_recorder.Mode() != CaptureMode::GPS)
        return false;

    if (!m_survey.gps.IsSet()) {
        const QString advice = tr("Your GPS location has not been set for this survey file yet.\n\n"
                                  "Make sure your GPS device is attached and turned on, and that you\n"
                                  "have a good GPS signal.  Then click on your location on the survey map.");
        if (ShowMessageBoxAt(this, kNoMessagePoint, advice, QMessageBox::Information,
                             QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return false;
        m_messageStrip->Show(tr("Click on your current location to set GPS location and start collecting."));
    }
    m_recorder.SetState(ViewState::AwaitingGPS);
    return m_survey.gps.IsSet();
}

void CMapView::BeginScanAt(QPoint positionMm) {
    if (m_recorder.Mode() == CaptureMode::SinglePoint)
        m_scene.ShowScanSpinner(SceneFromSurvey(positionMm));
    else if (m_recorder.Mode() == CaptureMode::Continuous)
        ShowPositionMarker(positionMm);
    else
        m_messageStrip->Show(tr("Waiting on GPS device..."));
    m_recorder.BeginScanAt(positionMm);

    // Loaded while the first scan runs, so that the first point is heard too.
    if (!m_collectSound && CConfig::GetSoundEffects() && HasAudioOutput()) {
        m_collectSound = new QSoundEffect(this);
        m_collectSound->setSource(QUrl("qrc:/sounds/Collect.wav"));
    }
}

void CMapView::PlayCollectSound() {
    if (m_collectSound && m_collectSound->isLoaded() && !m_collectSound->isPlaying() && CConfig::GetSoundEffects())
        m_collectSound->play();
}

void CMapView::ShowMarker(MarkerItem& marker, QPoint positionMm) {
    marker.setPos(SceneFromSurvey(positionMm));
    marker.show();
    const int margin = qRound(marker.boundingRect().width() / 2);
    ensureVisible(QRectF(marker.pos(), marker.pos()), margin, margin);
}

void CMapView::PlaceWalkedPoints(QPoint endMm) {
    const SurveyRecorder::Changes changes = m_recorder.PlaceWalkedPoints(endMm);
    if (!changes.placed)
        return;
    m_messageStrip->Hide();
    ShowRecorded(changes);
    ShowPositionMarker(endMm);
}

bool CMapView::IsFarOffMap(const _ScanSample& sample) const {
    constexpr double ToleratedMapSizes = 9;
    const QSizeF margin = sceneRect().size() * ToleratedMapSizes;
    const QRectF tolerated = sceneRect() + QMarginsF(margin.width(), margin.height(), margin.width(), margin.height());
    return !tolerated.contains(SceneFromSurvey(sample.x, sample.y));
}

void CMapView::OnScanResult(const _ScanSample& sample) {
    if (!m_recorder.Accepts(sample)) {
        if (m_recorder.SoundsFor(sample))
            PlayCollectSound();
        return;
    }
    const bool byGPS = m_recorder.Mode() == CaptureMode::GPS;
    if (byGPS && IsFarOffMap(sample)) {
        StopCollecting();
        const QString advice = tr("The location reported by your GPS device is far off of this map. Improve your GPS's "
                                  "accuracy or use Set GPS Location to change the location of this map.");
        if (ShowMessageBoxAt(this, kNoMessagePoint, advice, QMessageBox::Critical,
                             QMessageBox::Retry | QMessageBox::Cancel) == QMessageBox::Retry)
            StartCollecting();
        return;
    }

    const SurveyRecorder::Changes changes = m_recorder.Record(sample);
    m_lastCreated = *changes.created;
    // The pane goes first: a selection of "All" must not take in the access points that were just heard.
    emit APListGrew();
    emit DataPointMeasured(*changes.created);
    ShowRecorded(changes);
    m_scene.StopScanSpinner();
    if (byGPS) {
        m_messageStrip->Hide();
        ShowPositionMarker({sample.x, sample.y});
    }
    m_shell.statusBar.SetText(
        ScanStatusText(CalcDataEntryStats(*changes.created, m_scene.DataPoints().SelectedAPSet())));
    m_shell.statusBar.SetCount(m_survey.nextIndex);
    PlayCollectSound();
}

void CMapView::ShowRecorded(const SurveyRecorder::Changes& changes) {
    if (!changes.placed)
        return;
    m_scene.DataPoints().UpdateDataPoints(changes.rederived);
    m_scene.UpdateSceneRect();
    if (!m_scene.DataPoints().SelectedAPSet().IsEmpty())
        m_analysis.UpdateHeatmap();
}

void CMapView::OnPauseCollecting() {
    m_scene.PositionMarker().hide();
    m_recorder.Pause();
}

void CMapView::StopCollecting() {
    if (IsIdle())
        return;
    m_scene.PositionMarker().hide();
    m_scene.GPSMarker().hide();
    m_scene.StopScanSpinner();
    m_messageStrip->Hide();
    m_lastCreated.reset();

    // The tables may show a scan that is discarded now.
    const bool endsWalk = m_recorder.Mode() == CaptureMode::Continuous;
    if (endsWalk)
        emit DataAboutToChange();
    m_recorder.Stop();
    if (endsWalk)
        emit DataChanged();
    m_shell.statusBar.SetCount(m_survey.nextIndex);
}

void CMapView::OnMissingProperties(int mask) {
    if (!m_warnOfMissingProperties)
        return;
    // Not waited for: the scan that it is about has yet to be recorded.
    delete m_wirelessProperties;
    m_wirelessProperties = new CWirelessProperties(mask, this);
    m_wirelessProperties->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_wirelessProperties, &QDialog::finished, this, [this] {
        m_warnOfMissingProperties =
            m_wirelessProperties->Choice() == CWirelessProperties::WarningChoice::WhenPropertiesChange;
    });
    m_wirelessProperties->show();
}
