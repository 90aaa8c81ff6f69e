#pragma once

#include "app/shell/widgets/Commands.h"

#include <QWidget>

class CMyStatusBar;
class Collector;
class CZubDoc;
class MasterAPNames;

/// What the main window lends to its layouts. All of it outlives them.
struct Shell {
    CZubDoc& document;
    Collector& collector;
    MasterAPNames& masterNames;
    CommandTable& commands;
    CMyStatusBar& statusBar;
    std::function<void(Layout)> SwitchView;

    Layout CurrentLayout() const { return commands.CurrentLayout(); }
};

/// One layout of the main window. It binds its commands when it is made, and follows the document's signals
/// `AboutToBeReplaced` and `Replaced`; at first no survey is open.
class Workspace : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;

    /// It is now the layout on show.
    virtual void Activated() {}
    virtual void Deactivated() {}
    /// The Options dialog was accepted.
    virtual void OptionsChanged() {}
    /// The window is closing: store pane sizes and the like in the settings.
    virtual void SaveState() {}
};
