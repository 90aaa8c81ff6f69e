#include "app/predict/ui/CSimProps.h"

#include "app/predict/model/Lengths.h"
#include "app/predict/ui/PredictWidgets.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

CSimProps::CSimProps(const PredictProperties& properties, bool feet, QWidget* anchor, QWidget* parent)
    : PlacedDialog(anchor, parent), m_stored(properties), m_feet(feet),
      comboCeilMat(Named("comboCeilMat", new QComboBox)), comboFloorMat(Named("comboFloorMat", new QComboBox)),
      comboPathLoss(Named("comboPathLoss", new QComboBox)),
      spinPathLossExponent(Named("spinPathLossExponent", new QDoubleSpinBox,
                                 tr("<p>For Free Space model, typically between 2.2 and 2.6</p>"))),
      m_problem(CreateProblemLabel("labelProblem")) {
    setObjectName("CSimProps");
    setWindowTitle(tr("Simulation Properties"));
    auto* groups = new QVBoxLayout(this);
    FillMaterialBox(*comboCeilMat, false, properties.ceilingMaterial);
    FillMaterialBox(*comboFloorMat, false, properties.floorMaterial);
    comboFloorMat->setMinimumWidth(150);

    QFormLayout* ceiling = AddGroup(tr("Ceiling"));
    ceiling->addRow(tr("Material:"), comboCeilMat);
    AddLength(ceiling, "spinCeilThickness", tr("Thickness:"), &PredictProperties::ceilingThickness,
              tr("<p>Thickness of the ceiling material</p>"));
    AddLength(ceiling, "spinCeilElevation", tr("Elevation:"), &PredictProperties::ceilingHeight,
              tr("<p>Height of the ceiling</p>"));

    QFormLayout* floor = AddGroup(tr("Floor"));
    floor->addRow(tr("Material:"), comboFloorMat);
    AddLength(floor, "spinFloorThickness", tr("Thickness:"), &PredictProperties::floorThickness,
              tr("<p>Thickness of the floor material</p>"));

    QFormLayout* pathLoss = AddGroup(tr("Path Loss Model"));
    pathLoss->addRow(tr("Model:"), comboPathLoss);
    pathLoss->addRow(tr("Exponent:"), spinPathLossExponent);
    spinPathLossExponent->setRange(1, 3);
    spinPathLossExponent->setSingleStep(0.1);
    spinPathLossExponent->setValue(properties.exponent);
    connect(comboPathLoss, qOverload<int>(&QComboBox::currentIndexChanged), this,
            [this](int model) { spinPathLossExponent->setEnabled(PathLossModel(model) == PathLossModel::Freespace); });
    comboPathLoss->addItems({tr("Non-Line-of-Sight (NLOS)"), tr("Line-of-Sight (LOS)"), tr("Freespace")});
    comboPathLoss->setCurrentIndex(int(properties.pathLossModel));

    QFormLayout* samples = AddGroup(tr("Sample Point Height"));
    AddLength(samples, "spinPointHeight", tr("Height:"), &PredictProperties::samplePointHeight,
              tr("<p>Typical height of client devices where simulated readings will occur<p>"));
    samples->addRow(new QLabel(tr("All estimates occur at this distance from the floor")));

    groups->addStretch();
    groups->addWidget(m_problem);
    QDialogButtonBox* buttons = CreateOkCancel(this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    groups->addWidget(buttons);
    for (const LengthField& length : m_lengths)
        connect(length.spin, qOverload<double>(&QDoubleSpinBox::valueChanged), this, &CSimProps::CheckValues);
    CheckValues();
    resize(272, 406);
}

QString CSimProps::Problem() const {
    const auto shown = [this](const char* name) { return findChild<QDoubleSpinBox*>(name); };
    const QDoubleSpinBox* ceiling = shown("spinCeilElevation");
    const QDoubleSpinBox* samples = shown("spinPointHeight");
    // Walls reach up to the ceiling and readings are taken above the floor: with the ceiling at or below that height
    // the building would have no room in it, and the prediction would look plausible all the same.
    if (ceiling->value() <= samples->value()) {
        return tr("The ceiling (%1) must be higher than the sample point height (%2).")
            .arg(ceiling->text(), samples->text());
    }
    return {};
}

void CSimProps::accept() {
    if (Problem().isEmpty())
        PlacedDialog::accept();
}

void CSimProps::CheckValues() {
    const QString problem = Problem();
    ShowProblem(*m_problem, problem);
    m_ok->setEnabled(problem.isEmpty());
}

QFormLayout* CSimProps::AddGroup(const QString& title) {
    auto* group = new QGroupBox(title);
    layout()->addWidget(group);
    return new QFormLayout(group);
}

void CSimProps::AddLength(QFormLayout* form, const char* name, const QString& label, double PredictProperties::*member,
                          const QString& toolTip) {
    auto* spin = Named(name, new QDoubleSpinBox, toolTip);
    spin->setDecimals(3);
    spin->setRange(0, 99.999);
    spin->setSingleStep(0.1);
    spin->setSuffix(LengthSuffix(m_feet));
    spin->setValue(MetresToDisplayLength(m_stored.*member, m_feet));
    form->addRow(label, spin);
    m_lengths.push_back({member, spin, spin->value()});
}

PredictProperties CSimProps::Properties() const {
    PredictProperties properties = m_stored;
    properties.ceilingMaterial = CurrentMaterial(*comboCeilMat, m_stored.ceilingMaterial);
    properties.floorMaterial = CurrentMaterial(*comboFloorMat, m_stored.floorMaterial);
    properties.pathLossModel = PathLossModel(comboPathLoss->currentIndex());
    properties.exponent = spinPathLossExponent->value();
    for (const LengthField& length : m_lengths) {
        if (length.spin->value() != length.firstShown)
            properties.*length.member = DisplayLengthToMetres(length.spin->value(), m_feet);
    }
    return properties;
}
