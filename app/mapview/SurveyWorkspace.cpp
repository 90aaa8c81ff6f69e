#include "app/mapview/SurveyWorkspace.h"

#include "app/document/APLabel.h"
#include "app/heatmap/SurveyDataExport.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/mapview/CAPTreeView.h"
#include "app/mapview/CExportImage.h"
#include "app/mapview/CMapView.h"
#include "app/mapview/CSurveyFrame.h"
#include "app/mapview/UpdateCheck.h"
#include "app/mapview/tables/CNoiseDetails.h"
#include "app/mapview/tables/CWiFiDetails.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/MasterAPNames.h"
#include "app/shell/widgets/CMyStatusBar.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMenu>
#include <QSplitter>

namespace {

const QString SplitterKey = QStringLiteral("APPaneSplitter");

} // namespace

SurveyWorkspace::SurveyWorkspace(const Shell& shell, QWidget* parent)
    : Workspace(parent), m_shell(shell), m_splitter(new QSplitter(this)),
      m_apPane(new CAPTreeView(shell.document, shell.masterNames, m_splitter)),
      m_frame(new CSurveyFrame(shell, m_splitter)),
      m_updateCheck(new UpdateCheck(UpdateService::OfThisBuild(), *this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_splitter);
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setCollapsible(1, false);
    if (!m_splitter->restoreState(CConfig::Value(SplitterKey).toByteArray()))
        m_splitter->setSizes({270, 1000});

    ConnectPanes();
    BindMapCommands();
    BindCollectingCommands();
    BindTableCommands();
    shell.commands.Bind(Command::CheckForUpdates, {[this] { m_updateCheck->CheckForUpdates(true); }});
    QTimer::singleShot(0, this, [this] { m_updateCheck->CheckForUpdates(false); });
}

CMapView& SurveyWorkspace::MapView() const {
    return m_frame->MapView();
}

void SurveyWorkspace::SetUndoQuery(std::function<bool()> hasUndoCommands) {
    MapView().SetUndoQuery(std::move(hasUndoCommands));
}

void SurveyWorkspace::SetSaveQuery(std::function<bool()> saveModified) {
    m_updateCheck->SetSaveQuery(std::move(saveModified));
}

void SurveyWorkspace::ConnectPanes() {
    CMapView* map = &MapView();
    connect(&m_shell.document, &CZubDoc::AboutToBeReplaced, this, [this, map] {
        m_frame->ResetTables();
        map->ClearScene();
        m_apPane->Tree().DeleteAllItems();
    });
    connect(&m_shell.document, &CZubDoc::Replaced, this, &SurveyWorkspace::OnSurveyReplaced);
    connect(&m_shell.masterNames, &MasterAPNames::Changed, this, [this] {
        if (!ApplyMasterAPNames(m_shell.document, m_shell.masterNames))
            return;
        m_shell.document.SetModifiedFlag();
        OnAPNamesChanged();
    });

    connect(m_apPane, &CAPTreeView::APFilterChanged, map, &CMapView::OnAPFilterChanged);
    connect(m_apPane, &CAPTreeView::ThresholdsChanged, &map->Analysis(), &MapAnalysis::RecolorHeatmap);
    connect(&map->Analysis(), &MapAnalysis::HeatmapChanged, m_apPane,
            [this, map] { m_apPane->ShowHeatmapLevels(map->Analysis().Heatmap().levels); });
    connect(m_apPane, &CAPTreeView::MarkLocationsChanged, map, &CMapView::RefreshAPLocations);
    connect(m_apPane, &CAPTreeView::TransparencyChanged, map, &CMapView::SetHeatmapOpacity);
    connect(m_apPane, &CAPTreeView::APRenamed, this, &SurveyWorkspace::OnAPNamesChanged);

    connect(map, &CMapView::APListGrew, m_apPane, &CAPTreeView::OnUpdate);
    connect(map, &CMapView::APListCleared, m_apPane, &CAPTreeView::OnInitialUpdate);
    connect(map, &CMapView::APNamesChanged, this, &SurveyWorkspace::OnAPNamesChanged);
    connect(map, &CMapView::FloorPlanChanged, this, &SurveyWorkspace::FloorPlanChanged);
    connect(map, &CMapView::ScaleChanged, this, &SurveyWorkspace::ScaleChanged);
    connect(map, &CMapView::SurveyPropertiesChanged, this, &SurveyWorkspace::SurveyPropertiesChanged);
}

void SurveyWorkspace::OnSurveyReplaced() {
    m_apPane->OnInitialUpdate();
    MapView().InitView();
    if (m_shell.document.IsOpen())
        m_updateCheck->CheckForUpdates(false);
}

void SurveyWorkspace::OnAPNamesChanged() {
    m_apPane->Tree().RefreshAPLabels();
    m_frame->UpdateAPNames();
    emit APNamesChanged();
}

