#pragma once

#include <QDialog>

class QRadioButton;

/// Shows which properties the wireless adapter reports, and asks whether to warn again.
class CWirelessProperties : public QDialog {
    Q_OBJECT

public:
    enum class WarningChoice { WhenPropertiesChange, NeverForThisSurvey };

    /// `missingMask` has a MissingProperty bit for everything that is not reported.
    CWirelessProperties(int missingMask, QWidget* parent);

    WarningChoice Choice() const;

private:
    QRadioButton* m_neverWarn;
};
