#include "app/predict/commands/RadioCommands.h"

#include "app/predict/model/RadioPlan.h"

namespace {

void JoinAP(const PredictivePlan& plan, _RadioInfo& radio, int apId) {
    radio.parentId = apId;
    if (const _RadioInfo sibling = plan.radios.FindOtherRadioOfAP(radio.id, apId); apId >= 0 && sibling.id >= 0)
        radio.position = sibling.position;
}

QList<int> RadiosOfMarker(const PredictivePlan& plan, int radioId) {
    const int apId = plan.radios.Items().value(radioId).parentId;
    return apId >= 0 ? RadiosOfAP(plan, apId) : QList{radioId};
}

} // namespace

CAddConfigCmd::CAddConfigCmd(PlanEditor& editor, int configId, const QString& name)
    : CPredictCmd(editor), m_id(configId), m_config{name.isEmpty() ? QObject::tr("Config%1").arg(configId) : name} {
    setText(QObject::tr("Add Config %1").arg(configId));
}

CAddAPCmd::CAddAPCmd(PlanEditor& editor, int apId, int configId, const QString& name)
    : CPredictCmd(editor), m_id(apId), m_ap{configId, name.isEmpty() ? QObject::tr("AP%1").arg(apId) : name} {
    setText(QObject::tr("Add AP %1").arg(apId));
}

CAddRadioCmd::CAddRadioCmd(PlanEditor& editor, const _RadioInfo& radio, int apId, std::optional<bool> checked)
    : CPredictCmd(editor), m_radio(radio), m_checked(checked.value_or(IsAPChecked(Plan(), apId))) {
    m_radio.id = -1;
    JoinAP(Plan(), m_radio, apId);
}

void CAddRadioCmd::redo() {
    m_editor.StoreRadio(m_radio, m_checked);
    setText(QObject::tr("Add Radio %1").arg(m_radio.id));
}

void CAddRadioCmd::undo() {
    m_checked = Plan().checkedRadios.contains(m_radio.id);
    m_editor.RemoveRadio(m_radio.id);
}

CRemoveRadioCmd::CRemoveRadioCmd(PlanEditor& editor, int radioId) : CPredictCmd(editor) {
    setText(QObject::tr("Remove Radio %1").arg(radioId));
    setObsolete(!Plan().radios.GetRadio(radioId, m_radio));
}

void CRemoveRadioCmd::redo() {
    m_checked = Plan().checkedRadios.contains(m_radio.id);
    m_editor.RemoveRadio(m_radio.id);
}

CRemoveAPCmd::CRemoveAPCmd(PlanEditor& editor, int apId)
    : CPredictCmd(editor), m_id(apId), m_ap(Plan().aps.value(apId)) {
    setText(QObject::tr("Remove AP %1").arg(apId));
    setObsolete(!Plan().aps.contains(apId));
    for (int radioId : RadiosOfAP(Plan(), apId))
        m_children.push_back(std::make_unique<CRemoveRadioCmd>(editor, radioId));
}

void CRemoveAPCmd::redo() {
    for (const auto& child : m_children)
        child->redo();
    m_editor.RemoveAP(m_id);
}

void CRemoveAPCmd::undo() {
    m_editor.StoreAP(m_id, m_ap);
    for (const auto& child : m_children)
        child->undo();
}

CRemoveConfigCmd::CRemoveConfigCmd(PlanEditor& editor, int configId)
    : CPredictCmd(editor), m_id(configId), m_config(Plan().configs.value(configId)) {
    setText(QObject::tr("Remove Config %1").arg(configId));
    setObsolete(!Plan().configs.contains(configId));
    for (int apId : APsOfConfig(Plan(), configId))
        m_children.push_back(std::make_unique<CRemoveAPCmd>(editor, apId));
}

void CRemoveConfigCmd::redo() {
    for (const auto& child : m_children)
        child->redo();
    m_editor.RemoveConfig(m_id);
}

void CRemoveConfigCmd::undo() {
    m_editor.StoreConfig(m_id, m_config);
    for (const auto& child : m_children)
        child->undo();
}

