#include "app/mapview/CSaveAsDlg.h"

#include "app/shell/base/Files.h"

#include <QApplication>
#include <QMessageBox>

CSaveAsDlg::CSaveAsDlg(const QString& currentPath, QWidget* parent) : QFileDialog(parent, tr("Save As")) {
    setAcceptMode(AcceptSave);
    // A desktop's own dialog would close before the question could keep it open.
    setOptions(DontConfirmOverwrite | DontUseNativeDialog);
    setNameFilters({tr("Survey File (*.hqs)"), tr("All Files (*)")});
    setDefaultSuffix("hqs");
    if (currentPath.isEmpty())
        setDirectory(DocumentsFolder());
    selectFile(currentPath.isEmpty() ? QStringLiteral("Untitled.hqs") : currentPath);
}

QString CSaveAsDlg::AskPath(const QString& currentPath, QWidget* parent) {
    CSaveAsDlg dialog(currentPath, parent);
    return dialog.exec() == Accepted ? dialog.selectedFiles().value(0) : QString();
}

void CSaveAsDlg::accept() {
    const QString path = selectedFiles().value(0);
    if (QFileInfo(path).isFile()) {
        QApplication::beep();
        QMessageBox question(QMessageBox::Question, windowTitle(),
                             tr("%1 already exists.\nDo you want to replace it?").arg(path),
                             QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
        question.setTextFormat(Qt::PlainText);
        if (question.exec() != QMessageBox::Yes)
            return;
    }
    QFileDialog::accept();
}
