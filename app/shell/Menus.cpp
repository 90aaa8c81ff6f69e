#include "app/shell/Menus.h"

#include <QMainWindow>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

using enum Command;

/// A command, a submenu, or with neither a separator.
struct Entry {
    Entry() = default;
    Entry(Command command) : command(command) {}
    Entry(const char* title, std::vector<Entry> entries) : title(title), entries(std::move(entries)) {}

    std::optional<Command> command;
    const char* title = nullptr;
    std::vector<Entry> entries;
};

const Entry kSeparator;
constexpr const char* kRecentTitle = "&Recent Surveys";

// clang-format off
const std::vector<Entry> kMenus{
    {"&File", {New, Open, {kRecentTitle, {}}, Close, kSeparator, Save, SaveAs,
               {"&Export", {ExportImage, ExportSurveyData}}, kSeparator, Exit}},
    {"&Edit", {Undo, Redo, kSeparator, Cut, Copy, Paste, kSeparator,
               {"&Select", {SelectAll, SelectAllDataPoints, SelectAllAPMarkers, SelectNone}}, MultiSelect,
               {"C&lear", {ClearAll, ClearDataPoints, ClearLastDataSegment, ClearAPMarkers}}, kSeparator, Options}},
    {"&View", {SurveyLayout, ReportLayout, PredictiveLayout, kSeparator,
               ZoomIn, ZoomOut, ZoomActualSize, ZoomAuto, UnZoom, kSeparator, Rulers, WiFiColumns,
               {"Details Table &Interference View", {InterferenceChannels, InterferenceFrequencies, InterferenceHide}}}},
    {"&Survey", {{"&Capture Mode", {CaptureSinglePoint, CaptureContinuous, CaptureGPS}},
                 StartCollecting, PauseCollecting, Stop, kSeparator, CollectWiFi, CollectSpectrum, kSeparator,
                 AddAPMarker, SetScale, SetNorth, SetGPSLocation, kSeparator, SurveyProperties}},
    {"&Report", {AddItemToReport, ReportProperties, GenerateReport}},
    {"&Predict", {AddBarrier, AddRadio, kSeparator, RunSimulation, SimulationProperties, kSeparator, AddViewAsReportPage}},
    {"&Help", {HelpContents, CheckForUpdates, kSeparator, About}},
};

const std::vector<Entry> kSharedTools{New, Open, Save, kSeparator, SurveyLayout, ReportLayout, PredictiveLayout};

const std::map<Layout, std::vector<Entry>> kLayoutTools{
    {Layout::Survey, {CaptureSinglePoint, CaptureContinuous, CaptureGPS, kSeparator, StartCollecting, PauseCollecting, Stop,
                      kSeparator, MultiSelect, AddAPMarker, SetScale, SurveyProperties, kSeparator, ZoomIn, ZoomOut, ZoomAuto}},
    {Layout::Report, {AddItemToReport, ReportProperties, GenerateReport, kSeparator, Cut, Copy, Paste, kSeparator, UnZoom}},
    {Layout::Predictive, {Undo, Redo, Cut, Copy, Paste, kSeparator, AddBarrier, AddRadio, RunSimulation,
                          SimulationProperties, AddViewAsReportPage, kSeparator, ZoomIn, ZoomOut}},
};
// clang-format on

/// These are what a newcomer has to find, so their buttons carry their names.
constexpr Command kLabelledTools[] = {SurveyLayout,      ReportLayout, PredictiveLayout, CaptureSinglePoint,
                                      CaptureContinuous, CaptureGPS,   GenerateReport};

void Fill(QWidget& holder, const std::vector<Entry>& entries, const CommandTable& commands) {
    for (const Entry& entry : entries) {
        if (entry.command) {
            holder.addAction(commands.Action(*entry.command));
        } else if (entry.title) {
            auto* menu = new QMenu(QObject::tr(entry.title), &holder);
            menu->setObjectName(entry.title);
            Fill(*menu, entry.entries, commands);
            holder.addAction(menu->menuAction());
        } else {
            auto* separator = new QAction(&holder);
            separator->setSeparator(true);
            holder.addAction(separator);
        }
    }
}

QToolBar* AddToolBar(QMainWindow& window, const std::vector<Entry>& entries, const CommandTable& commands) {
    QToolBar* bar = window.addToolBar(QString());
    bar->setMovable(false);
    bar->toggleViewAction()->setVisible(false);
    Fill(*bar, entries, commands);
    for (const Command command : kLabelledTools)
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(commands.Action(command))))
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    return bar;
}

} // namespace

QMenu* BuildMenus(QMainWindow& window, const CommandTable& commands) {
    Fill(*window.menuBar(), kMenus, commands);
    return window.menuBar()->findChild<QMenu*>(kRecentTitle);
}

std::map<Layout, QToolBar*> BuildToolBars(QMainWindow& window, const CommandTable& commands) {
    AddToolBar(window, kSharedTools, commands)->addSeparator();
    std::map<Layout, QToolBar*> bars;
    for (const auto& [layout, entries] : kLayoutTools) {
        bars[layout] = AddToolBar(window, entries, commands);
        bars[layout]->hide();
    }
    return bars;
}
