#include "app/mapview/CMapView.h"

#include "app/document/MovedMarkers.h"
#include "app/mapview/model/SurveyEdits.h"

#include <QMenu>

namespace {

constexpr double MaxDragPixels = 3;
/// Lifting the fingers after a pinch can look like a long press.
constexpr int QuietAfterPinchMs = 300;

struct MenuEntry {
    QString text;
    QString statusTip;
    std::function<void()> run;
    bool enabled = true;
    std::optional<bool> checked = {};
};

void Add(QMenu& menu, const MenuEntry& entry) {
    QAction* action = menu.addAction(entry.text, entry.run);
    action->setStatusTip(entry.statusTip);
    action->setEnabled(entry.enabled);
    action->setCheckable(entry.checked.has_value());
    action->setChecked(entry.checked.value_or(false));
}

/// The key is only shown; the map or the window handles it.
QString WithKey(const QString& text, const QKeySequence& key) {
    return text + '\t' + key.toString(QKeySequence::NativeText);
}

} // namespace

void CMapView::ShowContextMenu(const QPoint& pos) {
    if (!m_survey.IsOpen() || DistanceFromPress(pos) > MaxDragPixels ||
        (m_sincePinch.isValid() && m_sincePinch.elapsed() < QuietAfterPinchMs))
        return;

    QGraphicsItem* clicked = nullptr;
    bool overOtherMarker = false;
    for (QGraphicsItem* item : items(pos)) {
        if (!clicked && (item->flags() & QGraphicsItem::ItemIsSelectable))
            clicked = item;
        overOtherMarker |=
            item->zValue() == ZValue(MapLayer::APLocations) || item->zValue() == ZValue(MapLayer::Proposals);
    }
    if (!clicked && overOtherMarker)
        return;
    if (!clicked || (!clicked->isSelected() && !QApplication::keyboardModifiers().testFlag(Qt::ControlModifier)))
        m_scene.clearSelection();
    if (clicked)
        clicked->setSelected(true);

    QMenu menu(this);
    if (const auto* point = qgraphicsitem_cast<DataPointItem*>(clicked))
        AddDataPointActions(menu, point->Entry());
    else if (const auto* marker = qgraphicsitem_cast<APMarkerItem*>(clicked))
        AddAPMarkerActions(menu, marker->Entry());
    else
        AddGeneralActions(menu);
    menu.exec(viewport()->mapToGlobal(pos));
}

void CMapView::AddGeneralActions(QMenu& menu) {
    const auto addMode = [&](const QString& text, const QString& tip, CaptureMode mode) {
        const bool enabled = mode == CaptureMode::Off ? GetCaptureMode() != mode : CanChangeCaptureMode();
        Add(menu, {text, tip, [this, mode] { ToggleCaptureMode(mode); }, enabled, GetCaptureMode() == mode});
    };
    addMode(tr("Single &Point Capture Mode"),
            tr("Click survey map to add a single data point by scanning for nearby access points"),
            CaptureMode::SinglePoint);
    addMode(tr("&Continuous Capture Mode"), tr("Collect many data points in a line--click wherever you turn"),
            CaptureMode::Continuous);
    addMode(tr("&GPS Capture Mode"), tr("Collect data points continuously and use GPS for location"), CaptureMode::GPS);
    addMode(WithKey(tr("Capture Mode &Off"), Qt::Key_Escape), tr("Don't add any new data points"), CaptureMode::Off);

    menu.addSeparator();
    Add(menu, {tr("Change Survey &Map..."), tr("Change the image that is used as the background"),
               [this] { OnSurveyProperties(); }, CanEditSurveyProperties()});
    const auto addShown = [&](const QString& text, const QString& tip, ScanContent content) {
        const int shown = m_scene.DataPoints().ShownContent();
        Add(menu, {text, tip, [=, this] { m_scene.DataPoints().SetShownContent(shown ^ content); }, HasMap(),
                   (shown & content) != 0});
    };
    addShown(tr("Show &Wi-Fi Data Points"), tr("Overlay Wi-Fi data points on the survey map"), ContentWiFi);
    addShown(tr("Show &Interference Data Points"), tr("Overlay interference data points on the survey map"),
             ContentSpectrum);

    menu.addSeparator();
    QMenu& select = *menu.addMenu(tr("&Select"));
    Add(select, {WithKey(tr("All &Data Points"), QKeySequence("Ctrl+A")), tr("Select all collected data points"),
                 [this] { OnSelectAllDataPoints(); }, CanSelectAllDataPoints()});
    Add(select, {tr("All AP &Markers"), tr("Select all access point markers"), [this] { OnSelectAllAPMarkers(); },
                 CanSelectAllAPMarkers()});
    Add(select, {WithKey(tr("&All"), QKeySequence("Ctrl+Shift+A")), tr("Select all data points and AP Markers"),
                 [this] { OnSelectAll(); }, CanSelectAll()});
    Add(select, {tr("&None"), tr("Unselect everything"), [this] { OnSelectNone(); }, HasSelection()});
}

