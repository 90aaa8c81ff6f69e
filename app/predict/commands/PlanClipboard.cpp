#include "app/predict/commands/PlanClipboard.h"

#include "app/predict/commands/BarrierCommands.h"
#include "app/predict/commands/RadioCommands.h"

#include <QClipboard>
#include <QGuiApplication>

namespace {

/// The whole percentage of the wall's length that is next to `wanted` and has no opening yet.
float FreePosition(const PredictivePlan& plan, int wallId, float wanted) {
    std::set<long> taken;
    for (int id : plan.SubBarriersOf(wallId))
        taken.insert(std::lround(plan.subBarriers[id].position * 100));
    long percent = std::lround(wanted * 100);
    while (taken.contains(percent) && percent < 99)
        ++percent;
    return float(percent) / 100;
}

} // namespace

PlanClipboard::PlanClipboard(PlanEditor& editor) : m_editor(editor) {
    const auto forget = [this] { m_contents.reset(); };
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, forget);
    // Percentages in the text were turned into metres under the ceiling of the time.
    connect(&editor, &PlanEditor::PropertiesChanged, this, forget);
    connect(&editor, &PlanEditor::DocumentLoaded, this, forget);
}

const PlanClipboard::Contents& PlanClipboard::Read() const {
    if (!m_contents) {
        const QString text = QGuiApplication::clipboard()->text();
        m_contents = {ReadBarriersFromXml(text, m_editor.CeilingHeight()),
                      ReadRadiosFromXml(text, m_editor.CeilingHeight())};
    }
    return *m_contents;
}

void PlanClipboard::Write(const QString& xml) {
    QGuiApplication::clipboard()->setText(xml);
    m_contents.reset();
}

void PlanClipboard::CopyBarrier() {
    if (m_editor.SelectedBarrier())
        Write(CopyBarriersToXml(m_editor.Plan(), m_editor.SelectedBarrierId()));
}

void PlanClipboard::CutBarrier() {
    CopyBarrier();
    if (m_editor.SelectedBarrier())
        m_editor.Push<CRemoveBarrierCmd>(m_editor.SelectedBarrierId());
}

bool PlanClipboard::CanPasteBarrier() const {
    const std::optional<BarrierRecord>& copied = Read().barrier;
    if (!copied || !copied->placement)
        return copied.has_value();
    const _Barrier* selected = m_editor.SelectedBarrier();
    if (!selected)
        return false;
    if (FindParent(m_editor.Plan(), selected->id))
        return copied->barrier.type == selected->type;
    return IsOpening(copied->barrier.type) && IsWall(selected->type);
}

void PlanClipboard::PasteBarrier() {
    emit AboutToPaste();
    if (!CanPasteBarrier())
        return;
    const BarrierRecord copied = *Read().barrier;
    const PredictivePlan& plan = m_editor.Plan();
    const int selectedId = m_editor.SelectedBarrierId();
    const UndoMacro macro(m_editor, tr("Paste Barrier"));
    if (copied.placement) {
        const _Barrier* parent = FindParent(plan, selectedId);
        const int wallId = parent ? parent->id : selectedId;
        const float position = FreePosition(plan, wallId, copied.placement->position);
        m_editor.Push<CAddSubBarrierCmd>(copied.barrier,
                                         SubBarrierInfo{wallId, position, copied.placement->elevationOffset});
    } else {
        m_editor.Push<CAddBarrierCmd>(copied.barrier);
        const int wallId = plan.barriers.CurrentId();
        for (const BarrierRecord& opening : copied.subBarriers) {
            SubBarrierInfo placement = opening.placement.value_or(SubBarrierInfo());
            placement.parentId = wallId;
            m_editor.Push<CAddSubBarrierCmd>(opening.barrier, placement);
        }
    }
    m_editor.SelectBarrier(selectedId);
}

void PlanClipboard::CopyRadios(RadioItemId item) {
    if (!item.IsNone())
        Write(CopyRadiosToXml(m_editor.Plan(), item.configId, item.apId, item.radioId));
}

bool PlanClipboard::CanPasteRadios(RadioItemId target) const {
    const std::optional<RadioRecords>& copied = Read().radios;
    if (!copied)
        return false;
    if (!copied->configs.empty())
        return target.IsNone();
    if (!copied->aps.empty())
        return target.apId < 0 && target.radioId < 0;
    return !copied->radios.empty() && target.configId < 0;
}

bool PlanClipboard::HoldsConfiguration() const {
    return Read().radios && !Read().radios->configs.empty();
}

void PlanClipboard::PasteRadios(RadioItemId target) {
    emit AboutToPaste();
    if (!CanPasteRadios(target))
        return;
    const RadioRecords copied = *Read().radios;
    const UndoMacro macro(m_editor, tr("Paste Radio"));
    for (const ConfigRecord& config : copied.configs) {
        const int configId = m_editor.NewConfigId();
        m_editor.Push<CAddConfigCmd>(configId, config.name);
        for (const APRecord& ap : config.aps)
            PasteAP(ap, configId);
    }
    for (const APRecord& ap : copied.aps)
        PasteAP(ap, target.configId);

    const int apId = APOf(m_editor.Plan(), target);
    for (const auto& [radio, checked] : copied.radios)
        m_editor.Push<CAddRadioCmd>(radio, apId, checked || IsAPChecked(m_editor.Plan(), apId));
}

void PlanClipboard::PasteAP(const APRecord& ap, int configId) {
    const int apId = m_editor.NewAPId();
    m_editor.Push<CAddAPCmd>(apId, configId, ap.name);
    for (const auto& [radio, checked] : ap.radios)
        m_editor.Push<CAddRadioCmd>(radio, apId, checked);
}
