#include "app/predict/ui/BarrierPanel.h"

#include "app/predict/commands/BarrierCommands.h"
#include "app/predict/model/Lengths.h"
#include "app/predict/ui/CManageCustomBarriers.h"
#include "app/predict/ui/CMyDoubleSpinBox.h"
#include "app/predict/ui/PredictWidgets.h"
#include "app/shell/widgets/Messages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QScopedValueRollback>

BarrierPanel::BarrierPanel(PlanEditor& editor)
    : m_editor(editor), m_customTypes(CustomBarrierTypesPath()), m_feet(ShowsFeet()) {
    BuildWidgets();
    for (const BarrierTypeInfo& type : BarrierTypes())
        comboBarrierType->addItem(type.name, int(type.type));
    FillCustomNames();
    LoadDocument();

    const auto indexChanged = qOverload<int>(&QComboBox::currentIndexChanged);
    connect(btnAddBarrier, &QPushButton::clicked, this, &BarrierPanel::AddBarrierClicked);
    connect(comboName, indexChanged, this, &BarrierPanel::onCustomBarrierTypeChanged);
    connect(comboBarrierType, indexChanged, this, &BarrierPanel::onBarrierTypeChanged);
    connect(comboHorzMaterial, indexChanged, this, &BarrierPanel::onHorzMaterialChanged);
    connect(comboVertMaterial, indexChanged, this, &BarrierPanel::onVertMaterialChanged);
    const auto valueChanged = qOverload<double>(&QDoubleSpinBox::valueChanged);
    connect(m_dimensions[Height].spin, valueChanged, this, &BarrierPanel::onBarrierHeightChanged);
    connect(m_dimensions[Thickness].spin, valueChanged, this, &BarrierPanel::onBarrierThicknessChanged);
    connect(m_dimensions[Elevation].spin, valueChanged, this, &BarrierPanel::onBarrierElevationChanged);
    connect(m_dimensions[Height].percent, &QCheckBox::toggled, this, &BarrierPanel::onHeightPercentChanged);
    connect(m_dimensions[Elevation].percent, &QCheckBox::toggled, this, &BarrierPanel::onElevPercentChanged);

    connect(&m_customTypes, &CustomBarrierTypes::fileChanged, this, &BarrierPanel::FillCustomNames);
    connect(&m_customTypes, &CustomBarrierTypes::Damaged, this, &BarrierPanel::ReportDamagedTypes);
    connect(&editor, &PlanEditor::DocumentLoaded, this, &BarrierPanel::LoadDocument);
    connect(&editor, &PlanEditor::SelectionChanged, this, [this] {
        ShowProblem(*m_problem, {});
        FillBarrierPanel();
    });
    connect(&editor, &PlanEditor::PropertiesChanged, this, &BarrierPanel::FillBarrierPanel);
    connect(&editor, &PlanEditor::BarrierChanged, this, [this](int id) {
        if (id == m_editor.SelectedBarrierId())
            FillBarrierPanel();
    });
}

