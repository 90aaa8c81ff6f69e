#include "app/predict/ui/PredictWidgets.h"

#include "app/document/plan/Catalogues.h"
#include "app/shell/base/CConfig.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

QDialogButtonBox* CreateOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName("buttonBox");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

QLabel* CreateProblemLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(name);
    label->setStyleSheet("color: #c02020");
    label->setWordWrap(true);
    label->hide();
    return label;
}

void ShowProblem(QLabel& label, const QString& problem) {
    label.setText(problem);
    label.setVisible(!problem.isEmpty());
}

namespace {

/// A spin box takes Ctrl+Z for its own text, so the menu's shortcut would never see it.
class UndoKeyRouter : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        auto* spin = qobject_cast<QAbstractSpinBox*>(watched);
        if (!spin || !(key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo)) ||
            !spin->hasAcceptableInput())
            return false;
        spin->interpretText();
        // Not taken here, so the shortcut of Edit > Undo or Redo runs.
        event->ignore();
        return true;
    }
};

} // namespace

void PassUndoKeysToThePlan(QWidget& panel) {
    auto* router = new UndoKeyRouter(&panel);
    for (QAbstractSpinBox* spin : panel.findChildren<QAbstractSpinBox*>())
        spin->installEventFilter(router);
}

void FillMaterialBox(QComboBox& box, bool coreOnly, int currentRow) {
    box.clear();
    for (int row = 0; row < std::ssize(MaterialTable()); ++row) {
        const MaterialInfo& material = MaterialTable()[row];
        if (!material.displayName.isEmpty() && (material.core || !coreOnly))
            box.addItem(material.displayName, row);
    }
    box.setCurrentIndex(box.findData(currentRow));
}

int CurrentMaterial(const QComboBox& box, int fallback) {
    return box.currentIndex() >= 0 ? box.currentData().toInt() : fallback;
}

bool ShowsFeet() {
    return CConfig::GetUnits() == Unit::Feet;
}

QString LengthSuffix(bool feet) {
    return feet ? QCoreApplication::translate("CPredictView", "ft") : QCoreApplication::translate("CPredictView", "m");
}

QString MenuText(QString name) {
    return name.replace('&', "&&");
}

QAction* AddMenuEntry(QMenu& menu, const QString& text, const QString& statusTip, std::function<void()> handler,
                      bool enabled) {
    QAction* action = menu.addAction(text, std::move(handler));
    action->setStatusTip(statusTip);
    action->setEnabled(enabled);
    return action;
}
