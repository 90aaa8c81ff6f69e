#include "app/shell/widgets/Messages.h"

#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QPushButton>
#include <QStandardPaths>
#include <QUrl>

namespace {

/// A message box learns its size only as it is shown, so it is centred then.
class CustomQMessageBox : public QMessageBox {
public:
    CustomQMessageBox(QWidget* parent, QPoint centre) : QMessageBox(parent), m_centre(centre) {}

protected:
    void resizeEvent(QResizeEvent* event) override {
        QMessageBox::resizeEvent(event);
        if (m_centre != kNoMessagePoint && QGuiApplication::screenAt(m_centre))
            move(m_centre - rect().center());
    }

private:
    QPoint m_centre;
};

/// A browser can't read our resources, so the guide is copied out for it; all of it, since the pages link each other.
QString UnpackGuide() {
    const QDir folder(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + "/halvern/help");
    folder.mkpath(".");
    for (const QFileInfo& page : QDir(":/help").entryInfoList(QDir::Files)) {
        QFile source(page.filePath());
        if (!source.open(QIODevice::ReadOnly) ||
            !WriteFileAtomically(folder.filePath(page.fileName()), source.readAll()))
            return {};
    }
    return folder.path();
}

QMessageBox::StandardButton RunMessageBox(QWidget* parent, QPoint& centre, const QString& text, QMessageBox::Icon icon,
                                          QMessageBox::StandardButtons buttons,
                                          QMessageBox::StandardButton defaultButton, bool* dontAskAgain) {
    CustomQMessageBox box(parent ? parent->window() : QApplication::activeWindow(), centre);
    box.setWindowTitle(kProductName);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setIcon(icon);
    box.setStandardButtons(buttons);
    box.setDefaultButton(defaultButton);
    // A button's own Alt+letter must stay; the box accepts the bare letter for it too.
    for (const auto& [which, key] : {std::pair{QMessageBox::Yes, Qt::Key_Y}, {QMessageBox::No, Qt::Key_N}})
        if (QAbstractButton* button = box.button(which); button && button->shortcut().isEmpty())
            button->setShortcut(key);
    const QAbstractButton* never =
        dontAskAgain ? box.addButton(QObject::tr("Don't Ask Again"), QMessageBox::NoRole) : nullptr;

    box.exec();
    centre = box.pos() + box.rect().center();
    if (!box.clickedButton())
        return static_cast<QMessageBox::StandardButton>(box.result());
    if (box.clickedButton() != never)
        return box.standardButton(box.clickedButton());
    *dontAskAgain = true;
    return QMessageBox::Ok;
}

} // namespace

QMessageBox::StandardButton ShowMessageBoxAt(QWidget* parent, QPoint centre, const QString& text,
                                             QMessageBox::Icon icon, QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton, bool* dontAskAgain) {
    return RunMessageBox(parent, centre, text, icon, buttons, defaultButton, dontAskAgain);
}

void ShowWarning(QWidget* parent, const QString& text) {
    ShowMessageBoxAt(parent, kNoMessagePoint, text, QMessageBox::Warning);
}

void ShowInformation(QWidget* parent, const QString& text) {
    ShowMessageBoxAt(parent, kNoMessagePoint, text, QMessageBox::Information);
}

bool AskYesNo(QWidget* parent, const QString& question, QPoint centre) {
    return AskYesNoAt(parent, question, centre);
}

bool AskYesNoAt(QWidget* parent, const QString& question, QPoint& centre) {
    return RunMessageBox(parent, centre, question, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes, nullptr) == QMessageBox::Yes;
}

void ShowHelp(QWidget* parent, const QString& topic) {
    const QString page = UnpackGuide() + '/' + topic + ".html";
    if (!FileExists(page) || !QDesktopServices::openUrl(QUrl::fromLocalFile(page)))
        ShowWarning(parent, QObject::tr("Loading online help failed.  You may need to re-install the product."));
}