void BarrierPanel::BuildWidgets() {
    btnAddBarrier =
        Named("btnAddBarrier", new QPushButton(tr("Add Barrier")),
              tr("<p>Add the wall or object listed below by clicking on the start point and end point.</p>"));
    btnAddBarrier->setMinimumWidth(btnAddBarrier->sizeHint().width());
    auto* heading = new QHBoxLayout;
    heading->addWidget(new QLabel(tr("Barriers")));
    heading->addWidget(btnAddBarrier);
    heading->addStretch();

    comboName = Named("comboName", new QComboBox, tr("<p>Select an already existing custom barrier type</p>"));
    comboName->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* addCustom = Named("btnAddCustomBarrier", new QPushButton(tr("+")),
                            tr("<p>Use the current barrier settings to create a new custom barrier type</p>"));
    addCustom->setMaximumWidth(24);
    connect(addCustom, &QPushButton::clicked, this, &BarrierPanel::onAddCustomBarrierClicked);
    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(comboName, 1);
    nameRow->addWidget(addCustom);

    comboBarrierType = Named("comboBarrierType", new QComboBox, tr("<p>Select a base barrier type</p>"));
    comboBarrierType->setMaxVisibleItems(int(BarrierTypes().size()));
    comboHorzMaterial = Named("comboHorzMaterial", new QComboBox,
                              tr("<p>Main material for the horizontal surfaces of the barrier</p>"));
    comboVertMaterial =
        Named("comboVertMaterial", new QComboBox, tr("<p>Main material for the vertical surfaces of the barrier</p>"));
    const auto indented = [](const QString& text) {
        auto* label = new QLabel(text);
        label->setIndent(16);
        return label;
    };

    auto* form = new QFormLayout;
    form->addRow(tr("Name:"), nameRow);
    form->addRow(tr("Barrier Type:"), comboBarrierType);
    form->addRow(new QLabel(tr("Material:")));
    form->addRow(indented(tr("Horizontal:")), comboHorzMaterial);
    form->addRow(indented(tr("Vertical:")), comboVertMaterial);
    AddDimensionRow(*form, m_dimensions[Height], tr("Height:"),
                    Named("spinHeight", new CMyDoubleSpinBox, tr("<p>Height of the top of the barrier</p>")),
                    Named("checkHeightPercent", new QCheckBox("%"),
                          tr("<p>Specify height as a percentage of the ceiling height</p>")));
    AddDimensionRow(*form, m_dimensions[Thickness], tr("Thickness:"),
                    Named("spinThickness", new CMyDoubleSpinBox,
                          tr("<p>Thickness of the vertical and horizontal material used in this barrier</p>")),
                    Named("checkThicknessPercent", new QCheckBox("%")));
    // Under the field, so that the reason is seen where the value was typed.
    m_problem = CreateProblemLabel("labelProblem");
    form->addRow(m_problem);
    AddDimensionRow(
        *form, m_dimensions[Elevation], tr("Elevation:"),
        Named("spinElevation", new CMyDoubleSpinBox, tr("<p>Height of the empty space underneath the barrier</p>")),
        Named("checkElevPercent", new QCheckBox("%"),
              tr("<p>Specify elevation as a percentage of the ceiling height</p>")));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(heading);
    layout->addLayout(form);
    layout->addStretch();
}

void BarrierPanel::AddDimensionRow(QFormLayout& form, Dimension& dimension, const QString& label, QDoubleSpinBox* spin,
                                   QCheckBox* percent) {
    dimension.spin = spin;
    dimension.percent = percent;
    spin->setDecimals(3);
    spin->setRange(0, dimension.inPercent ? 999.999 : 99.999);
    auto* row = new QHBoxLayout;
    row->addWidget(spin, 1);
    row->addWidget(percent);
    form.addRow(label, row);
    if (!dimension.inPercent) {
        // The box is only there to line this row up with the others.
        QSizePolicy policy = percent->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        percent->setSizePolicy(policy);
        percent->hide();
    }
    connect(spin, &QDoubleSpinBox::editingFinished, this, &BarrierPanel::onBarrierDimEditDone);
}

void BarrierPanel::ShowDrawing(bool drawing) {
    btnAddBarrier->setText(drawing ? tr("Done") : tr("Add Barrier"));
}

void BarrierPanel::LoadDocument() {
    m_feet = ShowsFeet();
    Show(BarrierTypes().front().ToBarrier(m_editor.CeilingHeight()));
}

void BarrierPanel::UpdateUnits() {
    if (m_feet == ShowsFeet())
        return;
    const _Barrier shown = m_editor.SelectedBarrier() ? *m_editor.SelectedBarrier() : FillBarrierFromPanel();
    m_feet = ShowsFeet();
    for (const Dimension& dimension : m_dimensions) {
        if (!dimension.percent->isChecked())
            ShowDimension(dimension, shown.*dimension.metres, false);
    }
}

