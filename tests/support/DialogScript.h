#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

/// Plays the user in the modal dialogs that the code under test opens: each step answers the next one. A dialog that
/// no step expects fails the test and is dismissed, and so does a step left over. Progress windows are left alone.
class DialogScript {
public:
    DialogScript() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(1);
    }
    ~DialogScript() { EXPECT_TRUE(m_steps.empty()) << "a dialog that was expected never opened"; }

    /// `answer` has to close the dialog.
    template <typename Dialog = QDialog>
    void Expect(std::function<void(Dialog&)> answer) {
        m_steps.push_back([answer](QDialog& dialog) {
            if (auto* expected = dynamic_cast<Dialog*>(&dialog))
                return answer(*expected);
            Dismiss(dialog);
        });
    }

    void ExpectMessage(const QString& part, QMessageBox::StandardButton answer = QMessageBox::Ok) {
        Expect<QMessageBox>([=](QMessageBox& box) {
            EXPECT_TRUE(box.text().contains(part)) << box.text().toStdString();
            box.button(answer) ? box.button(answer)->click() : Dismiss(box);
        });
    }

    /// For a test that answers the dialogs by itself.
    void StandAside() { m_timer.stop(); }

private:
    static void Dismiss(QDialog& dialog) {
        const auto* box = qobject_cast<QMessageBox*>(&dialog);
        ADD_FAILURE() << "unexpected dialog: " << (box ? box->text() : dialog.windowTitle()).toStdString();
        dialog.reject();
    }

    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || qobject_cast<QProgressDialog*>(dialog) || dialog->property("answered").toBool())
            return;
        dialog->setProperty("answered", true);
        std::function<void(QDialog&)> step = Dismiss;
        if (!m_steps.empty()) {
            step = m_steps.front();
            m_steps.pop_front();
        }
        // Not from this timer, which must go on to answer the dialogs that the step opens in turn.
        QTimer::singleShot(0, dialog, [step, dialog] { step(*dialog); });
    }

    QTimer m_timer;
    std::deque<std::function<void(QDialog&)>> m_steps;
};
