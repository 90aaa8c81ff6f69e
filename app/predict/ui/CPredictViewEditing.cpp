// The slots of CPredictView that turn the user's requests into undo commands.

#include "app/predict/commands/BarrierCommands.h"
#include "app/predict/commands/RadioCommands.h"
#include "app/predict/ui/CPredictView.h"

void CPredictView::AddOpening(BarrierType type, FloorVector point) {
    if (const _Barrier* wall = m_editor.SelectedBarrier()) {
        const BarrierState opening = NewOpening(*wall, type, point, m_editor.CeilingHeight());
        m_editor.Push<CAddSubBarrierCmd>(opening.barrier, *opening.placement);
    }
}

void CPredictView::onDeleteBarrierTriggered() {
    if (m_editor.SelectedBarrier())
        m_editor.Push<CRemoveBarrierCmd>(m_editor.SelectedBarrierId());
}

void CPredictView::onHideBarriersClicked() {
    m_editor.SetBarriersHidden(!m_editor.BarriersHidden());
}

void CPredictView::onAddConfig() {
    m_editor.Push<CAddConfigCmd>(m_editor.NewConfigId(), QString());
}

void CPredictView::onAddAP(int configId) {
    m_editor.Push<CAddAPCmd>(m_editor.NewAPId(), configId, QString());
}

void CPredictView::onAddRadio(int apId) {
    m_editor.Push<CAddRadioCmd>(_RadioInfo(), apId);
}

void CPredictView::onDeleteConfig(int configId) {
    m_editor.Push<CRemoveConfigCmd>(configId);
}

void CPredictView::onDeleteAP(int apId) {
    m_editor.Push<CRemoveAPCmd>(apId);
}

void CPredictView::onDeleteRadio(int radioId) {
    m_editor.Push<CRemoveRadioCmd>(radioId);
}

void CPredictView::onCfgRenamed(int configId, const QString& name) {
    if (!name.isEmpty())
        m_editor.Push<CRenameAPCfgCmd>(false, configId, name);
}

void CPredictView::onAPRenamed(int apId, const QString& name) {
    if (!name.isEmpty())
        m_editor.Push<CRenameAPCfgCmd>(true, apId, name);
}

void CPredictView::onRadioRenamed(int radioId, const QString& name) {
    if (std::optional<_RadioInfo> radio = m_editor.FindRadio(radioId)) {
        radio->name = name;
        m_editor.Push<CEditRadioCmd>(*radio);
    }
}

void CPredictView::onAPParentChanged(int apId, int configId) {
    if (ConfigOf(m_editor.Plan(), {.apId = apId}) != configId)
        m_editor.Push<CChangeAPParentCmd>(apId, configId);
}

void CPredictView::onRadioParentChanged(int radioId, int apId) {
    if (APOf(m_editor.Plan(), {.radioId = radioId}) != apId)
        m_editor.Push<CChangeRadioParentCmd>(radioId, apId);
}

void CPredictView::onRadioSelected(RadioItemId item) {
    m_editor.SelectRadio(item.configId >= 0 ? -1 : RadiosOf(m_editor.Plan(), item).value(0, -1));
}

void CPredictView::onAddRadioAtPosClicked(FloorVector point) {
    m_editor.Push<CAddRadioCmd>(NewRadioAt(point, m_editor.CeilingHeight()), -1);
}

void CPredictView::onAddRadioTriggered() {
    if (const std::optional<_RadioInfo> radio = m_editor.SelectedRadio())
        onAddRadio(radio->parentId);
}

void CPredictView::onDeleteRadioTriggered() {
    const std::optional<_RadioInfo> radio = m_editor.SelectedRadio();
    if (radio && radio->parentId >= 0)
        onDeleteAP(radio->parentId);
    else if (radio)
        onDeleteRadio(radio->id);
}
