#pragma once

#include <QWidget>

class QTextBrowser;

/// The user guide in a window of the program's own, so that help never depends on a browser being installed.
///
/// One window serves the whole program: asking for another topic brings it forward at that page.
class HelpWindow : public QWidget {
    Q_OBJECT

public:
    /// Shows `topic` ("Maps" for the page Maps.html). False, with nothing shown, when the guide has no such page.
    static bool Open(const QString& topic);
    /// The window, if one was opened and is still there.
    static HelpWindow* Current();

    QTextBrowser& Browser() const { return *m_browser; }

private:
    HelpWindow();

    QTextBrowser* m_browser;
};
