#pragma once

#include "app/predict/ui/PlacedDialog.h"

class QLineEdit;
class QPlainTextEdit;

/// Asks for the texts of a report page that shows the predictive view.
class CAddPredictRptPage : public PlacedDialog {
    Q_OBJECT
public:
    CAddPredictRptPage(int detailValue, QStringList checkedNames, QWidget* centreOn, QWidget* parent);

    QString Title() const;
    QString Caption() const;
    QString Description() const;

private:
    QLineEdit* lineTitle;
    QLineEdit* lineCaption;
    QPlainTextEdit* textDescription;
};