_Barrier BarrierPanel::FillBarrierFromPanel() const {
    _Barrier barrier;
    barrier.type = BarrierType(comboBarrierType->currentData().toInt());
    const BarrierTypeInfo& defaults = BarrierTypeDefaults(barrier.type);
    barrier.horzMaterial = CurrentMaterial(*comboHorzMaterial, defaults.horzMaterial);
    barrier.vertMaterial = CurrentMaterial(*comboVertMaterial, defaults.vertMaterial);
    for (const Dimension& dimension : m_dimensions) {
        barrier.*dimension.metres = MetresOf(dimension, dimension.percent->isChecked());
        if (dimension.inPercent)
            barrier.*dimension.inPercent = dimension.percent->isChecked();
    }
    return barrier;
}

double BarrierPanel::MetresOf(const Dimension& dimension, bool percent) const {
    return HeightToMetres(dimension.spin->value(), percent, m_editor.CeilingHeight(), m_feet);
}

void BarrierPanel::FillBarrierPanel() {
    if (const _Barrier* selected = m_editor.SelectedBarrier())
        Show(*selected);
}

void BarrierPanel::Show(const _Barrier& barrier) {
    const QScopedValueRollback guard(m_guard, true);
    comboBarrierType->setCurrentIndex(comboBarrierType->findData(int(barrier.type)));
    const BarrierTypeInfo& defaults = BarrierTypeDefaults(barrier.type);
    const auto showMaterial = [&](QComboBox& box, int row, bool typeHasIt) {
        FillMaterialBox(box, !IsWall(barrier.type), typeHasIt ? row : kNoMaterial);
        box.setEnabled(typeHasIt);
    };
    showMaterial(*comboHorzMaterial, barrier.horzMaterial, defaults.horzMaterial != kNoMaterial);
    showMaterial(*comboVertMaterial, barrier.vertMaterial, defaults.vertMaterial != kNoMaterial);
    for (const Dimension& dimension : m_dimensions) {
        if (&dimension != m_beingTyped)
            ShowDimension(dimension, barrier.*dimension.metres, dimension.inPercent && barrier.*dimension.inPercent);
    }
    SyncCustomBarrierCombo();
}

void BarrierPanel::ShowDimension(const Dimension& dimension, double metres, bool percent) {
    const QScopedValueRollback guard(m_guard, true);
    dimension.percent->setChecked(percent);
    dimension.spin->setSuffix(percent ? "%" : LengthSuffix(m_feet));
    dimension.spin->setSingleStep(percent ? 1 : 0.1);
    dimension.spin->setValue(HeightToDisplay(metres, percent, m_editor.CeilingHeight(), m_feet));
}

void BarrierPanel::Refuse(const QString& reason) {
    FillBarrierPanel();
    ShowWarning(this, reason);
}

void BarrierPanel::onBarrierTypeChanged(int index) {
    if (m_guard || index < 0)
        return;
    const auto type = BarrierType(comboBarrierType->itemData(index).toInt());
    const int id = m_editor.SelectedBarrierId();
    if (id < 0)
        Show(BarrierTypeDefaults(type).ToBarrier(m_editor.CeilingHeight()));
    else if (!IsWall(type) && !m_editor.Plan().SubBarriersOf(id).empty())
        Refuse(
            tr("You need to remove all sub-barriers (windows, doors, etc) before changing the barrier to this type."));
    else if (!IsOpening(type) && FindParent(m_editor.Plan(), id))
        Refuse(tr("You can't change a sub-barrier to that type."));
    else
        m_editor.Push<CChangeBarrierTypeCmd>(id, type);
}

void BarrierPanel::OnMaterialChanged(bool horizontal) {
    if (m_guard)
        return;
    const int row = CurrentMaterial(horizontal ? *comboHorzMaterial : *comboVertMaterial, kNoMaterial);
    const _Barrier* selected = m_editor.SelectedBarrier();
    if (!selected)
        SyncCustomBarrierCombo();
    else if (!horizontal && selected->type == BarrierType::Window && row != MaterialRow("glass"))
        Refuse(tr("Windows can only be made of glass."));
    else
        m_editor.Push<CChangeMaterialCmd>(selected->id, horizontal, row);
}

