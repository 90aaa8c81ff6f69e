#pragma once

#include <QString>

#include <functional>

class QAction;
class QComboBox;
class QDialog;
class QDialogButtonBox;
class QLabel;
class QMenu;
class QWidget;

/// OK and Cancel, wired to the dialog.
QDialogButtonBox* CreateOkCancel(QDialog* dialog);

/// A line in red that says why the value just typed cannot be taken; empty (and taking no room) while all is well.
QLabel* CreateProblemLabel(const char* name);
/// Shows `problem`, or hides the label when it is empty.
void ShowProblem(QLabel& label, const QString& problem);

/// Lets Undo and Redo keys pressed in the fields of `panel` undo changes to the plan, as Edit > Undo does, once the
/// field's text is a value (and so taken); until then they undo the typing. Fields added later are not covered.
void PassUndoKeysToThePlan(QWidget& panel);

/// Lists the materials that the user can choose, or only those of furniture, with their table rows as item data. No
/// item is current if `currentRow` is not among them.
void FillMaterialBox(QComboBox& box, bool coreOnly, int currentRow);
/// The table row of the current item.
int CurrentMaterial(const QComboBox& box, int fallback);

/// Whether the user has chosen feet rather than metres.
bool ShowsFeet();
/// "ft" or "m".
QString LengthSuffix(bool feet);

/// A name as the text of a menu entry, where "&" would otherwise mark a shortcut letter.
QString MenuText(QString name);

/// Adds an entry with a status tip to a context menu.
QAction* AddMenuEntry(QMenu& menu, const QString& text, const QString& statusTip, std::function<void()> handler,
                      bool enabled = true);

/// Gives a new widget its object name and its tooltip.
template <typename Widget>
Widget* Named(const char* name, Widget* widget, const QString& toolTip = {}) {
    widget->setObjectName(name);
    widget->setToolTip(toolTip);
    return widget;
}