CRenameAPCfgCmd::CRenameAPCfgCmd(PlanEditor& editor, bool isAP, int id, const QString& name)
    : CPredictCmd(editor), m_isAP(isAP), m_id(id),
      m_before(isAP ? Plan().aps.value(id).name : Plan().configs.value(id).name), m_after(name) {
    setText(QObject::tr("Rename AP %1").arg(id));
    setObsolete(name.isEmpty() || !(isAP ? Plan().aps.contains(id) : Plan().configs.contains(id)));
}

void CRenameAPCfgCmd::Rename(const QString& name) {
    if (m_isAP)
        m_editor.StoreAP(m_id, {Plan().aps[m_id].parentId, name});
    else
        m_editor.StoreConfig(m_id, {name});
}

CChangeAPParentCmd::CChangeAPParentCmd(PlanEditor& editor, int apId, int configId)
    : CPredictCmd(editor), m_id(apId), m_configId(configId), m_before(Plan().aps.value(apId)) {
    setText(QObject::tr("New AP Parent %1").arg(apId));
    setObsolete(!Plan().aps.contains(apId));
}

CSetRadiosCmd::CSetRadiosCmd(PlanEditor& editor, const QList<int>& radioIds, const QString& text)
    : CPredictCmd(editor) {
    for (int id : radioIds) {
        if (const std::optional<_RadioInfo> radio = editor.FindRadio(id))
            m_before.push_back(*radio);
    }
    m_after = m_before;
    setText(text);
    setObsolete(m_before.empty());
}

void CSetRadiosCmd::Store(std::vector<_RadioInfo>& radios) {
    for (_RadioInfo& radio : radios)
        m_editor.StoreRadio(radio, Plan().checkedRadios.contains(radio.id));
}

CEditRadioCmd::CEditRadioCmd(PlanEditor& editor, _RadioInfo radio)
    : CSetRadiosCmd(editor, {radio.id}, QObject::tr("Edit Radio %1").arg(radio.id)) {
    for (_RadioInfo& stored : m_after) {
        if (radio.name.isEmpty() || radio.name == RadioDefaultName(stored))
            radio.name = RadioDefaultName(radio);
        stored = radio;
    }
}

CChangeRadioParentCmd::CChangeRadioParentCmd(PlanEditor& editor, int radioId, int apId)
    : CSetRadiosCmd(editor, {radioId}, QObject::tr("New Radio Parent %1").arg(radioId)),
      m_gainsTick(IsAPChecked(Plan(), apId) && !Plan().checkedRadios.contains(radioId)) {
    for (_RadioInfo& radio : m_after)
        JoinAP(Plan(), radio, apId);
}

void CChangeRadioParentCmd::redo() {
    CSetRadiosCmd::redo();
    if (m_gainsTick)
        m_editor.SetCheckedRadios(Plan().checkedRadios + QSet{m_after.front().id});
}

void CChangeRadioParentCmd::undo() {
    if (m_gainsTick)
        m_editor.SetCheckedRadios(Plan().checkedRadios - QSet{m_after.front().id});
    CSetRadiosCmd::undo();
}

CMoveRadioCmd::CMoveRadioCmd(PlanEditor& editor, int radioId, SceneStep move, std::optional<double> height)
    : CSetRadiosCmd(editor, RadiosOfMarker(editor.Plan(), radioId), QObject::tr("Move radio %1").arg(radioId)),
      m_id(radioId), m_move(move), m_height(height) {
    for (_RadioInfo& radio : m_after) {
        const ScenePoint from = radio.position;
        radio.position = {float(from.x + move.x), float(from.y + move.y), float(from.z + move.z)};
        radio.height = height.value_or(radio.height);
    }
}

bool CMoveRadioCmd::mergeWith(const QUndoCommand* other) {
    const auto& next = *static_cast<const CMoveRadioCmd*>(other);
    if (next.m_id != m_id || next.m_height != m_height || next.m_move.y != m_move.y)
        return false;
    m_after = next.m_after;
    return true;
}

_RadioInfo NewRadioAt(FloorVector point, double ceilingHeight) {
    _RadioInfo radio;
    radio.position = {float(point.x), float(ceilingHeight), float(point.z)};
    return radio;
}
