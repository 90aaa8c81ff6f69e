#include "app/shell/CDocBasic.h"

#include "app/document/CZubDoc.h"
#include "app/mapview/CSaveAsDlg.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/Messages.h"

#include <QApplication>
#include <QFileDialog>

namespace {

constexpr const char* kRecentKey = "RecentFiles";
constexpr int kRecentCount = 4;

void Remember(const QString& path) {
    QStringList paths = CDocBasic::RecentFiles();
    paths.removeAll(path);
    paths.prepend(path);
    CConfig::SetValue(kRecentKey, QStringList(paths.mid(0, kRecentCount)));
}

/// Fields and the editors in trees hand over their text as they lose the focus, which a shortcut or a menu does not
/// take.
void FinishTyping() {
    QWidget* field = QApplication::focusWidget();
    if (!field)
        return;
    field->clearFocus();
    // An editor has closed by now, and its tree is next in line.
    while (field && !(field->isVisible() && field->focusPolicy() != Qt::NoFocus))
        field = field->parentWidget();
    if (field)
        field->setFocus();
}

Status WhileBusy(auto work) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const Status status = work();
    QApplication::restoreOverrideCursor();
    return status;
}

} // namespace

QStringList CDocBasic::RecentFiles() {
    return CConfig::Value(kRecentKey).toStringList();
}

QString CDocBasic::Title() const {
    return m_document.FilePath().isEmpty() ? tr("Untitled") : QFileInfo(m_document.FilePath()).fileName();
}

bool CDocBasic::SaveModified() {
    FinishTyping();
    if (!m_document.IsModified())
        return true;
    const auto answer =
        ShowMessageBoxAt(&m_window, kNoMessagePoint, tr("Save changes to %1?").arg(Title()), QMessageBox::Warning,
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    return answer == QMessageBox::Discard || (answer == QMessageBox::Save && OnFileSave());
}

bool CDocBasic::OnFileNew() {
    if (!SaveModified())
        return false;
    m_document.New();
    return true;
}

bool CDocBasic::OnFileClose() {
    if (!SaveModified())
        return false;
    m_document.Clear();
    return true;
}

bool CDocBasic::OnFileOpen() {
    // The last survey's folder may have gone since.
    const QString folder =
        RecentFiles().isEmpty() ? DocumentsFolder() : FolderOrDocuments(QFileInfo(RecentFiles().front()).path());
    const QString path =
        QFileDialog::getOpenFileName(&m_window, tr("Open Survey"), folder, tr("Survey File (*.hqs);;All Files (*)"));
    return !path.isEmpty() && OpenFile(path);
}

bool CDocBasic::OpenFile(const QString& path) {
    if (!SaveModified())
        return false;
    QString warning;
    if (const Status status = WhileBusy([&] { return m_document.Load(path, &warning); }); !status) {
        ShowWarning(&m_window, status.Message());
        return false;
    }
    Remember(m_document.FilePath());
    if (!warning.isEmpty())
        ShowWarning(&m_window, warning);
    return true;
}

bool CDocBasic::OnFileSave() {
    return m_document.FilePath().isEmpty() ? OnFileSaveAs() : SaveTo(m_document.FilePath());
}

bool CDocBasic::OnFileSaveAs() {
    const QString path = CSaveAsDlg::AskPath(m_document.FilePath(), &m_window);
    return !path.isEmpty() && SaveTo(path);
}

bool CDocBasic::SaveTo(const QString& path) {
    FinishTyping();
    if (const Status status = WhileBusy([&] { return m_document.Save(path); }); !status) {
        ShowWarning(&m_window, status.Message());
        return false;
    }
    Remember(m_document.FilePath());
    return true;
}
