#include "app/mapview/CWirelessProperties.h"

#include "app/collection/ScanSample.h"
#include "app/shell/widgets/DialogButtons.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>

namespace {

QLabel* Paragraph(const QString& text) {
    auto* label = new QLabel(text);
    label->setWordWrap(true);
    return label;
}

} // namespace

CWirelessProperties::CWirelessProperties(int missingMask, QWidget* parent)
    : QDialog(parent), m_neverWarn(new QRadioButton(tr("Don't warn me again for this survey"))) {
    setWindowTitle(tr("Wireless Properties"));
    auto* layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    auto* icon = new QLabel;
    const auto picture = missingMask ? QStyle::SP_MessageBoxWarning : QStyle::SP_MessageBoxInformation;
    icon->setPixmap(style()->standardIcon(picture).pixmap(32));
    auto* heading = new QHBoxLayout;
    heading->addWidget(icon);
    heading->addWidget(
        Paragraph(missingMask
                      ? tr("Not all of the desired wireless properties are being reported by your wireless adapter "
                           "right now.  View Help for possible reasons.")
                      : tr("All of the desired wireless properties are now being reported by your wireless adapter.")),
        1);
    layout->addLayout(heading);

    const std::pair<MissingProperty, QString> properties[] = {{MissingSignal, tr("Signal Strength")},
                                                              {MissingMac, tr("AP MAC Address")},
                                                              {MissingSsid, tr("SSID")},
                                                              {MissingDataRate, tr("Data Rate")},
                                                              {MissingChannel, tr("Communication Channel")},
                                                              {MissingRoundTrip, tr("TCP/IP Round Trip Time")}};
    for (const auto& [bit, name] : properties) {
        auto* box = new QCheckBox(name);
        box->setChecked(!(missingMask & bit));
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(box);
    }
    layout->addWidget(Paragraph(tr("Only properties with a check next to them are currently being recorded.  More or "
                                   "fewer may be recorded as you walk the survey area.")));

    auto* warnOnChange = new QRadioButton(tr("Warn me only when the available properties change"));
    warnOnChange->setChecked(true);
    auto* group = new QGroupBox(tr("When all properties aren't available:"));
    auto* choices = new QVBoxLayout(group);
    choices->addWidget(warnOnChange);
    choices->addWidget(m_neverWarn);
    layout->addWidget(group);

    QDialogButtonBox* buttons = MakeDialogButtons(*this, "WirelessProps");
    delete buttons->button(QDialogButtonBox::Cancel);
    layout->addWidget(buttons);
    QApplication::beep();
}

CWirelessProperties::WarningChoice CWirelessProperties::Choice() const {
    return m_neverWarn->isChecked() ? WarningChoice::NeverForThisSurvey : WarningChoice::WhenPropertiesChange;
}
