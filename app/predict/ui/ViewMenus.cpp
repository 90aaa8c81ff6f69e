#include "app/predict/ui/ViewMenus.h"

#include "app/predict/ui/CPredictFrame.h"
#include "app/predict/ui/CPredictView.h"
#include "app/predict/ui/CRadioList.h"
#include "app/predict/ui/PredictInput.h"
#include "app/predict/ui/PredictWidgets.h"

#include <QMenu>

namespace {

QString tr(const char* text) {
    return CPredictView::tr(text);
}

void onMultiRadioSelectTriggered(CPredictFrame& frame, RadioItemId marker) {
    frame.RadioList().SelectItem(marker);
}

} // namespace

void ShowGroundMenu(CPredictFrame& frame, QPoint globalPosition, std::optional<FloorVector> point) {
    PlanEditor& editor = frame.Editor();
    QMenu menu(&frame);
    AddMenuEntry(
        menu, tr("&Paste"), tr("Add the barrier found in the clipboard"), [&] { frame.onPasteTriggered(); },
        frame.CanPaste());
    menu.addSeparator();
    AddMenuEntry(
        menu, tr("Add &Barrier"), tr("Add a Barrier"), [&] { frame.onAddBarrierAtPosClicked(*point); },
        point.has_value());
    AddMenuEntry(
        menu, tr("Add &Radio"), tr("Add a radio"), [&] { frame.View().onAddRadioAtPosClicked(*point); },
        point.has_value());
    menu.addSeparator();
    AddMenuEntry(
        menu, tr("Run &Simulation"), tr("Refresh simulation heatmap"), [&] { frame.onRunSimClicked(); },
        !frame.Predicted().IsRunning());
    AddMenuEntry(
        menu, tr("&Add View to Report..."), tr("Add the current view to the report as an image"),
        [&] { frame.OnPredictAddToReport(); }, frame.Predicted().IsCurrent());
    AddMenuEntry(menu, tr("Pr&operties..."), tr("Simulation properties"), [&] { frame.onSimPropsTriggered(); });
    menu.addSeparator();
    QAction* hide = AddMenuEntry(
        menu, tr("&Hide Barriers"), tr("Make the walls and objects invisible to better view the coverage heatmap"),
        [&] { frame.View().onHideBarriersClicked(); }, editor.Plan().barriers.Count() > 0);
    hide->setCheckable(true);
    hide->setChecked(editor.BarriersHidden());
    AddMenuEntry(menu, tr("Reset &View"), tr("Return to the initial view of the model"),
                 [&] { frame.View().onSetDefaultViewTriggered(); });
    AddMenuEntry(menu, tr("&Top View"), tr("View the model from directly above"),
                 [&] { frame.View().onSetTopViewTriggered(); });
    menu.exec(globalPosition);
}

void ShowBarrierMenu(CPredictFrame& frame, QPoint globalPosition, FloorVector point) {
    PlanEditor& editor = frame.Editor();
    CPredictView& view = frame.View();
    if (!editor.SelectedBarrier())
        return;
    const _Barrier barrier = *editor.SelectedBarrier();
    const bool takesOpenings = IsWall(barrier.type) && !FindParent(editor.Plan(), barrier.id);

    QMenu menu(&frame);
    AddMenuEntry(menu, tr("Cu&t"), tr("Remove this barrier and add it to the clipboard"),
                 [&] { view.onCutBarrierTriggered(); });
    AddMenuEntry(menu, tr("&Copy"), tr("Copy this barrier to the clipboard"), [&] { view.onCopyBarrierTriggered(); });
    AddMenuEntry(
        menu, tr("&Paste"), tr("Add the barrier found in the clipboard"), [&] { view.onPasteBarrierTriggered(); },
        view.Clipboard().CanPasteBarrier());
    AddMenuEntry(menu, tr("&Delete Barrier"), tr("Delete this barrier"), [&] { view.onDeleteBarrierTriggered(); });
    menu.addSeparator();
    AddMenuEntry(
        menu, tr("Add &Window"), tr("Add a window to the wall"), [&] { view.onAddWindowTriggered(point); },
        takesOpenings);
    AddMenuEntry(
        menu, tr("Add &Door"), tr("Add a door to the wall"), [&] { view.onAddDoorTriggered(point); }, takesOpenings);
    menu.exec(globalPosition);
}

void ShowRadioContextMenu(CPredictFrame& frame, QPoint globalPosition) {
    PlanEditor& editor = frame.Editor();
    CRadioList& tree = frame.RadioList();
    const std::optional<_RadioInfo> radio = editor.SelectedRadio();
    if (!radio)
        return;
    const bool hasAP = radio->parentId >= 0;
    const QString kind = hasAP ? tr("access point") : tr("radio");

    QMenu menu(&frame);
    if (hasAP) {
        QMenu* edit = menu.addMenu(tr("&Edit"));
        for (int id : RadiosOfAP(editor.Plan(), radio->parentId))
            edit->addAction(MenuText(editor.FindRadio(id)->name) + "...",
                            [&frame, id] { frame.onEditRadioTriggered(id); });
    } else {
        AddMenuEntry(menu, tr("&Edit radio..."), tr("Edit this radio"), [&] { frame.onEditRadioTriggered(radio->id); });
    }
    menu.addSeparator();
    AddMenuEntry(menu, tr("Cu&t"), tr("Remove this radio and add it to the clipboard"), [&] { tree.onCutTriggered(); });
    AddMenuEntry(menu, tr("&Copy"), tr("Copy this radio to the clipboard"), [&] { tree.onCopyTriggered(); });
    AddMenuEntry(
        menu, tr("&Paste"), tr("Add the radio found in the clipboard"), [&] { tree.onPasteTriggered(); },
        frame.View().Clipboard().CanPasteRadios(MarkerOf(*radio)));
    AddMenuEntry(menu, tr("&Delete %1").arg(kind), tr("Delete this %1").arg(kind),
                 [&] { frame.View().onDeleteRadioTriggered(); });
    menu.addSeparator();
    if (hasAP) {
        AddMenuEntry(menu, tr("&Add radio"), tr("Add a radio to this access point"),
                     [&] { frame.View().onAddRadioTriggered(); });
    }
    AddMenuEntry(menu, tr("&Move %1").arg(kind), tr("Reposition this %1").arg(kind),
                 [&] { frame.Input().onMoveRadioTriggered(); });
    AddMenuEntry(menu, tr("Set &height of %1...").arg(kind), tr("Change the height of this %1").arg(kind),
                 [&] { frame.onChangeRadioHeightTriggered(); });
    menu.exec(globalPosition);
}

void ShowMultiRadioMenu(CPredictFrame& frame, QPoint globalPosition, const std::vector<RadioItemId>& markers) {
    QMenu menu(&frame);
    for (RadioItemId marker : markers) {
        menu.addAction(tr("Select '%1'").arg(MenuText(NameOf(frame.Editor().Plan(), marker))),
                       [&frame, marker] { onMultiRadioSelectTriggered(frame, marker); });
    }
    menu.exec(globalPosition);
}
