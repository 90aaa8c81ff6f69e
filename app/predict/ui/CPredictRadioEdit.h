#pragma once

#include "app/document/plan/CRadios.h"
#include "app/predict/ui/PlacedDialog.h"

class QComboBox;
class QFormLayout;
class QLabel;
class QPushButton;
class QLineEdit;
class QSpinBox;

/// Edits a radio's name, channel, power and antenna.
class CPredictRadioEdit : public PlacedDialog {
    Q_OBJECT
public:
    CPredictRadioEdit(const _RadioInfo& radio, QWidget* centreOn, QWidget* parent);

    /// The radio as edited. Settings that its pattern does not use keep their stored values.
    _RadioInfo Radio() const;
    /// Only a radio that can be, with a name.
    void accept() override;

private:
    /// A setting that only some patterns have. While it is not in use it shows 0, and its value is remembered.
    struct PatternField {
        int _RadioInfo::*member;
        QSpinBox* spin;
        int minimum;
        std::vector<AntennaPattern> patterns;
        int remembered;
    };

    QSpinBox* AddSpinBox(const char* name, const QString& label, int maximum, const QString& suffix,
                         const QString& toolTip);
    void AddPatternFields();
    void onPatternChanged(int index);
    /// Why the values shown cannot be taken; empty when they can.
    QString Problem() const;
    void CheckValues();

    _RadioInfo m_stored;
    QFormLayout* m_form;
    QLabel* m_problem;
    QPushButton* m_ok = nullptr;
    QLineEdit* lineName;
    QComboBox* comboChannel;
    QSpinBox* spinPower;
    QSpinBox* spinGain;
    QComboBox* comboPattern;
    std::vector<PatternField> m_patternFields;
    int m_shownGain = 0;
};
