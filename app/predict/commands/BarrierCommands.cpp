#include "app/predict/commands/BarrierCommands.h"

#include "app/document/plan/Catalogues.h"

namespace {

using Kind = BarrierResizeKind;

QString ResizeText(const _Barrier& barrier, const BarrierResize& resize) {
    constexpr const char* kKindNames[] = {"None",     "Move",   "StartPos",  "EndPos",    "Height",
                                          "LenStart", "LenEnd", "Elevation", "Thickness", "Slide"};
    const QString text = QObject::tr("Resize Barrier %1").arg(kKindNames[int(resize.kind)]);
    const auto point = [](ScenePoint end) { return QString(" %1,%2").arg(end.x).arg(end.z); };
    const auto dimension = [&](double value, double step) {
        return QString(" %1 notch %2 diff %3").arg(value).arg(resize.notch).arg(step);
    };
    switch (resize.kind) {
    case Kind::StartPos:
        return text + point(barrier.start);
    case Kind::EndPos:
        return text + point(barrier.end);
    case Kind::Height:
        return text + dimension(barrier.height, resize.move.y);
    case Kind::Elevation:
        return text + dimension(barrier.elevation, resize.move.y);
    case Kind::Thickness:
        return text + dimension(barrier.thickness, resize.move.x) + QString(",%1").arg(resize.move.z);
    case Kind::LenStart:
    case Kind::LenEnd:
    case Kind::Slide:
        return text + QString(" %1").arg(Span(barrier).Length());
    default:
        return text;
    }
}

} // namespace

CAddBarrierCmd::CAddBarrierCmd(PlanEditor& editor, const _Barrier& barrier) : CPredictCmd(editor), m_state{barrier} {
    m_state.barrier.id = -1;
}

void CAddBarrierCmd::redo() {
    if (m_editor.SelectedBarrier())
        m_editor.ClearSelection();
    m_state.barrier.id = m_editor.StoreBarrier(m_state);
    setText(QObject::tr("Add Barrier %1").arg(m_state.barrier.id));
}

void CAddBarrierCmd::undo() {
    m_editor.RemoveBarrier(m_state.barrier.id);
}

CAddSubBarrierCmd::CAddSubBarrierCmd(PlanEditor& editor, const _Barrier& sub, SubBarrierInfo placement)
    : CAddBarrierCmd(editor, sub) {
    const _Barrier* wall = Plan().barriers.Find(placement.parentId);
    setObsolete(!wall);
    if (wall)
        placement.elevationOffset =
            PlaceSubBarrier(m_state.barrier, *wall, placement.position, placement.elevationOffset);
    m_state.placement = placement;
}

void CAddSubBarrierCmd::redo() {
    CAddBarrierCmd::redo();
    setText(QObject::tr("Add Window %1").arg(m_state.barrier.id));
}

CRemoveBarrierCmd::CRemoveBarrierCmd(PlanEditor& editor, int barrierId)
    : CPredictCmd(editor), m_id(barrierId), m_removed(CaptureBarrier(Plan(), barrierId)) {
    setText(QObject::tr("Remove Barrier %1").arg(barrierId));
    setObsolete(m_removed.empty());
}

void CRemoveBarrierCmd::redo() {
    m_wasSelected = m_editor.SelectedBarrierId() == m_id;
    m_editor.RemoveBarrier(m_id);
}

void CRemoveBarrierCmd::undo() {
    m_editor.StoreBarriers(m_removed);
    if (m_wasSelected)
        m_editor.SelectBarrier(m_id);
}

CSetBarrierCmd::CSetBarrierCmd(PlanEditor& editor, int barrierId, const QString& text)
    : CPredictCmd(editor), m_id(barrierId), m_before(CaptureBarrier(Plan(), barrierId)), m_after(m_before) {
    setText(text);
    setObsolete(m_before.empty());
}

void CSetBarrierCmd::Edit(const std::function<void(_Barrier&)>& change) {
    if (!m_after.empty())
        change(m_after.front().barrier);
}

void CSetBarrierCmd::Store(const BarrierFamily& family) {
    m_editor.StoreBarriers(family);
    m_editor.SelectBarrier(m_id);
}

