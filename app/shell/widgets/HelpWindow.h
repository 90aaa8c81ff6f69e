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

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HelpWindow();
    /// Makes the guide a window of `modal` (none: a window of its own), so that the dialog does not block it.
    void BelongTo(QWidget* modal);
    void Present();

    QTextBrowser* m_browser;
};