void BarrierPanel::OnDimensionChanged(const Dimension& dimension) {
    if (m_guard)
        return;
    const QString problem = Problem(dimension);
    ShowProblem(*m_problem, problem);
    if (!problem.isEmpty())
        return;
    // The value that the barrier ends up with is shown once the user has finished typing.
    const QScopedValueRollback typing(m_beingTyped, &dimension);
    if (m_editor.SelectedBarrier()) {
        m_editor.Push<CResizeBarrierCmd>(
            m_editor.SelectedBarrierId(),
            BarrierResize::SetTo(dimension.kind, MetresOf(dimension, dimension.percent->isChecked())));
    }
    SyncCustomBarrierCombo();
}

QString BarrierPanel::Problem(const Dimension& dimension) const {
    // Every barrier type here has a body, and the loss through its material follows its thickness.
    if (dimension.kind == BarrierResizeKind::Thickness && dimension.spin->value() <= 0)
        return tr("The thickness must be above 0: the loss through a barrier grows with its thickness.");
    return {};
}

void BarrierPanel::onBarrierDimEditDone() {
    const Dimension& thickness = m_dimensions[Thickness];
    if (!m_editor.SelectedBarrier() && !Problem(thickness).isEmpty()) {
        const BarrierType type = BarrierType(comboBarrierType->currentData().toInt());
        ShowDimension(thickness, BarrierTypeDefaults(type).ToBarrier(m_editor.CeilingHeight()).thickness, false);
    }
    FillBarrierPanel();
}

void BarrierPanel::OnPercentChanged(const Dimension& dimension, bool percent) {
    if (m_guard)
        return;
    if (m_editor.SelectedBarrier())
        m_editor.Push<CChgPercentFlagCmd>(m_editor.SelectedBarrierId(), dimension.kind, percent);
    else
        ShowDimension(dimension, MetresOf(dimension, !percent), percent);
}

void BarrierPanel::onAddCustomBarrierClicked() {
    CManageCustomBarriers dialog(comboName->currentText(), m_customTypes.Names(), window(), this);
    connect(&m_customTypes, &CustomBarrierTypes::fileChanged, &dialog,
            [&] { dialog.onFileChanged(m_customTypes.Names()); });
    if (dialog.exec() != QDialog::Accepted)
        return;
    const auto settings = BarrierTypeInfo::FromBarrier({}, FillBarrierFromPanel(), m_editor.CeilingHeight());
    const Status saved = m_customTypes.ApplyCustomBarrierChanges(dialog.Changes(), settings);
    FillCustomNames();
    if (!saved)
        ShowWarning(this, tr("The custom barrier types were not saved.\n%1").arg(saved.Message()));
}

void BarrierPanel::onCustomBarrierTypeChanged(int index) {
    if (m_guard || index < 0)
        return;
    const _Barrier settings = m_customTypes.Types()[index].ToBarrier(m_editor.CeilingHeight());
    const int id = m_editor.SelectedBarrierId();
    if (!IsOpening(settings.type) && FindParent(m_editor.Plan(), id))
        return Refuse(tr("You can't change a sub-barrier to that type."));
    if (id < 0)
        Show(settings);
    else
        ApplyBarrierSettings(m_editor, id, settings);

    // Of two types with the same settings, the box would otherwise jump to the first.
    const QScopedValueRollback guard(m_guard, true);
    if (comboName->currentIndex() == m_customTypes.FindMatch(settings, m_editor.CeilingHeight()))
        comboName->setCurrentIndex(index);
}

void BarrierPanel::FillCustomNames() {
    const QScopedValueRollback guard(m_guard, true);
    comboName->clear();
    comboName->addItems(m_customTypes.Names());
    SyncCustomBarrierCombo();
}

void BarrierPanel::SyncCustomBarrierCombo() {
    const QScopedValueRollback guard(m_guard, true);
    comboName->setCurrentIndex(m_customTypes.FindMatch(FillBarrierFromPanel(), m_editor.CeilingHeight()));
}

void BarrierPanel::showEvent(QShowEvent*) {
    QTimer::singleShot(0, this, &BarrierPanel::ReportDamagedTypes);
}

void BarrierPanel::ReportDamagedTypes() {
    const QString damage = m_customTypes.Damage();
    if (isVisible() && std::exchange(m_reportedDamage, damage) != damage && !damage.isEmpty())
        ShowWarning(this, damage);
}