CChangeBarrierTypeCmd::CChangeBarrierTypeCmd(PlanEditor& editor, int barrierId, BarrierType type)
    : CSetBarrierCmd(editor, barrierId, QObject::tr("Change Barrier Type %1").arg(barrierId)) {
    Edit([type](_Barrier& barrier) {
        barrier.type = type;
        if (type == BarrierType::Window)
            barrier.vertMaterial = MaterialRow("glass");
    });
}

CChangeMaterialCmd::CChangeMaterialCmd(PlanEditor& editor, int barrierId, bool horizontal, int materialRow)
    : CSetBarrierCmd(editor, barrierId, QObject::tr("Change Material %1").arg(barrierId)) {
    Edit([=](_Barrier& barrier) { (horizontal ? barrier.horzMaterial : barrier.vertMaterial) = materialRow; });
}

CChgPercentFlagCmd::CChgPercentFlagCmd(PlanEditor& editor, int barrierId, BarrierResizeKind kind, bool percent)
    : CSetBarrierCmd(editor, barrierId, QObject::tr("Change Percent Flag")) {
    // Only a height and an elevation can follow the ceiling.
    if (kind == Kind::Height)
        Edit([=](_Barrier& barrier) { barrier.heightInPercent = percent; });
    else if (kind == Kind::Elevation)
        Edit([=](_Barrier& barrier) { barrier.elevationInPercent = percent; });
}

CResizeBarrierCmd::CResizeBarrierCmd(PlanEditor& editor, int barrierId, const BarrierResize& resize)
    : CSetBarrierCmd(editor, barrierId, {}), m_resize(resize) {
    m_after = ResizeBarrier(m_before, FindParent(Plan(), barrierId), resize);
    if (!m_after.empty())
        setText(ResizeText(m_after.front().barrier, resize));
}

bool CResizeBarrierCmd::mergeWith(const QUndoCommand* other) {
    const auto& next = *static_cast<const CResizeBarrierCmd*>(other);
    if (next.m_id != m_id || next.m_resize.kind != m_resize.kind || next.m_resize.notch != m_resize.notch)
        return false;
    // Each value that is typed in is a step of its own.
    if ((m_resize.absolute || next.m_resize.absolute) && next.m_after != m_after)
        return false;
    m_after = next.m_after;
    setText(next.text());
    return true;
}

void ApplyBarrierSettings(PlanEditor& editor, int barrierId, const _Barrier& settings) {
    if (!editor.Plan().barriers.Contains(barrierId))
        return;
    std::optional<UndoMacro> macro;
    // Each command changes the record, so it is looked up afresh for every setting.
    const auto differs = [&](auto _Barrier::*field) {
        const bool different = editor.Plan().barriers.Find(barrierId)->*field != settings.*field;
        if (different && !macro)
            macro.emplace(editor, "Change Barrier Type");
        return different;
    };
    if (differs(&_Barrier::type))
        editor.Push<CChangeBarrierTypeCmd>(barrierId, settings.type);
    if (settings.horzMaterial != kNoMaterial && differs(&_Barrier::horzMaterial))
        editor.Push<CChangeMaterialCmd>(barrierId, true, settings.horzMaterial);
    if (settings.vertMaterial != kNoMaterial && settings.type != BarrierType::Window &&
        differs(&_Barrier::vertMaterial))
        editor.Push<CChangeMaterialCmd>(barrierId, false, settings.vertMaterial);
    if (differs(&_Barrier::elevationInPercent))
        editor.Push<CChgPercentFlagCmd>(barrierId, Kind::Elevation, settings.elevationInPercent);
    if (differs(&_Barrier::elevation))
        editor.Push<CResizeBarrierCmd>(barrierId, BarrierResize::SetTo(Kind::Elevation, settings.elevation));
    if (differs(&_Barrier::heightInPercent))
        editor.Push<CChgPercentFlagCmd>(barrierId, Kind::Height, settings.heightInPercent);
    if (differs(&_Barrier::height))
        editor.Push<CResizeBarrierCmd>(barrierId, BarrierResize::SetTo(Kind::Height, settings.height));
    if (differs(&_Barrier::thickness))
        editor.Push<CResizeBarrierCmd>(barrierId, BarrierResize::SetTo(Kind::Thickness, settings.thickness));
}
