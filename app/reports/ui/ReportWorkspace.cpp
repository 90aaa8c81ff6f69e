#include "app/reports/ui/ReportWorkspace.h"

#include "app/collection/Collector.h"
#include "app/document/CZubDoc.h"
#include "app/mapview/CExportImage.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/output/ReportGenerator.h"
#include "app/reports/ui/BusyProgress.h"
#include "app/reports/ui/CRptAPCovView.h"
#include "app/reports/ui/CRptAPFilterView.h"
#include "app/reports/ui/CRptAPListView.h"
#include "app/reports/ui/CRptGenerate.h"
#include "app/reports/ui/CRptHeatmapView.h"
#include "app/reports/ui/CRptOverviewView.h"
#include "app/reports/ui/CRptPanelView.h"
#include "app/reports/ui/CRptPropView.h"
#include "app/reports/ui/CRptProperties.h"
#include "app/reports/ui/CRptTitlePageView.h"
#include "app/reports/ui/MapReportView.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/MasterAPNames.h"
#include "app/shell/widgets/Messages.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTimer>

namespace {

const QString ColumnsSetting = "reportColumns";
const QString LeftPanesSetting = "reportLeftPanes";

} // namespace

ReportWorkspace::ReportWorkspace(Shell& shell)
    : m_shell(shell), m_context(shell.document),
      m_panel(new CRptPanelView(shell.document, [this] { return CurrentView().SecondarySurvey(); })),
      m_properties(new CRptPropView(shell.document, [this] { return CurrentView().SecondarySurvey(); })),
      m_apFilter(new CRptAPFilterView(shell)), m_views(new QStackedWidget), m_columns(new QSplitter),
      m_leftPanes(new QSplitter(Qt::Vertical)) {
    using enum ReportItemKind;
    AddView<CRptEmptyView>({Unknown});
    AddView<CRptTitlePageView>({TitlePage, Image});
    AddView<CRptOverviewView>({Overview});
    AddView<CRptAPListView>({APList});
    AddView<CRptValueView>({ValueChart});
    AddView<CRptHeatmapView>({Heatmap, InterferenceHeatmap, DifferenceHeatmap});
    AddView<CRptAPCovView>({APCoverage, ChannelMap, DataRateMap, SurveyMap});
    m_context.confirm = [this](const QString& question) { return AskYesNo(this, question); };

    BuildLayout();
    ConnectPanes();
    BindCommands();
    setEnabled(false);
}

ReportWorkspace::~ReportWorkspace() {
    // The panes refer to the context, which would otherwise go first.
    m_active = false;
    m_properties->ShowItemsOptions({});
    delete m_columns;
}

template <typename View>
void ReportWorkspace::AddView(std::initializer_list<ReportItemKind> kinds) {
    auto* view = new View(ReportViewHost{m_shell, m_context, *m_properties});
    m_views->addWidget(view);
    for (const ReportItemKind kind : kinds)
        m_viewOfKind[kind] = view;
}

void ReportWorkspace::BuildLayout() {
    m_leftPanes->addWidget(m_panel);
    m_leftPanes->addWidget(m_apFilter);
    m_leftPanes->setSizes({600, 300});
    m_views->setFrameShape(QFrame::StyledPanel);
    m_columns->addWidget(m_leftPanes);
    m_columns->addWidget(m_views);
    m_columns->addWidget(m_properties);
    m_columns->setStretchFactor(m_columns->indexOf(m_views), 1);
    m_columns->setSizes({275, 680, 320});
    for (QSplitter* splitter : {m_leftPanes, m_columns})
        splitter->setChildrenCollapsible(false);
    m_leftPanes->restoreState(CConfig::Value(LeftPanesSetting).toByteArray());
    m_columns->restoreState(CConfig::Value(ColumnsSetting).toByteArray());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_columns);
}

