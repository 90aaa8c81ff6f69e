#include "app/shell/widgets/Commands.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QMenu>

namespace {

enum Kind { Plain, Toggle, Submenu };

struct CommandInfo {
    Command command;
    const char* name;
    const char* text;
    const char* keys; ///< several are joined by "; "
    const char* icon;
    const char* hint;
    Kind kind = Plain;
};

#define COMMAND(name) Command::name, #name
// clang-format off
constexpr CommandInfo kCommands[] = {
    {COMMAND(New), "&New", "Ctrl+N", "new", "Begin a new survey"},
    {COMMAND(Open), "&Open...", "Ctrl+O", "open", "Open a survey"},
    {COMMAND(Close), "&Close", "Ctrl+W", "", "Close the survey"},
    {COMMAND(Save), "&Save", "Ctrl+S", "save", "Save the survey"},
    {COMMAND(SaveAs), "Save &As...", "Ctrl+Shift+S", "", "Save the survey under another name"},
    {COMMAND(ExportImage), "&Image...", "", "", "Save the map as a picture"},
    {COMMAND(ExportSurveyData), "Survey &Data...", "", "", "Save the heat map's values as a CSV file"},
    {COMMAND(Exit), "E&xit", "Ctrl+Q", "", "End the program"},

    {COMMAND(Undo), "&Undo", "Ctrl+Z", "undo", "Take back the last change to the plan"},
    {COMMAND(Redo), "&Redo", "Ctrl+Shift+Z; Ctrl+Y", "redo", "Make the change again"},
    {COMMAND(Cut), "Cu&t", "Ctrl+X", "cut", "Move the selection to the clipboard"},
    {COMMAND(Copy), "&Copy", "Ctrl+C", "copy", "Copy the selection to the clipboard"},
    {COMMAND(Paste), "&Paste", "Ctrl+V", "paste", "Insert what the clipboard holds"},
    {COMMAND(SelectAll), "&All", "Ctrl+Shift+A", "", "Select all data points and AP markers"},
    {COMMAND(SelectAllDataPoints), "All &Data Points", "Ctrl+A", "", "Select all data points"},
    {COMMAND(SelectAllAPMarkers), "All AP &Markers", "", "", "Select all AP markers"},
    {COMMAND(SelectNone), "&None", "", "", "Clear the selection"},
    {COMMAND(MultiSelect), "&Multi-Select", "", "multi-select", "Select several items by clicking or dragging", Toggle},
    {COMMAND(ClearAll), "&All...", "", "", "Delete all data points, AP markers and access points"},
    {COMMAND(ClearDataPoints), "&Data Points...", "", "", "Delete all data points"},
    {COMMAND(ClearLastDataSegment), "&Last Data Segment...", "", "", "Delete the points of the last walk"},
    {COMMAND(ClearAPMarkers), "AP &Markers...", "", "", "Delete all AP markers"},
    {COMMAND(Options), "Op&tions...", "Ctrl+,", "", "Choose units, markers and devices"},

    {COMMAND(SurveyLayout), "Sur&vey", "Ctrl+1", "layout-survey", "Walk the site and see the readings", Toggle},
    {COMMAND(ReportLayout), "&Report", "Ctrl+2", "layout-report", "Put a report together", Toggle},
    {COMMAND(PredictiveLayout), "&Predictive", "Ctrl+3", "layout-predictive", "Draw walls, place radios and predict coverage", Toggle},
    {COMMAND(ZoomIn), "Zoom &In", "Ctrl++; Ctrl+=", "zoom-in", "Show the map larger"},
    {COMMAND(ZoomOut), "Zoom &Out", "Ctrl+-", "zoom-out", "Show the map smaller"},
    {COMMAND(ZoomActualSize), "Actual &Size", "Ctrl+0", "", "Show the floor plan pixel for pixel", Toggle},
    {COMMAND(ZoomAuto), "&Auto", "", "zoom-fit", "Fit the map into the window", Toggle},
    {COMMAND(UnZoom), "&Un-Zoom", "Alt+U", "zoom-fit", "Show the whole map on this report page again"},
    {COMMAND(Rulers), "Ru&lers", "", "", "Toggle display of the rulers", Toggle},
    {COMMAND(WiFiColumns), "Details Table Wi-Fi &Columns", "", "", "", Submenu},
    {COMMAND(InterferenceChannels), "Show Just &Channels", "", "", "List interference per channel", Toggle},
    {COMMAND(InterferenceFrequencies), "Show All &Frequencies", "", "", "List interference per MHz", Toggle},
    {COMMAND(InterferenceHide), "&Hide", "", "", "Hide the interference table", Toggle},

    {COMMAND(CaptureSinglePoint), "&Single Point", "Alt+1", "capture-point", "Record one point at each click", Toggle},
    {COMMAND(CaptureContinuous), "&Continuous", "Alt+C", "capture-walk", "Record while walking, and click at each turn", Toggle},
    {COMMAND(CaptureGPS), "&GPS", "Alt+G", "capture-gps", "Record at the positions that a GPS receiver gives", Toggle},
    {COMMAND(StartCollecting), "&Start Collecting", "", "start", "Start or resume the walk"},
    {COMMAND(PauseCollecting), "&Pause Collecting", "", "pause", "Pause the walk"},
    {COMMAND(Stop), "S&top", "Esc", "stop", "Stop collecting"},
    {COMMAND(CollectWiFi), "Collect &Wi-Fi", "", "", "Record the networks that the adapter hears", Toggle},
    {COMMAND(CollectSpectrum), "Collect Sp&ectrum", "", "", "Record spectrum sweeps", Toggle},
    {COMMAND(AddAPMarker), "&Add AP Marker", "", "ap-marker", "Mark where an access point is mounted"},
    {COMMAND(SetScale), "Set Sca&le...", "", "set-scale", "Tell how large the floor plan is"},
    {COMMAND(SetNorth), "Set &North...", "", "", "Tell where north is on the floor plan"},
    {COMMAND(SetGPSLocation), "Set &GPS Location", "", "", "Tie a point of the floor plan to a latitude and longitude"},
    {COMMAND(SurveyProperties), "S&urvey Properties...", "", "properties", "Choose the floor plan and describe the survey"},

    {COMMAND(AddItemToReport), "&Add Item to Report", "", "report-add", "Add the selected view to the report"},
    {COMMAND(ReportProperties), "&Report Properties...", "", "properties", "Set header, footer, margins and level of detail"},
    {COMMAND(GenerateReport), "&Generate Report...", "Ctrl+G", "report-generate", "Write the report as PDF, HTML or KMZ"},

    {COMMAND(AddBarrier), "Add &Barrier", "", "add-barrier", "Draw a wall or a piece of furniture"},
    {COMMAND(AddRadio), "Add &Radio", "", "add-radio", "Place a radio"},
    {COMMAND(RunSimulation), "R&un Simulation", "F5", "start", "Predict the coverage of the checked radios"},
    {COMMAND(SimulationProperties), "&Simulation Properties...", "", "properties", "Set floor, ceiling and path-loss model"},
    {COMMAND(AddViewAsReportPage), "&Add View as Report Page...", "", "report-add", "Put this view into the report"},

    {COMMAND(HelpContents), "&Contents", "F1", "help", "Open the user guide"},
    {COMMAND(CheckForUpdates), "Check for &Updates", "", "", "Look for a newer version"},
    {COMMAND(About), "&About Halvern", "", "", "Show the version"},
};
// clang-format on
#undef COMMAND

QAction* MakeAction(const CommandInfo& info, QWidget& window) {
    QAction* action = info.kind == Submenu ? (new QMenu(&window))->menuAction() : new QAction(&window);
    action->setObjectName(info.name);
    action->setText(QObject::tr(info.text));
    action->setCheckable(info.kind == Toggle);
    action->setVisible(false);
    if (*info.icon)
        action->setIcon(QIcon(QString(":/icons/%1.svg").arg(info.icon)));

    QString title = action->iconText();
    if (*info.keys) {
        action->setShortcuts(QKeySequence::listFromString(info.keys));
        title += QString(" (%1)").arg(action->shortcut().toString(QKeySequence::NativeText));
    }
    action->setToolTip(title + '\n' + QObject::tr(info.hint));
    return action;
}

bool IsEnabled(const CommandHandler* handler) {
    return handler && (!handler->enabled || handler->enabled());
}

} // namespace

