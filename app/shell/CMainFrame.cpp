#include "app/shell/CMainFrame.h"

#include "app/mapview/SurveyWorkspace.h"
#include "app/predict/ui/PredictWorkspace.h"
#include "app/reports/ui/ReportWorkspace.h"
#include "app/shell/COptionsDialog.h"
#include "app/shell/Menus.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "app/shell/widgets/Messages.h"

#include <QCloseEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>

namespace {

constexpr const char* kPlacementKey = "WindowPlacement";
constexpr QSize kFirstSize(1400, 900);
constexpr double kFirstShareOfScreen = 0.92;

QString DroppedSurvey(const QMimeData& data) {
    const QString path = data.urls().value(0).toLocalFile();
    return path.endsWith(".hqs", Qt::CaseInsensitive) ? path : QString();
}

} // namespace

CMainFrame::CMainFrame()
    : m_shell{m_document,
              m_collector,
              m_masterNames,
              m_commands,
              *new CMyStatusBar(this),
              [this](Layout layout) { SwitchView(layout); }},
      m_pages(new QStackedWidget), m_startPage(CreateStartPage()) {
    DeleteLeftoverTempFiles();
    m_shell.statusBar.SetUnits(CConfig::GetUnits());
    setStatusBar(&m_shell.statusBar);
    setCentralWidget(m_pages);
    setAcceptDrops(true);
    m_pages->addWidget(m_startPage);

    QMenu* recent = BuildMenus(*this, m_commands);
    connect(recent, &QMenu::aboutToShow, this, [this, recent] { FillRecentMenu(*recent); });
    m_toolBars = BuildToolBars(*this, m_commands);
    BindCommands();

    // Connected before the layouts exist, so that they are on screen by the time they hear of a new survey.
    connect(&m_document, &CZubDoc::AboutToBeReplaced, this, [this] { SwitchView(Layout::Survey); });
    connect(&m_document, &CZubDoc::Replaced, this, &CMainFrame::ShowCurrentPage);
    connect(&m_document, &CZubDoc::FileStateChanged, this, &CMainFrame::UpdateTitle);
    CreateWorkspaces();
    ShowCurrentPage();
    UpdateTitle();

    if (restoreGeometry(CConfig::Value(kPlacementKey).toByteArray()))
        return;
    // The share leaves room for the window's frame, whose size is not known before it is shown.
    resize(kFirstSize.boundedTo(screen()->availableSize() * kFirstShareOfScreen));
}

CMainFrame::~CMainFrame() {
    // As child widgets the layouts would outlive the members that they refer to.
    m_commands.UnbindAll();
    m_document.disconnect(this);
    for (auto workspace = m_workspaces.rbegin(); workspace != m_workspaces.rend(); ++workspace)
        delete workspace->second;
}

void CMainFrame::CreateWorkspaces() {
    auto* survey = new SurveyWorkspace(m_shell);
    AddWorkspace(Layout::Survey, Command::SurveyLayout, survey);
    survey->SetSaveQuery([this] { return m_files.SaveModified(); });

    auto* report = new ReportWorkspace(m_shell);
    AddWorkspace(Layout::Report, Command::ReportLayout, report);
    connect(survey, &SurveyWorkspace::SurveyPropertiesChanged, report, &ReportWorkspace::SurveyChanged);
    connect(survey, &SurveyWorkspace::ScaleChanged, report, &ReportWorkspace::SurveyChanged);
    connect(survey, &SurveyWorkspace::APNamesChanged, report, &ReportWorkspace::SurveyChanged);
    connect(report, &ReportWorkspace::MapSettingsChanged, survey, &SurveyWorkspace::OptionsChanged);

    auto* predictive = new PredictWorkspace(m_shell);
    AddWorkspace(Layout::Predictive, Command::PredictiveLayout, predictive);
    connect(predictive, &PredictWorkspace::ReportImageReady, report, &ReportWorkspace::AddPredictImage);
    connect(survey, &SurveyWorkspace::FloorPlanChanged, predictive, &PredictWorkspace::UpdateFloorplan);
    connect(survey, &SurveyWorkspace::ScaleChanged, predictive, &PredictWorkspace::RescaleScene);
    survey->SetUndoQuery([predictive] { return predictive->HasUndoCommands(); });
}

void CMainFrame::AddWorkspace(Layout layout, Command command, Workspace* workspace) {
    m_workspaces[layout] = workspace;
    m_pages->addWidget(workspace);
    m_commands.Bind(command, {.run = [this, layout] { SwitchView(layout); },
                              .enabled = [this] { return m_document.IsOpen(); },
                              .checked = [this, layout] { return m_commands.CurrentLayout() == layout; }});
}

