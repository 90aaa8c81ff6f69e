#include "app/predict/commands/WallDrawing.h"

WallDrawing::WallDrawing(PlanEditor& editor, std::function<_Barrier()> nextBarrier)
    : m_editor(editor), m_nextBarrier(std::move(nextBarrier)) {
    connect(&editor, &PlanEditor::AboutToReload, this, &WallDrawing::EndBarrierDrawing);
}

void WallDrawing::Arm() {
    if (!std::exchange(m_on, true))
        emit Toggled(true);
}

void WallDrawing::StartBarrierAt(FloorVector point) {
    constexpr double kShortestM = 0.001;
    Arm();
    m_editor.SetBarriersHidden(false);
    if (m_anchor && (point - *m_anchor).Length() >= kShortestM) {
        // The cursor may have slipped since the press, and the next wall must begin exactly where this one ends.
        UpdatePendingBarrier(point);
        m_editor.UndoStack().push(m_pending.release());
    }
    DropPendingBarrier();
    m_anchor = point;
}

void WallDrawing::UpdatePendingBarrier(FloorVector cursor) {
    if (!m_anchor)
        return;
    if (!m_pending) {
        _Barrier barrier = m_nextBarrier();
        barrier.start = m_anchor->ToPoint();
        m_pending = std::make_unique<CAddBarrierCmd>(m_editor, barrier);
    }
    m_pending->SetEnd(cursor.ToPoint());
    m_pending->redo();
}

void WallDrawing::DropPendingBarrier() {
    if (const auto pending = std::move(m_pending)) {
        pending->undo();
        m_editor.CancelBarrierId(pending->Barrier().id);
    }
}

void WallDrawing::EndBarrierDrawing() {
    DropPendingBarrier();
    m_anchor.reset();
    if (std::exchange(m_on, false))
        emit Toggled(false);
}
