#pragma once

#include <QFileDialog>

/// The file dialog of Save As, which asks its own question before a survey is replaced.
class CSaveAsDlg : public QFileDialog {
    Q_OBJECT

public:
    /// `currentPath` is empty for an untitled survey.
    CSaveAsDlg(const QString& currentPath, QWidget* parent);

    /// Runs the dialog; empty if the user cancels.
    static QString AskPath(const QString& currentPath, QWidget* parent);

protected:
    void accept() override;
};