QWidget* CMainFrame::CreateStartPage() {
    auto* page = new QLabel(tr("<h2>No survey is open</h2>"
                               "<p><a href='new'>Begin a new survey</a> or <a href='open'>open one</a>.</p>"));
    page->setAlignment(Qt::AlignCenter);
    connect(page, &QLabel::linkActivated, this,
            [this](const QString& link) { m_commands.Trigger(link == "new" ? Command::New : Command::Open); });
    return page;
}

void CMainFrame::BindCommands() {
    const auto isOpen = [this] { return m_document.IsOpen(); };
    m_commands.Bind(Command::New, {[this] { m_files.OnFileNew(); }});
    m_commands.Bind(Command::Open, {[this] { m_files.OnFileOpen(); }});
    m_commands.Bind(Command::Close, {[this] { m_files.OnFileClose(); }, isOpen});
    m_commands.Bind(Command::Save, {[this] { m_files.OnFileSave(); }, isOpen});
    m_commands.Bind(Command::SaveAs, {[this] { m_files.OnFileSaveAs(); }, isOpen});
    m_commands.Bind(Command::Exit, {[this] { close(); }});
    m_commands.Bind(Command::Options, {[this] { ShowOptions(); }});
    m_commands.Bind(Command::HelpContents, {[this] { ShowHelp(this, "Contents"); }});
    m_commands.Bind(Command::About, {[this] { ShowAbout(); }});
}

void CMainFrame::FillRecentMenu(QMenu& menu) {
    menu.clear();
    for (const QString& path : CDocBasic::RecentFiles())
        menu.addAction(QString("&%1 %2").arg(menu.actions().size() + 1).arg(QString(path).replace('&', "&&")), this,
                       [this, path] { m_files.OpenFile(path); });
    if (menu.isEmpty())
        menu.addAction(tr("None yet"))->setEnabled(false);
}

void CMainFrame::SwitchView(Layout layout) {
    const Layout previous = m_commands.CurrentLayout();
    if (layout == previous || !m_workspaces.contains(layout))
        return;
    m_commands.SetCurrentLayout(layout);
    m_workspaces.at(previous)->Deactivated();
    ShowCurrentPage();
    // Showing a layout can already have made it give up and switch back.
    if (m_commands.CurrentLayout() == layout)
        m_workspaces.at(layout)->Activated();
}

void CMainFrame::ShowCurrentPage() {
    const Layout current = m_commands.CurrentLayout();
    for (const auto& [layout, bar] : m_toolBars)
        bar->setVisible(layout == current);
    m_shell.statusBar.ShowLayout(current);
    m_pages->setCurrentWidget(m_document.IsOpen() && m_workspaces.contains(current) ? m_workspaces[current]
                                                                                    : m_startPage);
}

void CMainFrame::UpdateTitle() {
    QString title = m_document.IsOpen() ? QString("%1[*] - %2").arg(m_files.Title(), kProductName) : kProductName;
    // Nobody should walk a site for a day and only then notice that the readings came from a file.
    if (!qEnvironmentVariableIsEmpty(kReplayVariable))
        title += tr(" - adapter: %1").arg(kReplayAdapterName);
    setWindowTitle(title);
    setWindowModified(m_document.IsModified());
}

void CMainFrame::ShowOptions() {
    if (COptionsDialog(this).exec() != QDialog::Accepted)
        return;
    m_masterNames.LoadMasterAPNames();
    m_shell.statusBar.SetUnits(CConfig::GetUnits());
    for (const auto& [layout, workspace] : m_workspaces)
        workspace->OptionsChanged();
}

void CMainFrame::ShowAbout() {
    QMessageBox::about(this, tr("About Halvern"),
                       tr("<h3>%1 %2</h3><p>Surveys and plans Wi-Fi inside buildings.</p><p>%3</p>")
                           .arg(kProductName, HALVERN_VERSION, kCompanyName));
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_files.SaveModified())
        return event->ignore();
    CConfig::SetValue(kPlacementKey, saveGeometry());
    for (const auto& [layout, workspace] : m_workspaces)
        workspace->SaveState();
    // Ends a walk or a prediction that is still under way.
    m_document.Clear();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (DroppedSurvey(*event->mimeData()).isEmpty())
        return;
    // Accepting a proposed move would make the file manager delete the survey.
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QString path = DroppedSurvey(*event->mimeData());
    if (path.isEmpty())
        return;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    // Opening may ask a question, and the other program waits until this handler returns.
    QTimer::singleShot(0, this, [this, path] { m_files.OpenFile(path); });
}
