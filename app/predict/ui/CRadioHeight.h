#pragma once

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

/// Asks how high a radio is mounted: at a fixed height, or at a share of the ceiling height.
class CRadioHeight : public QDialog {
    Q_OBJECT
public:
    /// A negative `heightPercent` means that the radio has a fixed height. The dialog opens at `offset` from the
    /// anchor's top left corner.
    CRadioHeight(QPoint offset, double heightMetres, double heightPercent, double ceilingMetres, bool feet,
                 QWidget* anchor, QWidget* parent);

    bool IsPercent() const { return m_percentMode; }
    /// The fixed height; in percent mode it means nothing.
    double HeightMetres() const { return m_heightMetres; }
    /// The share of the ceiling height, or -1 for a fixed height.
    double Fraction() const { return m_percentMode ? m_percent / 100 : -1; }

private:
    void onOkClicked();
    void onHeightPercentChecked(int state);

    double m_heightMetres;
    double m_percent;
    double m_ceilingMetres;
    bool m_percentMode;
    bool m_feet;
    QDoubleSpinBox* spinHeight;
    QCheckBox* checkHeightPercent;
};
