#include "app/predict/ui/CAddPredictRptPage.h"

#include "app/predict/model/SimSystem.h"
#include "app/predict/ui/PredictWidgets.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

CAddPredictRptPage::CAddPredictRptPage(int detailValue, QStringList checkedNames, QWidget* centreOn, QWidget* parent)
    : PlacedDialog(centreOn, parent), lineTitle(new QLineEdit(tr("Simulation Image"))), lineCaption(new QLineEdit),
      textDescription(new QPlainTextEdit) {
    setObjectName("CAddPredictRptPage");
    setWindowTitle(tr("Add View as Report Page"));

    const QString detailTexts[] = {tr("Low Detail"), tr("Medium Detail"), tr("High Detail")};
    QString names = checkedNames.isEmpty() ? QString() : checkedNames.takeLast();
    if (!checkedNames.isEmpty())
        names = tr("%1 and %2").arg(checkedNames.join(','), names);
    lineCaption->setText(tr("%1 simulation of %2").arg(detailTexts[DetailLevelIndex(detailValue)], names));
    lineCaption->setCursorPosition(0);

    lineTitle->setObjectName("lineTitle");
    lineCaption->setObjectName("lineCaption");
    textDescription->setObjectName("textDescription");
    textDescription->setTabChangesFocus(true);
    QDialogButtonBox* buttons = CreateOkCancel(this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("  Add Image to Report  "));

    auto* form = new QFormLayout(this);
    form->addRow(tr("Title:"), lineTitle);
    form->addRow(tr("Caption:"), lineCaption);
    form->addRow(tr("Description:"), textDescription);
    form->addRow(buttons);
    lineTitle->setFocus();
    resize(520, 260);
}

QString CAddPredictRptPage::Title() const {
    return lineTitle->text();
}

QString CAddPredictRptPage::Caption() const {
    return lineCaption->text();
}

QString CAddPredictRptPage::Description() const {
    return textDescription->toPlainText();
}
