#pragma once

#include "app/predict/commands/BarrierCommands.h"

#include <functional>

/// Draws barriers from click to click. The one between the last click and the cursor is in the plan already, but goes
/// onto the undo stack only with the next click.
class WallDrawing : public QObject {
    Q_OBJECT
public:
    /// `nextBarrier` gives the type, materials and dimensions of a new barrier.
    WallDrawing(PlanEditor& editor, std::function<_Barrier()> nextBarrier);

    /// Whether clicks set points.
    bool IsOn() const { return m_on; }
    bool HasAnchor() const { return m_anchor.has_value(); }

    /// The next click sets the first point.
    void Arm();
    /// Ends the barrier under the cursor here, if there is one, and starts the next.
    void StartBarrierAt(FloorVector point);
    void UpdatePendingBarrier(FloorVector cursor);
    /// Takes back the barrier under the cursor; the next move of the cursor brings it back.
    void DropPendingBarrier();
    void EndBarrierDrawing();

signals:
    void Toggled(bool on);

private:
    PlanEditor& m_editor;
    std::function<_Barrier()> m_nextBarrier;
    bool m_on = false;
    std::optional<FloorVector> m_anchor;
    std::unique_ptr<CAddBarrierCmd> m_pending;
};
