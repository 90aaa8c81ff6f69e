#include "app/predict/ui/CPredictRadioEdit.h"

#include "app/document/Spectrum.h"
#include "app/predict/ui/PredictWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

CPredictRadioEdit::CPredictRadioEdit(const _RadioInfo& radio, QWidget* centreOn, QWidget* parent)
    : PlacedDialog(centreOn, parent), m_stored(radio), m_form(new QFormLayout),
      m_problem(CreateProblemLabel("labelProblem")) {
    setObjectName("CPredictRadioEdit");
    setWindowTitle(tr("Radio Properties"));

    lineName = Named("lineName", new QLineEdit(radio.name), tr("Custom Name"));
    lineName->setMinimumWidth(240);
    m_form->addRow(tr("Name:"), lineName);

    comboChannel = Named("comboChannel", new QComboBox, tr("Wi-Fi Channel Number"));
    for (const SpectrumChannel& listed : SpectrumChannelTable)
        comboChannel->addItem(QString::number(listed.channel));
    // A survey may hold a channel that is not on offer; showing another would hide what is simulated.
    if (comboChannel->findText(QString::number(radio.channel)) < 0)
        comboChannel->addItem(QString::number(radio.channel));
    comboChannel->setCurrentText(QString::number(radio.channel));
    m_form->addRow(tr("Channel:"), comboChannel);

    spinPower = AddSpinBox("spinPower", tr("Power:"), 4000, tr("mW"), tr("Radio Power"));
    spinPower->setValue(radio.power);
    spinGain = AddSpinBox("spinGain", tr("Gain:"), 99, tr("dB"), tr("Antenna Gain"));
    spinGain->setValue(int(std::clamp(radio.gain, 0.0, 99.0)));
    m_shownGain = spinGain->value();

    comboPattern = Named("comboPattern", new QComboBox, tr("Radiation Pattern"));
    for (AntennaPattern pattern : {AntennaPattern::Omni, AntennaPattern::Dipole, AntennaPattern::HalfBeamWidth})
        comboPattern->addItem(PatternName(pattern));
    comboPattern->setCurrentIndex(int(radio.pattern));
    m_form->addRow(tr("Pattern:"), comboPattern);
    AddPatternFields();
    onPatternChanged(comboPattern->currentIndex());

    QDialogButtonBox* buttons = CreateOkCancel(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(m_form);
    layout->addWidget(m_problem);
    layout->addWidget(buttons);
    connect(comboPattern, qOverload<int>(&QComboBox::currentIndexChanged), this, &CPredictRadioEdit::onPatternChanged);
    connect(lineName, &QLineEdit::textChanged, this, &CPredictRadioEdit::CheckValues);
    connect(spinPower, qOverload<int>(&QSpinBox::valueChanged), this, &CPredictRadioEdit::CheckValues);
    CheckValues();
}

QString CPredictRadioEdit::Problem() const {
    // A radio without power sends nothing, and its prediction would only show the floor empty.
    if (spinPower->value() <= 0)
        return tr("The power must be at least 1 mW.");
    return {};
}

void CPredictRadioEdit::CheckValues() {
    const QString problem = Problem();
    ShowProblem(*m_problem, problem);
    m_ok->setEnabled(problem.isEmpty() && !lineName->text().trimmed().isEmpty());
}

void CPredictRadioEdit::accept() {
    if (m_ok->isEnabled())
        PlacedDialog::accept();
}

QSpinBox* CPredictRadioEdit::AddSpinBox(const char* name, const QString& label, int maximum, const QString& suffix,
                                        const QString& toolTip) {
    auto* spin = Named(name, new QSpinBox, toolTip);
    spin->setMaximum(maximum);
    spin->setSuffix(suffix);
    m_form->addRow(label, spin);
    return spin;
}

void CPredictRadioEdit::AddPatternFields() {
    using enum AntennaPattern;
    const auto add = [this](int _RadioInfo::*member, int minimum, std::vector<AntennaPattern> patterns,
                            QSpinBox* spin) {
        spin->setEnabled(false);
        m_patternFields.push_back({member, spin, minimum, std::move(patterns), m_stored.*member});
    };
    const QString degrees = tr(" degrees");
    add(&_RadioInfo::beamWidth, 1, {HalfBeamWidth},
        AddSpinBox("spinBeamWidth", tr("     Beamwidth:"), 360, degrees,
                   tr("<p>Antenna's horizontal spread. Low value is focused beam, large value is more omni "
                      "directional.</p>")));
    add(&_RadioInfo::beamHeight, 1, {HalfBeamWidth},
        AddSpinBox("spinBeamHeight", tr("     Beamheight:"), 360, degrees,
                   tr("<p>Antenna's vertical spread. Low value is focused along the plane of the floor. Large value "
                      "spreads more vertically.</p>")));
    add(&_RadioInfo::rotateHorizontal, 0, {Dipole, HalfBeamWidth},
        AddSpinBox("spinRotateHorz", tr("     Rotate Horz.:"), 359, degrees,
                   tr("<p>Direction the antenna is facing. 0 is to the top from the Top View.</p>")));
    add(&_RadioInfo::rotateVertical, -359, {Dipole, HalfBeamWidth},
        AddSpinBox("spinRotateVert", tr("     Rotate Vert.:"), 359, degrees,
                   tr("<p>Height antenna is facing above or below the plane of the floor.</p>")));
    add(&_RadioInfo::size, 1, {Dipole},
        AddSpinBox("spinSize", tr("     Size:"), 359, tr("mm"), tr("<p>Length in millimeters of the dipole.</p>")));
}

void CPredictRadioEdit::onPatternChanged(int index) {
    for (PatternField& field : m_patternFields) {
        if (field.spin->isEnabled())
            field.remembered = field.spin->value();
        const bool used = std::ranges::count(field.patterns, AntennaPattern(index)) > 0;
        field.spin->setMinimum(used ? field.minimum : 0);
        field.spin->setValue(used ? field.remembered : 0);
        field.spin->setEnabled(used);
        m_form->labelForField(field.spin)->setEnabled(used);
    }
}

_RadioInfo CPredictRadioEdit::Radio() const {
    _RadioInfo radio = m_stored;
    radio.name = lineName->text().trimmed();
    radio.channel = comboChannel->currentText().toInt();
    radio.power = spinPower->value();
    if (spinGain->value() != m_shownGain) // the box cannot show a fraction
        radio.gain = spinGain->value();
    radio.pattern = AntennaPattern(comboPattern->currentIndex());
    for (const PatternField& field : m_patternFields) {
        if (field.spin->isEnabled())
            radio.*field.member = field.spin->value();
    }
    return radio;
}
