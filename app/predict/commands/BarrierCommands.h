#pragma once

#include "app/predict/commands/CPredictCmd.h"
#include "app/predict/model/BarrierResize.h"

/// A redo without an undo before it stores the barrier again, which lets a wall follow the cursor while it is drawn.
class CAddBarrierCmd : public CPredictCmd {
public:
    CAddBarrierCmd(PlanEditor& editor, const _Barrier& barrier);
    void redo() override;
    void undo() override;

    /// It has its id after the first redo.
    const _Barrier& Barrier() const { return m_state.barrier; }
    void SetEnd(ScenePoint end) { m_state.barrier.end = end; }

protected:
    BarrierState m_state;
};

/// Fits a window or door into a wall.
class CAddSubBarrierCmd : public CAddBarrierCmd {
public:
    CAddSubBarrierCmd(PlanEditor& editor, const _Barrier& sub, SubBarrierInfo placement);
    void redo() override;
};

/// Removes a barrier with its windows and doors.
class CRemoveBarrierCmd : public CPredictCmd {
public:
    CRemoveBarrierCmd(PlanEditor& editor, int barrierId);
    void redo() override;
    void undo() override;

private:
    int m_id;
    BarrierFamily m_removed;
    bool m_wasSelected = false;
};

/// Replaces the records of a barrier and its openings, and selects it so that the user sees what changed.
class CSetBarrierCmd : public CPredictCmd {
public:
    void redo() override { Store(m_after); }
    void undo() override { Store(m_before); }

protected:
    CSetBarrierCmd(PlanEditor& editor, int barrierId, const QString& text);
    /// Changes the record that redo will store.
    void Edit(const std::function<void(_Barrier&)>& change);

    int m_id;
    BarrierFamily m_before;
    BarrierFamily m_after;

private:
    void Store(const BarrierFamily& family);
};

/// A barrier that becomes a window also becomes glass.
class CChangeBarrierTypeCmd : public CSetBarrierCmd {
public:
    CChangeBarrierTypeCmd(PlanEditor& editor, int barrierId, BarrierType type);
};

class CChangeMaterialCmd : public CSetBarrierCmd {
public:
    CChangeMaterialCmd(PlanEditor& editor, int barrierId, bool horizontal, int materialRow);
};

/// Says whether the height or the elevation follows the ceiling.
class CChgPercentFlagCmd : public CSetBarrierCmd {
public:
    CChgPercentFlagCmd(PlanEditor& editor, int barrierId, BarrierResizeKind kind, bool percent);
};

/// The steps of a drag merge into one undo step.
class CResizeBarrierCmd : public CSetBarrierCmd {
public:
    CResizeBarrierCmd(PlanEditor& editor, int barrierId, const BarrierResize& resize);
    int id() const override { return ResizeBarrierId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    BarrierResize m_resize;
};

/// Gives a barrier the type, materials and dimensions of `settings` in one undo step; in none if it has them already.
void ApplyBarrierSettings(PlanEditor& editor, int barrierId, const _Barrier& settings);
