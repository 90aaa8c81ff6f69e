#pragma once

#include "app/collection/Collector.h"
#include "app/document/CZubDoc.h"
#include "app/shell/CDocBasic.h"
#include "app/shell/base/MasterAPNames.h"
#include "app/shell/widgets/Workspace.h"

#include <QMainWindow>

class QStackedWidget;

/// The main window. It owns the survey and the collector, shows one layout at a time, and introduces the layouts to
/// each other.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    CMainFrame();
    ~CMainFrame() override;

    CZubDoc& GetZubDoc() { return m_document; }
    CDocBasic& Files() { return m_files; }
    const Shell& Services() const { return m_shell; }

    void SwitchView(Layout layout);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateWorkspaces();
    void AddWorkspace(Layout layout, Command command, Workspace* workspace);
    QWidget* CreateStartPage();
    void BindCommands();
    void FillRecentMenu(QMenu& menu);
    void ShowCurrentPage();
    void UpdateTitle();
    void ShowOptions();
    void ShowAbout();

    CZubDoc m_document;
    Collector m_collector;
    MasterAPNames m_masterNames;
    CommandTable m_commands{*this};
    CDocBasic m_files{m_document, *this};
    Shell m_shell;

    QStackedWidget* m_pages;
    QWidget* m_startPage;
    std::map<Layout, Workspace*> m_workspaces;
    std::map<Layout, QToolBar*> m_toolBars;
};
