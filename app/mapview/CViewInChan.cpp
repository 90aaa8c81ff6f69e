#include "app/mapview/CViewInChan.h"

#include "app/shell/base/CConfig.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

CViewInChan::CViewInChan(const QString& collectionTime, QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("View in Spectrum Viewer"));
    auto* form = new QFormLayout(this);
    form->setSizeConstraint(QLayout::SetFixedSize);
    form->addRow(tr("Data Point Collection Time:"), new QLabel(collectionTime));
    auto* advice = new QLabel(tr("To best view the spectrum data in the viewer, include some context by adding time "
                                 "before or after the data collection time:"));
    advice->setWordWrap(true);
    form->addRow(advice);

    const auto addMinutes = [form](const QString& label, int minutes) {
        auto* box = new QSpinBox;
        box->setRange(0, 999);
        box->setValue(minutes);
        auto* row = new QHBoxLayout;
        row->addWidget(box);
        row->addWidget(new QLabel(tr("minutes")), 1);
        form->addRow(label, row);
        return box;
    };
    m_before = addMinutes(tr("Add Time Before:"), CConfig::GetViewInChanBefore());
    m_after = addMinutes(tr("Add Time After:"), CConfig::GetViewInChanAfter());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int CViewInChan::MinutesBefore() const {
    return m_before->value();
}

int CViewInChan::MinutesAfter() const {
    return m_after->value();
}

void CViewInChan::accept() {
    CConfig::SetViewInChanBefore(MinutesBefore());
    CConfig::SetViewInChanAfter(MinutesAfter());
    QDialog::accept();
}
