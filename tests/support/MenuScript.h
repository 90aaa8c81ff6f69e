#pragma once

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

/// Plays the user in the next pop-up menu: chooses the items with these texts, submenus first. An item that is missing
/// or disabled fails the test, and so does a menu that never opens.
class MenuScript {
public:
    explicit MenuScript(QStringList path) : m_path(std::move(path)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { Poll(); });
        m_timer.start(1);
    }
    ~MenuScript() { EXPECT_TRUE(m_path.isEmpty()) << "no menu offered " << m_path.value(0).toStdString(); }

private:
    void Poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || m_path.isEmpty())
            return;
        for (QAction* action : menu->actions()) {
            if (action->isEnabled() && action->text().section('\t', 0, 0).remove('&') == m_path.first()) {
                m_path.removeFirst();
                menu->setActiveAction(action);
                if (!action->menu())
                    QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    }

    QStringList m_path;
    QTimer m_timer;
};
