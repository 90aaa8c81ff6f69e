#include "app/mapview/CMapView.h"

#include "app/document/CMapCoords.h"
#include "app/mapview/CMsgArea.h"
#include "app/mapview/CSetNorth.h"
#include "app/mapview/CSetScale.h"
#include "app/mapview/model/FloorPlanImage.h"
#include "app/mapview/model/SurveyEdits.h"
#include "app/mapview/scene/SceneExport.h"
#include "app/shell/widgets/CGPSLocation.h"
#include "app/shell/widgets/CPropertiesSheet.h"

#include <QInputDialog>

namespace {

QString LoadFailureText(const QString& path, const QString& reason) {
    return CMapView::tr("The image file could not be loaded.") + "\n\n" + path + '\n' + reason;
}

/// From 0; nothing if the user cancels.
std::optional<int> ChoosePage(const QString& path, QWidget* parent) {
    const int pages = CountPdfPages(path);
    if (pages <= 1)
        return 0;
    bool chosen = false;
    const QString question = CMapView::tr("The file has %1 pages. Which one is the floor plan?").arg(pages);
    const int page = QInputDialog::getInt(parent, CMapView::tr("Floor Plan Page"), question, 1, 1, pages, 1, &chosen);
    return chosen ? std::optional(page - 1) : std::nullopt;
}

FloorPlanImage ReadWithWaitCursor(const QString& path, int page) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    FloorPlanImage plan = ReadFloorPlanFile(path, page);
    QApplication::restoreOverrideCursor();
    return plan;
}

} // namespace

/// Shows the plan that the survey stores. Returns a message on failure.
QString CMapView::LoadSurveyImage() {
    if (QImage stored = DecodeStoredPlan(m_survey.mapImage); !stored.isNull()) {
        ShowFloorPlan(std::move(stored), false);
        return {};
    }
    // Somebody else's survey could name any picture of this user's, and so get it into a report. The file is read
    // only once the user has accepted it in Survey Properties, which opens next.
    const QString& path = m_survey.props.imageFilenameOriginal;
    if (path.isEmpty())
        return {};
    return LoadFailureText(path, tr("The survey holds no copy of it. Confirm this file or choose another."));
}

void CMapView::ShowFloorPlan(QImage plan, bool resetOrigin) {
    if (!plan.isNull())
        PlaceFloorPlan(m_survey.props, plan.size(), resetOrigin);
    m_scene.UpdateFloorPlanLayer(std::move(plan));
}

void CMapView::OnSurveyProperties() {
    CPropertiesSheet sheet(m_survey.props, this);
    if (sheet.exec() != QDialog::Accepted)
        return;
    _SurveyProps props = sheet.Props();
    const bool planChosen = sheet.ImageChosen() || (!HasMap() && !props.imageFilenameOriginal.isEmpty());
    const bool planChanged = planChosen && ReplaceFloorPlan(props);
    if (!planChanged) {
        props.imageFilenameOriginal = m_survey.props.imageFilenameOriginal;
        props.scaleConfirmed = m_survey.props.scaleConfirmed;
        m_survey.props = props;
    }
    m_survey.SetModifiedFlag();
    emit SurveyPropertiesChanged(planChanged);

    if (HasMap() && !m_survey.props.scaleConfirmed && planChosen == planChanged) {
        m_shell.SwitchView(Layout::Survey);
        OnSetScale();
    }
}

/// Takes over the properties with the plan that they name. The survey's plan may be the only copy there is, so nothing
/// changes unless the new one could be read.
bool CMapView::ReplaceFloorPlan(const _SurveyProps& props) {
    FloorPlanImage plan;
    if (const QString& path = props.imageFilenameOriginal; !path.isEmpty()) {
        const std::optional<int> page = ChoosePage(path, this);
        if (!page)
            return false;
        plan = ReadWithWaitCursor(path, *page);
        if (plan.image.isNull()) {
            ShowWarning(this, LoadFailureText(path, plan.error));
            return false;
        }
    }

    delete m_setScale;
    m_scene.ScaleLine().Reset();
    const int oldHeightMm = m_survey.props.height;
    m_survey.props = props;
    m_survey.mapImage = plan.encoded;
    ShowFloorPlan(plan.image, m_survey.entries.empty() && m_survey.markers.empty());
    m_scene.UpdateSceneRect();
    ApplyZoom(true);
    centerOn(sceneRect().topLeft());
    m_analysis.UpdateHeatmap();
    emit FloorPlanChanged(oldHeightMm - m_survey.props.height);
    return true;
}

