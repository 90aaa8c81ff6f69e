#include "app/predict/ui/PredictWidgets.h"

#include "app/document/plan/Catalogues.h"
#include "app/shell/base/CConfig.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMenu>

QDialogButtonBox* CreateOkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName("buttonBox");
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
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
