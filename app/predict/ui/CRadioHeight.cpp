#include "app/predict/ui/CRadioHeight.h"

#include "app/predict/model/Lengths.h"
#include "app/predict/ui/PredictWidgets.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

CRadioHeight::CRadioHeight(QPoint offset, double heightMetres, double heightPercent, double ceilingMetres, bool feet,
                           QWidget* anchor, QWidget* parent)
    : QDialog(parent), m_heightMetres(heightMetres), m_percent(heightPercent), m_ceilingMetres(ceilingMetres),
      m_percentMode(heightPercent >= 0), m_feet(feet), spinHeight(new QDoubleSpinBox),
      checkHeightPercent(new QCheckBox(tr("Use percentage of ceiling height"))) {
    setObjectName("CRadioHeight");
    setWindowTitle(tr("Set Height"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    spinHeight->setObjectName("spinHeight");
    spinHeight->setRange(0, 999.99);
    checkHeightPercent->setObjectName("checkHeightPercent");
    checkHeightPercent->setToolTip(tr("<p>If checked, 0% means on the floor, 100% means on the ceiling</p>"));
    checkHeightPercent->setChecked(m_percentMode);

    auto* form = new QFormLayout;
    form->addRow(tr("Height:"), spinHeight);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(checkHeightPercent);
    layout->addStretch();
    layout->addWidget(CreateOkCancel(this));
    if (anchor)
        move(anchor->mapToGlobal(offset));

    connect(this, &QDialog::accepted, this, &CRadioHeight::onOkClicked);
    connect(checkHeightPercent, &QCheckBox::stateChanged, this, &CRadioHeight::onHeightPercentChecked);
    onHeightPercentChecked(checkHeightPercent->checkState());
}

void CRadioHeight::onOkClicked() {
    if (m_percentMode)
        m_percent = spinHeight->value();
    else
        m_heightMetres = DisplayLengthToMetres(spinHeight->value(), m_feet);
}

void CRadioHeight::onHeightPercentChecked(int state) {
    const bool percent = state == Qt::Checked;
    if (m_percentMode && !percent) {
        m_heightMetres = spinHeight->value() * m_ceilingMetres / 100;
    } else if (!m_percentMode && percent) {
        const double metres = DisplayLengthToMetres(spinHeight->value(), m_feet);
        m_percent = IsZeroCeiling(m_ceilingMetres) ? 0 : metres / m_ceilingMetres * 100;
    }
    m_percentMode = percent;
    spinHeight->setSuffix(percent ? "%" : LengthSuffix(m_feet));
    spinHeight->setSingleStep(percent ? 1 : 0.1);
    spinHeight->setValue(percent ? m_percent : MetresToDisplayLength(m_heightMetres, m_feet));
}
