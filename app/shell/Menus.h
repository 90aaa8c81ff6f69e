#pragma once

#include "app/shell/widgets/Commands.h"

class QMainWindow;
class QMenu;
class QToolBar;

/// Fills the menu bar. Returns the submenu for the recent files, which is the caller's to fill.
QMenu* BuildMenus(QMainWindow& window, const CommandTable& commands);

/// Adds the toolbar that all layouts share, and one for each layout; returns the latter, hidden.
std::map<Layout, QToolBar*> BuildToolBars(QMainWindow& window, const CommandTable& commands);
