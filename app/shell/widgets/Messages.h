#pragma once

#include <QMessageBox>

// The texts are shown literally, since they often quote a file's or a network's name.

/// A point that is on no screen: the box is centred on the window instead.
inline constexpr QPoint kNoMessagePoint{INT_MIN, INT_MIN};

/// A modal box with the product's name as its title, centred on a screen point. Returns the button pressed.
/// With `dontAskAgain` it has a button of that name too, which sets the flag and counts as OK.
QMessageBox::StandardButton ShowMessageBoxAt(QWidget* parent, QPoint centre, const QString& text,
                                             QMessageBox::Icon icon,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                             bool* dontAskAgain = nullptr);

void ShowWarning(QWidget* parent, const QString& text);
void ShowInformation(QWidget* parent, const QString& text);
bool AskYesNo(QWidget* parent, const QString& question, QPoint centre = kNoMessagePoint);
/// Also stores where the user left the box, so that the next one can open there.
bool AskYesNoAt(QWidget* parent, const QString& question, QPoint& centre);

/// Opens a page of the user guide, such as "Scale", in the user's browser; says so when that fails.
void ShowHelp(QWidget* parent, const QString& topic);
