#pragma once

#include <QString>

class QDialog;
class QDialogButtonBox;

/// OK, Cancel and Help, wired to the dialog. Help and F1 open that page of the user guide.
QDialogButtonBox* MakeDialogButtons(QDialog& dialog, const QString& helpTopic);
