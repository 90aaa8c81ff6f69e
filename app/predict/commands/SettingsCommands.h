#pragma once

#include "app/predict/commands/CPredictCmd.h"
#include "app/predict/model/PredictedHeatmap.h"

/// Replaces the plan's properties.
class CSetPropertiesCmd : public CPredictCmd {
public:
    void redo() override { m_editor.SetProperties(m_after); }
    void undo() override { m_editor.SetProperties(m_before); }
    /// Commands with the same merge counter become one undo step, so that one drag of a slider is one.
    bool mergeWith(const QUndoCommand* other) override;

protected:
    CSetPropertiesCmd(PlanEditor& editor, const QString& text, int mergeCounter = 0);

    PredictProperties m_before;
    PredictProperties m_after;

private:
    int m_mergeCounter;
};

/// Changes what a prediction assumes: the ceiling, the floor, the path-loss model, the sample height or the detail.
/// Barriers whose height or elevation is a share of the ceiling's follow it.
class CChgPredictSettingsCmd : public CSetPropertiesCmd {
public:
    CChgPredictSettingsCmd(PlanEditor& editor, const PredictProperties& settings);
    void redo() override;
    void undo() override;

private:
    void OnCeilingHeightChanged(double oldCeiling, double newCeiling);

    std::vector<BarrierState> m_barriersBefore;
    std::vector<BarrierState> m_barriersAfter;
};

class CChgPredictTransCmd : public CSetPropertiesCmd {
public:
    /// Despite its name, the stored "transparency" is the heat map's opacity in percent.
    CChgPredictTransCmd(PlanEditor& editor, int transparency, int mergeCounter);
    int id() const override { return TransparencyId; }
};

class CChgPredictLegendCmd : public CSetPropertiesCmd {
public:
    CChgPredictLegendCmd(PlanEditor& editor, const PredictLegend& legend, int mergeCounter);
    int id() const override { return LegendId; }
};