void CMapView::OnSetScale() {
    if (!m_setScale || !m_setScale->isVisible()) {
        m_setScale = new CSetScale(m_survey, *this);
        m_setScale->show();
    }
    m_setScale->raise();
    m_setScale->activateWindow();
}

void CMapView::UpdateSetScaleLine() {
    constexpr int MarginPixels = 50;
    // Markers beside a small plan would be lost again the next time.
    m_scene.ScaleLine().Show(mapToScene(viewport()->rect()).boundingRect() & sceneRect());
    const QLineF line = m_scene.ScaleLine().Line();
    ensureVisible(QRectF(line.p1(), line.p2()).normalized(), MarginPixels, MarginPixels);
}

int CMapView::SetScaleLinePixels() {
    return TruncateToInt(m_scene.ScaleLine().Line().length() / MmPerPixel() + 0.5);
}

void CMapView::ApplyNewScale(bool movePoints, float mmPerPixel) {
    const float ratio = mmPerPixel / m_survey.props.scale;
    const QPointF centreOnPlan = (mapToScene(viewport()->rect().center()) - m_scene.FloorPlanRect().topLeft()) * ratio;

    emit DataAboutToChange();
    m_analysis.Clear();
    RescaleSurvey(m_survey, mmPerPixel, movePoints);
    ShowFloorPlan(m_scene.FloorPlan(), false);
    const QPoint centreMm = RescaleCentre(m_survey.props, movePoints);
    m_recorder.Rescale(centreMm, ratio);
    m_scene.RescaleHelpers(SceneFromSurvey(centreMm), ratio);
    m_scene.DataPoints().Refresh();
    OnMarkersChanged(true);
    m_analysis.UpdateAPLocations(true);
    emit DataChanged();

    ApplyZoom(true);
    centerOn(m_scene.FloorPlanRect().topLeft() + centreOnPlan);
    emit ScaleChanged(ratio, movePoints);
}

void CMapView::OnSetNorth() {
    CSetNorth dialog(m_survey.gps.mapNorth, m_scene.FloorPlan(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    m_survey.gps.mapNorth = dialog.Offset();
    m_shell.collector.SetCollectorNorth(dialog.Offset());
    m_survey.SetModifiedFlag();
}

void CMapView::OnSetGPSLocation() {
    const QString advice = tr("You will now set the latitude and longitude of a location on\n"
                              "your map.  Click on a spot on the map where you know the\n"
                              "GPS location.  Press the Stop button to cancel.");
    if (ShowMessageBoxAt(this, kNoMessagePoint, advice, QMessageBox::Information,
                         QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    m_recorder.SetState(ViewState::AwaitingGPSLocationClick);
    m_messageStrip->Show(tr("Click on map to enter that location's latitude/longitude."));
}

void CMapView::ChooseGPSLocation(QPoint positionMm) {
    ShowGPSMarker(positionMm);
    CGPSLocation(m_survey, positionMm, this).exec();
    m_messageStrip->Hide();
    m_scene.GPSMarker().hide();
    m_recorder.SetState(ViewState::Idle);
}

void CMapView::OnExportImage(const QString& title) {
    m_analysis.Finish();
    const auto write = [&](const ImageExport& chosen) {
        return SaveImage(ExportSurveyMap(m_scene, MmPerPixel(), chosen.size, chosen.overlays, title), chosen.path);
    };
    CExportImage(CExportImage::Mode::SurveyMap, sceneRect().size() / MmPerPixel(),
                 CExportImage::DefaultName(m_survey.FilePath()), write, this)
        .exec();
}