CommandTable::CommandTable(QWidget& window) {
    for (const CommandInfo& info : kCommands) {
        QAction* action = m_actions[info.command] = MakeAction(info, window);
        connect(action, &QAction::triggered, this, [this, command = info.command] { Trigger(command); });
    }
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
            &CommandTable::Refresh);
}

void CommandTable::Bind(Command command, Layout layout, CommandHandler handler) {
    m_handlers[{command, layout}] = std::move(handler);
    Action(command)->setVisible(true);
}

void CommandTable::Bind(Command command, CommandHandler handler) {
    m_handlers[{command, std::nullopt}] = std::move(handler);
    Action(command)->setVisible(true);
}

void CommandTable::UnbindAll() {
    m_handlers.clear();
}

const CommandHandler* CommandTable::CurrentHandler(Command command) const {
    auto found = m_handlers.find({command, m_layout});
    if (found == m_handlers.end())
        found = m_handlers.find({command, std::nullopt});
    return found == m_handlers.end() ? nullptr : &found->second;
}

bool CommandTable::Trigger(Command command) {
    const CommandHandler* handler = CurrentHandler(command);
    const bool enabled = IsEnabled(handler);
    if (enabled && handler->run)
        handler->run();
    Refresh();
    return enabled;
}

void CommandTable::SetCurrentLayout(Layout layout) {
    m_layout = layout;
    Refresh();
}

void CommandTable::Refresh() {
    for (const auto& [command, action] : m_actions) {
        const CommandHandler* handler = CurrentHandler(command);
        action->setEnabled(IsEnabled(handler));
        action->setChecked(handler && handler->checked && handler->checked());
    }
}