/// Other layouts can rename access points, and change the colours and the confidence radius.
void SurveyWorkspace::Activated() {
    m_shell.statusBar.SetSignal(0, 0);
    m_apPane->OnInitialUpdate();
    m_frame->UpdateAPNames();
    MapView().OnAPFilterChanged();
    MapView().setFocus();
}

void SurveyWorkspace::OptionsChanged() {
    m_apPane->UpdateColorButtons();
    MapView().OnOptionsChanged();
}

void SurveyWorkspace::SaveState() {
    CConfig::SetValue(SplitterKey, m_splitter->saveState());
    m_frame->SaveSplitterState();
}

void SurveyWorkspace::BindMapCommands() {
    CMapView* map = &MapView();
    const auto on = [map](auto member) { return [map, member] { return (map->*member)(); }; };
    const auto hasMap = on(&CMapView::HasMap);
    // The keys are for whichever pane has the focus, but a menu item can only mean the map.
    const auto selecting = [map](std::function<void()> select) {
        return [map, select] {
            if (!QGuiApplication::keyboardModifiers().testFlag(Qt::ControlModifier))
                map->setFocus();
            select();
        };
    };
    const auto zoomIs = [map](auto question) { return [map, question] { return (map->Zoom().*question)(); }; };
    const auto canZoom = [map](auto question, bool answer) {
        return [=] { return map->HasMap() && (map->Zoom().*question)() == answer; };
    };

    const std::pair<Command, CommandHandler> handlers[] = {
        {Command::ExportImage,
         {[=, this] { map->OnExportImage(m_apPane->Tree().GetCheckedItemsText()); }, on(&CMapView::CanExportImage)}},
        {Command::SelectAll, {selecting(on(&CMapView::OnSelectAll)), on(&CMapView::CanSelectAll)}},
        {Command::SelectAllDataPoints,
         {selecting(on(&CMapView::OnSelectAllDataPoints)), on(&CMapView::CanSelectAllDataPoints)}},
        {Command::SelectAllAPMarkers,
         {selecting([map] { map->OnSelectAllAPMarkers(); }), on(&CMapView::CanSelectAllAPMarkers)}},
        {Command::SelectNone, {on(&CMapView::OnSelectNone), on(&CMapView::HasSelection)}},
        {Command::MultiSelect, {on(&CMapView::ToggleMultiSelect), hasMap, on(&CMapView::IsMultiSelect)}},
        {Command::ClearAll, {on(&CMapView::OnClearAll), on(&CMapView::CanClearAll)}},
        {Command::ClearDataPoints, {on(&CMapView::OnClearDataPoints), on(&CMapView::CanClearDataPoints)}},
        {Command::ClearLastDataSegment, {on(&CMapView::OnClearLastDataSegment), on(&CMapView::CanClearDataPoints)}},
        {Command::ClearAPMarkers, {on(&CMapView::OnClearAPMarkers), on(&CMapView::CanClearAPMarkers)}},
        {Command::ZoomIn, {on(&CMapView::OnZoomIn), canZoom(&MapZoom::CanZoomIn, true)}},
        {Command::ZoomOut, {on(&CMapView::OnZoomOut), canZoom(&MapZoom::CanZoomOut, true)}},
        {Command::ZoomActualSize,
         {on(&CMapView::OnZoomActualSize), canZoom(&MapZoom::IsActualSize, false), zoomIs(&MapZoom::IsActualSize)}},
        {Command::ZoomAuto, {on(&CMapView::OnZoomAuto), canZoom(&MapZoom::IsAuto, false), zoomIs(&MapZoom::IsAuto)}},
        {Command::Rulers, {[map] { map->ShowRulers(!map->RulersShown()); }, {}, on(&CMapView::RulersShown)}},
        {Command::AddAPMarker, {on(&CMapView::OnAddAPMarker), on(&CMapView::CanAddAPMarker)}},
        {Command::SetGPSLocation, {on(&CMapView::OnSetGPSLocation), on(&CMapView::CanAddAPMarker)}},
        {Command::SetScale, {on(&CMapView::OnSetScale), on(&CMapView::CanEditPlan)}},
        {Command::SetNorth, {on(&CMapView::OnSetNorth), on(&CMapView::CanEditPlan)}}};
    for (const auto& [command, handler] : handlers)
        m_shell.commands.Bind(command, Layout::Survey, handler);

    m_shell.commands.Bind(Command::ExportSurveyData,
                          {[this] { OnExportSurveyData(); }, on(&CMapView::CanExportSurveyData)});
    m_shell.commands.Bind(Command::SurveyProperties,
                          {on(&CMapView::OnSurveyProperties), on(&CMapView::CanEditSurveyProperties)});
}

