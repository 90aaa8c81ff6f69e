#include "app/shell/COptionsDialog.h"

#include "app/collection/CLanCard.h"
#include "app/collection/GpsReceiver.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/DialogButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QComboBox* Choice(const char* name, const QStringList& texts, int current) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    combo->addItems(texts);
    combo->setCurrentIndex(std::clamp(current, 0, texts.size() - 1));
    return combo;
}

/// A stored value that is not on offer, such as a device that is unplugged just now, stays chosen.
QComboBox* ChoiceKeeping(const char* name, QStringList texts, const QString& current) {
    if (!texts.contains(current))
        texts << current;
    return Choice(name, texts, texts.indexOf(current));
}

QCheckBox* Switch(const char* name, const QString& text, bool on) {
    auto* box = new QCheckBox(text);
    box->setObjectName(name);
    box->setChecked(on);
    return box;
}

} // namespace

COptionsDialog::COptionsDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Options"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DisplayGroup());
    layout->addWidget(DevicesGroup());
    layout->addWidget(GeneralGroup());
    layout->addWidget(MakeDialogButtons(*this, "Options"));
    setMinimumWidth(fontMetrics().averageCharWidth() * 75);
}

QWidget* COptionsDialog::DisplayGroup() {
    m_units = Choice("units", {tr("Feet"), tr("Meters")}, static_cast<int>(CConfig::GetUnits()));
    m_markerSize = Choice("markerSize", {tr("Tiny"), tr("Small"), tr("Medium"), tr("Large")}, CConfig::GetMarkerSize());
    m_trail = Choice("trail", {tr("In signal colors"), tr("Solid line")}, CConfig::GetSurveyTrail());
    m_sound = Switch("sound", tr("Play a &sound for each scan"), CConfig::GetSoundEffects());

    auto* group = new QGroupBox(tr("Map"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("&Units:"), m_units);
    form->addRow(tr("&Marker size:"), m_markerSize);
    form->addRow(tr("Survey &trail:"), m_trail);
    form->addRow(m_sound);
    return group;
}

QWidget* COptionsDialog::DevicesGroup() {
    if (qEnvironmentVariableIsEmpty(kReplayVariable)) {
        const QString stored = CConfig::GetWirelessInterface();
        m_interface = ChoiceKeeping("interface", QStringList(tr("First one found")) + WirelessInterfaces(),
                                    stored.isEmpty() ? tr("First one found") : stored);
    } else {
        m_interface = Choice("interface", {kReplayAdapterName}, 0);
        m_interface->setEnabled(false);
    }
    m_roundTrip =
        Switch("roundTrip", tr("Measure the &round-trip time to the gateway"), CConfig::GetMeasureRoundTrip());
    m_gpsPort = ChoiceKeeping("gpsPort", GpsReceiver::Ports(), CConfig::GetGPSPort());
    m_gpsPort->setEditable(true);
    m_gpsPort->lineEdit()->setPlaceholderText(tr("None"));
    m_baudRate = ChoiceKeeping("baudRate", {"4800", "9600", "19200", "38400", "57600", "115200"},
                               QString::number(CConfig::GetGPSBaudRate()));

    auto* group = new QGroupBox(tr("Devices"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("&Wireless interface:"), m_interface);
    form->addRow(m_roundTrip);
    form->addRow(tr("&GPS port:"), m_gpsPort);
    form->addRow(tr("GPS &baud rate:"), m_baudRate);
    return group;
}

QWidget* COptionsDialog::GeneralGroup() {
    m_nameList = new QLineEdit(CConfig::GetMasterAPNameList());
    m_nameList->setObjectName("nameList");
    auto* browse = new QPushButton(tr("Brows&e..."));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("Master AP Name List"), m_nameList->text());
        if (!path.isEmpty())
            m_nameList->setText(path);
    });
    m_updates = Switch("updates", tr("Check for u&pdates automatically"), CConfig::GetCheckForUpdates());

    auto* row = new QHBoxLayout;
    row->addWidget(m_nameList);
    row->addWidget(browse);
    auto* group = new QGroupBox(tr("General"));
    auto* form = new QFormLayout(group);
    form->addRow(tr("Master AP name list:"), row);
    form->addRow(m_updates);
    return group;
}

void COptionsDialog::accept() {
    CConfig::SetUnits(static_cast<Unit>(m_units->currentIndex()));
    CConfig::SetMarkerSize(m_markerSize->currentIndex());
    CConfig::SetSurveyTrail(m_trail->currentIndex());
    CConfig::SetSoundEffects(m_sound->isChecked());
    if (m_interface->isEnabled())
        CConfig::SetWirelessInterface(m_interface->currentIndex() == 0 ? QString() : m_interface->currentText());
    CConfig::SetMeasureRoundTrip(m_roundTrip->isChecked());
    CConfig::SetGPSPort(m_gpsPort->currentText().trimmed());
    CConfig::SetGPSBaudRate(m_baudRate->currentText().toInt());
    CConfig::SetMasterAPNameList(m_nameList->text().trimmed());
    CConfig::SetCheckForUpdates(m_updates->isChecked());
    QDialog::accept();
}