void ReportWorkspace::ConnectPanes() {
    connect(m_panel, &CRptPanelView::CurrentItemChanged, this, &ReportWorkspace::ShowItem);
    connect(m_properties, &CRptPropView::PropertyChanged, this,
            [this](const QString& name, const QString& previous) { CurrentView().PropertyChanged(name, previous); });
    connect(m_apFilter, &CRptAPFilterView::FilterChanged, this, &ReportWorkspace::RefreshCaptionAndView);
    connect(m_apFilter, &CRptAPFilterView::APRenamed, this, &ReportWorkspace::RefreshCaptionAndView);
    connect(m_apFilter, &CRptAPFilterView::GenerateClicked, this, &ReportWorkspace::OnRptPanelGenerate);
    connect(m_apFilter, &CRptAPFilterView::PropertiesClicked, this, &ReportWorkspace::OnRptPanelProperties);
    // Queued, so that the survey has taken over the new names first.
    connect(&m_shell.masterNames, &MasterAPNames::Changed, m_apFilter, &CRptAPFilterView::RefreshAPNames,
            Qt::QueuedConnection);

    connect(&m_shell.document, &CZubDoc::AboutToBeReplaced, this, [this] {
        ShowNothing();
        m_panel->Reset();
        m_apFilter->ResetTree();
    });
    connect(&m_shell.document, &CZubDoc::Replaced, this, [this] {
        setEnabled(m_shell.document.IsOpen());
        if (!m_shell.document.IsOpen())
            return;
        m_apFilter->ReinitTree();
        m_panel->FillTree();
    });
}

void ReportWorkspace::BindCommands() {
    const auto bind = [this](Command command, std::function<void()> run, std::function<bool()> enabled) {
        const auto afterCommit = [this, run] {
            m_properties->CommitEdit();
            run();
        };
        m_shell.commands.Bind(command, Layout::Report, {afterCommit, std::move(enabled)});
    };
    // Opening the Edit menu by keyboard gives the menu bar the focus, so ask where the focus was before the menus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && !qobject_cast<QMenuBar*>(now) && !qobject_cast<QMenu*>(now))
            m_treeHadFocus = now == &m_panel->Tree();
    });
    const auto inTree = [this](bool (CRptPanelView::*possible)() const) {
        return [this, possible] { return (m_panel->Tree().hasFocus() || m_treeHadFocus) && (m_panel->*possible)(); };
    };
    bind(
        Command::Cut, [this] { m_panel->Cut(); }, inTree(&CRptPanelView::CanCut));
    bind(
        Command::Copy, [this] { m_panel->Copy(); }, inTree(&CRptPanelView::CanCopy));
    bind(
        Command::Paste, [this] { m_panel->Paste(); }, inTree(&CRptPanelView::CanPaste));
    bind(
        Command::AddItemToReport, [this] { m_panel->AddToReport(); }, [this] { return m_panel->CanCopy(); });
    bind(
        Command::GenerateReport, [this] { OnRptPanelGenerate(); },
        [this] { return !CheckedReportItems(m_shell.document.report).empty(); });
    bind(
        Command::ExportImage, [this] { OnExportImage(); }, [this] { return CurrentMapView() != nullptr; });
    bind(
        Command::UnZoom, [this] { CurrentMapView()->UnZoom(); },
        [this] { return CurrentMapView() && CurrentMapView()->IsZoomed(); });
    bind(Command::HelpContents, [this] { ShowHelp(this, "Reports"); }, {});
    // The confidence radius shapes the survey map as well, so this one works in every layout.
    m_shell.commands.Bind(Command::ReportProperties,
                          {[this] { OnRptPanelProperties(); }, [this] { return m_shell.document.IsOpen(); }});
}

void ReportWorkspace::Activated() {
    m_active = true;
    RefreshCurrentItem();
    m_panel->Tree().setFocus();
}

void ReportWorkspace::Deactivated() {
    m_properties->CommitEdit();
    m_active = false;
    ShowNothing();
}

