#pragma once

#include "app/predict/model/PlanEditor.h"

#include <QUndoCommand>

/// The base of every undoable edit of the plan. Commands keep copies of the records that they change and put those
/// back, so an undo never has to work anything out. One that finds nothing to do marks itself obsolete, and the stack
/// drops it. Push them with PlanEditor::Push.
class CPredictCmd : public QUndoCommand {
protected:
    /// The commands that can absorb the next one of their kind.
    enum MergeId { ResizeBarrierId, MoveRadioId, TransparencyId, LegendId };

    explicit CPredictCmd(PlanEditor& editor) : m_editor(editor) {}
    const PredictivePlan& Plan() const { return m_editor.Plan(); }

    PlanEditor& m_editor;
};

/// Makes one undo step of all commands that are pushed while it lives.
class UndoMacro {
public:
    UndoMacro(PlanEditor& editor, const QString& text) : m_stack(editor.UndoStack()) { m_stack.beginMacro(text); }
    ~UndoMacro() { m_stack.endMacro(); }
    UndoMacro(const UndoMacro&) = delete;
    UndoMacro& operator=(const UndoMacro&) = delete;

private:
    QUndoStack& m_stack;
};
