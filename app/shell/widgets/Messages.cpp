#include "app/shell/widgets/Messages.h"

#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/HelpWindow.h"

#include <QApplication>
#include <QPushButton>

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
    if (!HelpWindow::Open(topic))
        ShowWarning(parent, QObject::tr("Loading online help failed.  You may need to re-install the product."));
}