void CMapView::AddDeleteAndMoveActions(QMenu& menu) {
    Add(menu, {tr("&Delete..."), tr("Delete the selected item."), [this] { onDeleteTriggered(); }});
    Add(menu, {tr("&Move"), tr("Move the selected item."), [this] { m_scene.SetMoveMode(true); }});
}

void CMapView::AddDataPointActions(QMenu& menu, const _DataEntry& entry) {
    const bool alone = m_scene.selectedItems().size() == 1;
    Add(menu,
        {WithKey(tr("&Next"), QKeySequence::MoveToNextChar), tr("Jump to the data point collected after this one."),
         [this] { SelectAdjacentDataPoint(true, false); }, alone && entry.index + 1 < m_scene.DataPoints().Count()});
    Add(menu, {WithKey(tr("&Previous"), QKeySequence::MoveToPreviousChar),
               tr("Jump to the data point collected before this one."),
               [this] { SelectAdjacentDataPoint(false, false); }, alone && entry.index > 0});
    AddDeleteAndMoveActions(menu);
    if (!entry.HasSpectrum())
        return;
    menu.addSeparator();
    Add(menu, {tr("&View in Spectrum Viewer..."), tr("View the spectrum data in the spectrum viewer."),
               [this, &entry] { m_spectrumViewer.View(m_survey, entry, *this, m_shell.statusBar); },
               alone && entry.timeMs > 0});
}

void CMapView::AddAPMarkerActions(QMenu& menu, _RAPEntry& marker) {
    const bool alone = m_scene.selectedItems().size() == 1;
    Add(menu, {tr("&Properties..."), tr("Edit AP properties and link it to a physical access point."),
               [this, &marker] { onAPPropertiesTriggered(marker); }, alone});
    AddDeleteAndMoveActions(menu);

    menu.addSeparator();
    const auto proposeBeside = [this, &marker] {
        const QPoint topLeft = SurveyFromScene(sceneRect().topLeft());
        const QPoint bottomRight = SurveyFromScene(sceneRect().bottomRight());
        const MapRect bounds{topLeft.x(), topLeft.y(), bottomRight.x(), bottomRight.y()};
        ProposeLocation(ProposalBeside(marker, MarkerHalfWidth() * MmPerPixel(), bounds));
    };
    Add(menu, {tr("Propose &New Location"), tr("Show predicted heatmap if this AP was moved."), proposeBeside,
               alone && marker.apIndex != kNoAP && !FindProposal(m_survey, marker.apIndex)});

    QMenu& sources = *menu.addMenu(tr("&Use Proposed Locations From"));
    for (ProposalSource source : GetListOfMovedAPs(m_survey, marker.apIndex, false))
        Add(sources, {source.name.replace('&', "&&"), {}, [this, source] { ProposeLocation(source.proposal); }, alone});
    if (sources.isEmpty())
        sources.addAction(tr("<None>"))->setEnabled(false);
}
