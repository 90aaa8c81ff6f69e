#pragma once

#include <QObject>

#include <functional>
#include <map>
#include <optional>

class QAction;
class QWidget;

enum class Layout { Survey, Report, Predictive };

// clang-format off
enum class Command {
    New, Open, Close, Save, SaveAs, ExportImage, ExportSurveyData, Exit,
    Undo, Redo, Cut, Copy, Paste,
    SelectAll, SelectAllDataPoints, SelectAllAPMarkers, SelectNone, MultiSelect,
    ClearAll, ClearDataPoints, ClearLastDataSegment, ClearAPMarkers, Options,
    SurveyLayout, ReportLayout, PredictiveLayout,
    ZoomIn, ZoomOut, ZoomActualSize, ZoomAuto, UnZoom, Rulers,
    WiFiColumns, // a submenu: its owner fills `Action(WiFiColumns)->menu()` and binds an empty handler
    InterferenceChannels, InterferenceFrequencies, InterferenceHide,
    CaptureSinglePoint, CaptureContinuous, CaptureGPS, StartCollecting, PauseCollecting, Stop,
    CollectWiFi, CollectSpectrum, AddAPMarker, SetScale, SetNorth, SetGPSLocation, SurveyProperties,
    AddItemToReport, ReportProperties, GenerateReport,
    AddBarrier, AddRadio, RunSimulation, SimulationProperties, AddViewAsReportPage,
    HelpContents, CheckForUpdates, About,
};
// clang-format on

/// What a command does. The two questions are asked whenever the event loop runs out of work, so keep them cheap.
struct CommandHandler {
    std::function<void()> run = {};
    std::function<bool()> enabled = {}; ///< always, when left out
    std::function<bool()> checked = {};
};

/// The program's commands as named actions, each routed to the layout on show. A command that nobody handles is
/// hidden; one that only other layouts handle is disabled.
class CommandTable : public QObject {
public:
    explicit CommandTable(QWidget& window);

    /// Handles the command in one layout.
    void Bind(Command command, Layout layout, CommandHandler handler);
    /// Handles it in every layout that has no handler of its own.
    void Bind(Command command, CommandHandler handler);

    /// Before the handlers' owners are destroyed.
    void UnbindAll();

    QAction* Action(Command command) const { return m_actions.at(command); }
    /// Runs the command if it is enabled at this moment, and says whether it was.
    bool Trigger(Command command);

    Layout CurrentLayout() const { return m_layout; }
    void SetCurrentLayout(Layout layout);
    /// Brings the actions up to date now.
    void Refresh();

private:
    const CommandHandler* CurrentHandler(Command command) const;

    std::map<Command, QAction*> m_actions;
    std::map<std::pair<Command, std::optional<Layout>>, CommandHandler> m_handlers;
    Layout m_layout = Layout::Survey;
};