void SurveyWorkspace::BindCollectingCommands() {
    CMapView* map = &MapView();
    CommandTable& commands = m_shell.commands;
    for (const auto& [command, mode] : {std::pair(Command::CaptureSinglePoint, CaptureMode::SinglePoint),
                                        std::pair(Command::CaptureContinuous, CaptureMode::Continuous),
                                        std::pair(Command::CaptureGPS, CaptureMode::GPS)}) {
        commands.Bind(command, Layout::Survey,
                      {[map, mode] { map->ToggleCaptureMode(mode); }, [map] { return map->CanChangeCaptureMode(); },
                       [map, mode] { return map->GetCaptureMode() == mode; }});
    }
    const Collector* collector = &m_shell.collector;
    for (const auto& [command, content] :
         {std::pair(Command::CollectWiFi, ContentWiFi), std::pair(Command::CollectSpectrum, ContentSpectrum)}) {
        commands.Bind(command, Layout::Survey,
                      {[map, content] { map->ToggleCollectContent(content); },
                       [=] { return map->HasMap() && (content == ContentWiFi || collector->HasSpectrum()); },
                       [=] { return (collector->GetCollectorState() & content) != 0; }});
    }
    commands.Bind(Command::StartCollecting, Layout::Survey,
                  {[map] { map->StartCollecting(); }, [map] { return map->CanStartCollecting(); }});
    commands.Bind(Command::PauseCollecting, Layout::Survey,
                  {[map] { map->OnPauseCollecting(); }, [map] { return map->CanPause(); }});
    // A walk goes on while another layout is shown, so Esc must reach it from there.
    commands.Bind(Command::Stop, {[map] { map->StopCollecting(); }, [map] { return map->CanStop(); }});
}

void SurveyWorkspace::BindTableCommands() {
    CWiFiDetails* wifi = &m_frame->WiFiTable();
    m_shell.commands.Bind(Command::WiFiColumns, Layout::Survey, {[] {}});
    QMenu* columns = m_shell.commands.Action(Command::WiFiColumns)->menu();
    const QStringList titles = CWiFiDetails::GetWiFiDetailsColumnTitles();
    for (int column = CWiFiDetails::PointColumn; column < titles.size(); ++column) {
        QAction* action = columns->addAction(titles[column], wifi,
                                             [wifi, column](bool shown) { wifi->SetColumnHidden(column, !shown); });
        action->setCheckable(true);
        action->setChecked(!wifi->isColumnHidden(column));
    }

    CNoiseDetails* noise = &m_frame->NoiseTable();
    const auto bindMode = [&](Command command, bool channels, bool hide) {
        const auto choose = [=, this] {
            noise->SetDisplayMode(channels, hide);
            m_frame->SetInterferenceHidden(hide);
        };
        const auto isChosen = [=] {
            return noise->IsSwitchedOff() == hide && (hide || noise->ShowsChannels() == channels);
        };
        m_shell.commands.Bind(command, Layout::Survey, {choose, {}, isChosen});
    };
    bindMode(Command::InterferenceChannels, true, false);
    bindMode(Command::InterferenceFrequencies, false, false);
    bindMode(Command::InterferenceHide, true, true);
}

void SurveyWorkspace::OnExportSurveyData() {
    QFileDialog chooser(this, tr("Export Survey Data"));
    chooser.setAcceptMode(QFileDialog::AcceptSave);
    // Our own dialog, so that it can say what the file will hold.
    chooser.setOption(QFileDialog::DontUseNativeDialog);
    chooser.setNameFilters({tr("CSV Files (*.csv)"), tr("All Files (*)")});
    chooser.setDefaultSuffix("csv");
    const QString surveyPath = m_shell.document.FilePath();
    chooser.setDirectory(surveyPath.isEmpty() ? DocumentsFolder()
                                              : FolderOrDocuments(QFileInfo(surveyPath).absolutePath()));
    if (const QString name = CExportImage::DefaultName(surveyPath); !name.isEmpty())
        chooser.selectFile(name + ".csv");
    if (auto* grid = qobject_cast<QGridLayout*>(chooser.layout())) {
        auto* note = new QLabel(ExportNote());
        note->setObjectName("exportNote");
        note->setTextFormat(Qt::PlainText); // network names are anyone's to choose
        note->setWordWrap(true);
        grid->addWidget(note, grid->rowCount(), 0, 1, grid->columnCount());
    }
    if (chooser.exec() != QDialog::Accepted)
        return;
    if (const Status status = ExportSurveyData(m_shell.document, chooser.selectedFiles().value(0)); !status)
        ShowWarning(this, status.Message());
}

QString SurveyWorkspace::ExportNote() const {
    const CAPTreeCtrl& tree = m_apPane->Tree();
    const CAPTreeCtrl::CheckCounts counts = tree.CountChecked();
    const QString chosen = counts.checkedAPs == counts.allAPs ? tr("all %n access points", nullptr, counts.allAPs)
                                                              : tr("%1 of %2 access points: %3")
                                                                    .arg(counts.checkedAPs)
                                                                    .arg(counts.allAPs)
                                                                    .arg(tree.GetCheckedItemsText());
    return tr("The heat map cells, the estimated locations and the readings follow the access points checked in the "
              "list beside the map (now %1). Every data point is listed with its number and time; a point where "
              "none of them was heard has a row without readings.")
        .arg(chosen);
}