void ReportWorkspace::SaveState() {
    CurrentView().Reset();
    CConfig::SetValue(ColumnsSetting, m_columns->saveState());
    CConfig::SetValue(LeftPanesSetting, m_leftPanes->saveState());
}

void ReportWorkspace::SurveyChanged() {
    if (!m_active)
        return;
    // A calculation or a menu that is open still uses the item on show.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget()) {
        constexpr int retryMs = 200;
        QTimer::singleShot(retryMs, this, &ReportWorkspace::SurveyChanged);
        return;
    }
    RefreshCurrentItem();
}

void ReportWorkspace::RefreshCurrentItem() {
    if (!m_shell.document.IsOpen())
        return;
    ShowNothing();
    m_apFilter->ReinitTree();
    ShowItem();
}

void ReportWorkspace::AddPredictImage(const QString& imageFile, const QString& title, const QString& caption,
                                      const QString& description) {
    m_panel->AddPredictImage(imageFile, title, caption, description);
}

CReportView& ReportWorkspace::CurrentView() const {
    return *static_cast<CReportView*>(m_views->currentWidget());
}

MapReportView* ReportWorkspace::CurrentMapView() const {
    return qobject_cast<MapReportView*>(m_views->currentWidget());
}

void ReportWorkspace::ShowItem() {
    const ReportItem item = m_panel->CurrentItem();
    if (!m_active || item.IsNull())
        return;
    m_properties->CommitEdit();
    CurrentView().Reset();
    m_properties->ShowItemsOptions(item);
    m_apFilter->ShowFilterOf(item);
    m_views->setCurrentWidget(
        m_viewOfKind.at(m_viewOfKind.contains(item.Kind()) ? item.Kind() : ReportItemKind::Unknown));
    CurrentView().SetItem(item);
}

void ReportWorkspace::ShowNothing() {
    m_properties->ShowItemsOptions({});
    m_apFilter->ShowFilterOf({});
    CurrentView().Reset();
    m_views->setCurrentWidget(m_viewOfKind.at(ReportItemKind::Unknown));
    m_context.Invalidate();
}

void ReportWorkspace::RefreshCaptionAndView() {
    CurrentView().RefreshDefault("Caption");
    CurrentView().Recalculate();
}

void ReportWorkspace::OnRptPanelGenerate() {
    if (CheckedReportItems(m_shell.document.report).empty()) {
        ShowInformation(this, EmptyReportMessage);
        return;
    }
    const Collector::Hold noNewPoints(m_shell.collector);
    CRptGenerate dialog(m_shell.document, this);
    // While the pages are made the pane shows a blank page, and the chosen item again afterwards.
    dialog.SetBeforeGenerating([this] { m_views->setCurrentWidget(m_viewOfKind.at(ReportItemKind::Unknown)); });
    if (dialog.exec() == QDialog::Accepted)
        ShowItem();
}

void ReportWorkspace::OnRptPanelProperties() {
    CRptProperties dialog(m_shell.document, this);
    dialog.exec();
    if (!dialog.NeedsRecalculation())
        return;
    SurveyChanged();
    emit MapSettingsChanged();
}

void ReportWorkspace::OnExportImage() {
    const ReportItem item = m_panel->CurrentItem();
    const auto write = [&](const ImageExport& choice) {
        const Status exported = [&] {
            constexpr int patienceMs = 600;
            const Collector::Hold noNewPoints(m_shell.collector);
            const BusyProgress progress(m_context, this, "Exporting the image...", patienceMs);
            return ExportItemImage(m_context, item, choice.path, std::max(choice.size.width(), choice.size.height()),
                                   CConfig::GetRptGenNumColors() == "256");
        }();
        if (!exported && !exported.Message().isEmpty())
            ShowWarning(this, exported.Message());
        return true; // A failure has been explained already, and better than the dialog could.
    };
    CExportImage(CExportImage::Mode::ReportView, CurrentMapView()->SourceSize(),
                 CExportImage::DefaultName(m_shell.document.FilePath(), item.Type()), write, this)
        .exec();
}
