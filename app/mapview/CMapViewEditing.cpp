#include "app/mapview/CMapView.h"

#include "app/mapview/CMsgArea.h"
#include "app/mapview/CRefPropsDialog.h"
#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/widgets/CMyStatusBar.h"

namespace {

/// Unlike QWidget::hasFocus, this holds while a menu is open or closing.
bool IsFocusOfWindow(const QWidget& widget) {
    return widget.window()->focusWidget() == &widget;
}

} // namespace

void CMapView::OnSelectAll() {
    OnSelectAllDataPoints();
    OnSelectAllAPMarkers(false);
}

void CMapView::OnSelectAllDataPoints() {
    if (!IsFocusOfWindow(*this))
        return;
    m_scene.clearSelection();
    m_scene.Select(AllDataPoints(m_survey));
}

void CMapView::OnSelectAllAPMarkers(bool bClearFirst) {
    if (!IsFocusOfWindow(*this))
        return;
    if (bClearFirst)
        m_scene.clearSelection();
    m_scene.Select(AllAPMarkers(m_survey));
}

bool CMapView::SelectAdjacentDataPoint(bool forward, bool keepSelection) {
    const std::vector<const _DataEntry*> selected = m_scene.SelectedDataPoints();
    if (selected.empty())
        return false;
    const DataPointLayer& points = m_scene.DataPoints();
    const int step = forward ? 1 : -1;
    for (int index = (forward ? selected.front() : selected.back())->index; index >= 0 && index < points.Count();
         index += step) {
        DataPointItem* item = points.Item(index);
        if (item->isSelected() || !item->isVisible())
            continue;
        if (!keepSelection)
            m_scene.clearSelection();
        item->setSelected(true);
        ensureVisible(QRectF(item->pos(), item->pos()), 2 * MarkerHalfWidth(), 2 * MarkerHalfWidth());
        break;
    }
    return true;
}

bool CMapView::Ask(const QString& question) {
    const bool yes = AskYesNoAt(this, question, m_messagePoint);
    setFocus();
    return yes;
}

/// Selects what would go while the question is open.
bool CMapView::ConfirmDeletion(const QString& question, const std::vector<const _DataEntry*>& points,
                               const std::vector<const _RAPEntry*>& markers) {
    m_scene.clearSelection();
    m_scene.Select(points);
    m_scene.Select(markers);
    if (Ask(question))
        return true;
    m_scene.clearSelection();
    return false;
}

void CMapView::EditDataPoints(const std::function<void()>& edit) {
    emit DataAboutToChange();
    m_lastCreated.reset();
    m_scene.DataPoints().Clear();
    edit();
    m_scene.DataPoints().RedrawDataPoints();
    m_scene.Markers().Sync();
    if (m_scene.DataPoints().Count() == 0)
        m_analysis.Clear();
    OnAPFilterChanged();
    m_scene.UpdateSceneRect();
    m_shell.statusBar.SetCount(m_survey.nextIndex);
    emit DataChanged();
}

void CMapView::Delete(const std::vector<const _DataEntry*>& points, const std::vector<const _RAPEntry*>& markers) {
    if (!markers.empty()) {
        const size_t proposals = m_survey.movedMarkers.size();
        DeleteAPMarkers(m_survey, markers);
        OnMarkersChanged(m_survey.movedMarkers.size() != proposals);
    }
    if (!points.empty())
        EditDataPoints([&] { DeleteDataPoints(m_survey, points); });
}

bool CMapView::CanClearAll() const {
    return CanClearDataPoints() || CanClearAPMarkers() || (HasMap() && IsIdle() && !m_survey.accessPoints.empty());
}

void CMapView::OnClearAll() {
    if (!ConfirmDeletion(tr("Are you sure you want to delete all collected survey data, AP Markers, and discovered APs "
                            "for this survey?"),
                         AllDataPoints(m_survey), AllAPMarkers(m_survey)))
        return;
    EditDataPoints([this] { ClearSurvey(m_survey); });
    emit APListCleared();
}

void CMapView::OnClearAPMarkers() {
    const std::vector<const _RAPEntry*> markers = AllAPMarkers(m_survey);
    if (ConfirmDeletion(tr("Are you sure you want to delete all the AP Markers?"), {}, markers))
        Delete({}, markers);
}

void CMapView::OnClearDataPoints() {
    const std::vector<const _DataEntry*> points = AllDataPoints(m_survey);
    if (ConfirmDeletion(tr("Are you sure you want to delete all the collected survey data?"), points, {}))
        Delete(points, {});
}

void CMapView::OnClearLastDataSegment() {
    const std::vector<const _DataEntry*> points = LastDataSegment(m_survey);
    if (ConfirmDeletion(
            tr("Are you sure you want to delete all the data points collected in between the last start and stop?"),
            points, {}))
        Delete(points, {});
}

void CMapView::onDeleteTriggered() {
    const std::vector<const _DataEntry*> points = m_scene.SelectedDataPoints();
    const std::vector<const _RAPEntry*> markers = m_scene.SelectedAPMarkers();
    if (markers.empty()) {
        DeleteSelectedDataPoints(points);
    } else if (points.empty()) {
        const QString what = markers.size() == 1 ? tr("AP Marker") : tr("AP Markers");
        if (ConfirmDeletion(tr("Are you sure you want to delete the selected %1?").arg(what), {}, markers))
            Delete({}, markers);
    } else if (Ask(tr("Are you sure you want to delete the selected data points and AP Markers?"))) {
        Delete(points, markers);
    }
}

void CMapView::DeleteSelectedDataPoints(const std::vector<const _DataEntry*>& points) {
    if (points.empty())
        return;
    const int index = points.front()->index;
    const bool single = points.size() == 1;
    if (!Ask(single ? tr("Deleting data point #%1\n\nAre you sure?").arg(index + 1)
                    : tr("Deleting %1 data points\n\nAre you sure?").arg(points.size())))
        return;
    Delete(points, {});
    // So that the user can go on deleting.
    if (const int count = m_scene.DataPoints().Count(); single && count > 0)
        m_scene.DataPoints().Item(std::min(index, count - 1))->setSelected(true);
}

void CMapView::FinishMove() {
    m_scene.SetMoveMode(false);
    if (m_scene.DataPoints().CommitMoves()) {
        emit DataAboutToChange();
        DataPointsMoved(m_survey);
        m_scene.DataPoints().Refresh();
        m_analysis.UpdateHeatmap();
        emit DataChanged();
    }
    OnMarkersChanged(std::exchange(m_proposalAnchorMoved, false));
}

void CMapView::OnAddAPMarker() {
    m_recorder.SetState(ViewState::AwaitingAPMarkerClick);
    m_messageStrip->Show(tr("Click on map to place AP Marker."));
}

void CMapView::PlaceAPMarker(QPoint positionMm) {
    m_messageStrip->Hide();
    m_recorder.SetState(ViewState::Idle);
    AddAPMarker(m_survey, positionMm);
    OnMarkersChanged(false);
}

void CMapView::onAPPropertiesTriggered(_RAPEntry& marker) {
    CRefPropsDialog dialog(m_survey, m_shell.masterNames, marker, this);
    if (dialog.exec() == QDialog::Accepted) {
        LinkAPMarker(m_survey, marker, dialog.LinkedAPIndex(), dialog.Name());
        OnMarkersChanged(true);
    }
    // Access points can be renamed in the dialog, whichever way it is left.
    emit APNamesChanged();
}

void CMapView::ProposeLocation(const _MovedRefAP& proposal) {
    SetProposal(m_survey, proposal);
    OnMarkersChanged(true);
}
