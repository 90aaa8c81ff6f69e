#pragma once

#include "app/document/plan/PredictivePlan.h"
#include "app/predict/ui/PlacedDialog.h"

class QComboBox;
class QDoubleSpinBox;
class QFormLayout;
class QLabel;
class QPushButton;

/// Edits what a prediction assumes about the ceiling, the floor, the path loss and the height of the receivers.
class CSimProps : public PlacedDialog {
    Q_OBJECT
public:
    CSimProps(const PredictProperties& properties, bool feet, QWidget* anchor, QWidget* parent);

    /// The given properties, with the dialog's values in place.
    PredictProperties Properties() const;
    /// Only values that can be.
    void accept() override;

private:
    struct LengthField {
        double PredictProperties::*member;
        QDoubleSpinBox* spin;
        double firstShown;
    };

    /// Why the values shown cannot be taken; empty when they can.
    QString Problem() const;
    void CheckValues();
    QFormLayout* AddGroup(const QString& title);
    void AddLength(QFormLayout* form, const char* name, const QString& label, double PredictProperties::*member,
                   const QString& toolTip);

    PredictProperties m_stored;
    bool m_feet;
    std::vector<LengthField> m_lengths;
    QComboBox* comboCeilMat;
    QComboBox* comboFloorMat;
    QComboBox* comboPathLoss;
    QDoubleSpinBox* spinPathLossExponent;
    QLabel* m_problem;
    QPushButton* m_ok = nullptr;
};
