#include "app/predict/commands/SettingsCommands.h"

#include "app/predict/model/BarrierResize.h"
#include "app/predict/model/Lengths.h"

CSetPropertiesCmd::CSetPropertiesCmd(PlanEditor& editor, const QString& text, int mergeCounter)
    : CPredictCmd(editor), m_before(Plan().properties), m_after(m_before), m_mergeCounter(mergeCounter) {
    setText(text);
}

bool CSetPropertiesCmd::mergeWith(const QUndoCommand* other) {
    const auto& next = *static_cast<const CSetPropertiesCmd*>(other);
    if (next.m_mergeCounter != m_mergeCounter)
        return false;
    m_after = next.m_after;
    return true;
}

CChgPredictSettingsCmd::CChgPredictSettingsCmd(PlanEditor& editor, const PredictProperties& settings)
    : CSetPropertiesCmd(editor, QObject::tr("Update Settings")) {
    m_after = settings;
    if (m_after.ceilingHeight != m_before.ceilingHeight && !IsZeroCeiling(m_before.ceilingHeight))
        OnCeilingHeightChanged(m_before.ceilingHeight, m_after.ceilingHeight);
}

void CChgPredictSettingsCmd::redo() {
    CSetPropertiesCmd::redo();
    m_editor.StoreBarriers(m_barriersAfter);
    emit m_editor.PredictionOutdated();
}

void CChgPredictSettingsCmd::undo() {
    CSetPropertiesCmd::undo();
    m_editor.StoreBarriers(m_barriersBefore);
    emit m_editor.PredictionOutdated();
}

void CChgPredictSettingsCmd::OnCeilingHeightChanged(double oldCeiling, double newCeiling) {
    for (const _Barrier& barrier : Plan().barriers.Items()) {
        if (Plan().subBarriers.contains(barrier.id) || !(barrier.heightInPercent || barrier.elevationInPercent))
            continue;
        BarrierFamily family = CaptureBarrier(Plan(), barrier.id);
        m_barriersBefore.insert(m_barriersBefore.end(), family.begin(), family.end());
        const auto rescale = [&](BarrierResizeKind kind, double metres) {
            family = ResizeBarrier(family, nullptr, BarrierResize::SetTo(kind, metres / oldCeiling * newCeiling));
        };
        if (barrier.heightInPercent)
            rescale(BarrierResizeKind::Height, barrier.height);
        if (barrier.elevationInPercent)
            rescale(BarrierResizeKind::Elevation, barrier.elevation);
        m_barriersAfter.insert(m_barriersAfter.end(), family.begin(), family.end());
    }
}

CChgPredictTransCmd::CChgPredictTransCmd(PlanEditor& editor, int transparency, int mergeCounter)
    : CSetPropertiesCmd(editor, QObject::tr("Update Transparency to %1").arg(100 - transparency), mergeCounter) {
    m_after.legendTransparency = transparency;
}

CChgPredictLegendCmd::CChgPredictLegendCmd(PlanEditor& editor, const PredictLegend& legend, int mergeCounter)
    : CSetPropertiesCmd(editor, QObject::tr("Update Legend"), mergeCounter) {
    legend.StoreIn(m_after);
}
