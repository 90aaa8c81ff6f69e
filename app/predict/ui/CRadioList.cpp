#include "app/predict/ui/CRadioList.h"

#include "app/predict/commands/PlanClipboard.h"
#include "app/predict/model/PlanEditor.h"
#include "app/predict/ui/PredictWidgets.h"
#include "app/shell/widgets/Messages.h"

#include <QDrag>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>
#include <QtEvents>

namespace {

constexpr auto IdOf = RadioListItem::IdOf;

} // namespace

RadioItemId RadioListItem::IdOf(const QTreeWidgetItem* item) {
    return item ? static_cast<const RadioListItem*>(item)->m_id : RadioItemId();
}

RadioListItem::RadioListItem(RadioItemId id) : m_id(id) {
    const Qt::ItemFlags common =
        Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsDragEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;
    setFlags(id.radioId >= 0 ? common : common | Qt::ItemIsDropEnabled);
    const char* icon = id.configId >= 0 ? "ConfigIcon" : id.apId >= 0 ? "APIcon" : "RadioIcon";
    setIcon(0, QIcon(QString(":/icons/predict/%1.svg").arg(icon)));
    setToolTip(0, id.configId >= 0 ? CRadioList::tr("Configuration") : CRadioList::tr("Access Point"));
}

CRadioList::CRadioList(PlanEditor& editor, PlanClipboard& clipboard) : m_editor(editor), m_clipboard(clipboard) {
    setObjectName("treeRadios");
    setHeaderHidden(true);
    setSortingEnabled(true);
    sortByColumn(0, Qt::AscendingOrder);
    setDragDropMode(DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setEditTriggers(DoubleClicked | EditKeyPressed);
    setContextMenuPolicy(Qt::CustomContextMenu);

    connect(this, &QTreeWidget::itemChanged, this, &CRadioList::ItemChanged);
    connect(this, &QTreeWidget::itemSelectionChanged, this, &CRadioList::SelectionChanged);
    connect(this, &QWidget::customContextMenuRequested, this, &CRadioList::ShowContextMenu);
    connect(&editor, &PlanEditor::DocumentLoaded, this, &CRadioList::Init);
    connect(&editor, &PlanEditor::RadiosChanged, this, &CRadioList::FollowPlan);
    connect(&editor, &PlanEditor::SelectionChanged, this, [this] {
        if (!m_quiet && !m_editor.SelectedRadio())
            ShowSelection({});
    });
    Init();
}

void CRadioList::Init() {
    const QScopedValueRollback quiet(m_quiet, true);
    clear();
    m_items.clear();
    m_singleCheck = false;
    FollowPlan();
}

void CRadioList::FollowPlan() {
    const QScopedValueRollback quiet(m_quiet, true);
    const PredictivePlan& plan = m_editor.Plan();
    const RadioItemId selected = SelectedItem();
    for (int id : plan.configs.keys())
        UpdateItem({.configId = id}, {});
    for (int id : plan.aps.keys())
        UpdateItem({.apId = id}, {.configId = plan.aps[id].parentId});
    for (const _RadioInfo& radio : plan.radios.Items()) {
        UpdateItem({.radioId = radio.id}, {.apId = radio.parentId});
        FindItem({.radioId = radio.id})->setToolTip(0, RadioToolTip(radio));
    }

    // Whatever is still in the plan has been moved out from under an item that goes, and children sort before parents.
    std::erase_if(m_items, [&plan](const auto& entry) {
        const auto& [id, item] = entry;
        if (plan.configs.contains(id.configId) || plan.aps.contains(id.apId) || plan.radios.HasRadio(id.radioId))
            return false;
        delete item;
        return true;
    });
    // Qt selects a neighbour when the selected item is moved or removed.
    if (SelectedItem() != selected)
        ShowSelection(selected);
}

void CRadioList::UpdateItem(RadioItemId id, RadioItemId parentId) {
    QTreeWidgetItem* parent = FindItem(parentId);
    const auto childrenOf = [this](QTreeWidgetItem* owner) { return owner ? owner : invisibleRootItem(); };
    RadioListItem*& item = m_items[id];
    if (!item)
        item = new RadioListItem(id);
    else if (item->parent() != parent)
        childrenOf(item->parent())->removeChild(item);

    item->setText(0, NameOf(m_editor.Plan(), id));
    item->setCheckState(0, CheckStateOf(m_editor.Plan(), RadiosOf(m_editor.Plan(), id)));
    if (!item->treeWidget()) {
        childrenOf(parent)->addChild(item);
        item->setExpanded(true);
        if (parent)
            parent->setExpanded(true);
    }
}

RadioListItem* CRadioList::FindItem(RadioItemId id) const {
    const auto found = m_items.find(id);
    return found == m_items.end() ? nullptr : found->second;
}

RadioItemId CRadioList::SelectedItem() const {
    return IdOf(selectedItems().value(0));
}

void CRadioList::SelectItem(RadioItemId id) {
    ShowSelection(id);
    SelectionChanged();
}

void CRadioList::ShowSelection(RadioItemId id) {
    const QScopedValueRollback quiet(m_quiet, true);
    setCurrentItem(FindItem(id), 0, QItemSelectionModel::ClearAndSelect);
}

void CRadioList::SelectionChanged() {
    if (m_quiet)
        return;
    const QScopedValueRollback quiet(m_quiet, true);
    emit radioSelected(SelectedItem());
}

QStringList CRadioList::GetCheckedNames() const {
    QStringList names;
    for (QTreeWidgetItemIterator item(invisibleRootItem()->treeWidget(), QTreeWidgetItemIterator::Checked); *item;
         ++item) {
        const QTreeWidgetItem* parent = (*item)->parent();
        const bool namedByItsAP = IdOf(parent).apId >= 0 && parent->checkState(0) == Qt::Checked;
        if ((*item)->checkState(0) == Qt::Checked && IdOf(*item).configId < 0 && !namedByItsAP)
            names << (*item)->text(0);
    }
    return names;
}

void CRadioList::ItemChanged(QTreeWidgetItem* item) {
    if (m_quiet)
        return;
    const PredictivePlan& plan = m_editor.Plan();
    const RadioItemId id = IdOf(item);
    const QString name = item->text(0).trimmed();
    if (item->checkState(0) != CheckStateOf(plan, RadiosOf(plan, id))) {
        PropagateCheckState(id, item->checkState(0) == Qt::Checked);
    } else if (name != NameOf(plan, id)) {
        if (id.configId >= 0)
            emit cfgRenamed(id.configId, name);
        else if (id.apId >= 0)
            emit apRenamed(id.apId, name);
        else
            emit radioRenamed(id.radioId, name);
    }
    FollowPlan(); // takes back whatever the plan did not accept
}

void CRadioList::PropagateCheckState(RadioItemId id, bool checked) {
    const PredictivePlan& plan = m_editor.Plan();
    const QList<int> below = RadiosOf(plan, id);
    const QSet<int> radios(below.begin(), below.end());
    if (m_singleCheck)
        m_editor.SetCheckedRadios(checked && radios.size() == 1 ? radios : QSet<int>());
    else
        m_editor.SetCheckedRadios(checked ? plan.checkedRadios + radios : plan.checkedRadios - radios);
}

void CRadioList::onSelectAllTriggered() {
    m_singleCheck = false;
    const QList<int> all = m_editor.Plan().radios.Items().keys();
    m_editor.SetCheckedRadios({all.begin(), all.end()});
}

void CRadioList::onSelectNoneTriggered() {
    m_singleCheck = false;
    m_editor.SetCheckedRadios({});
}

void CRadioList::onAddAPTriggered() {
    emit AddAP(ConfigOf(m_editor.Plan(), SelectedItem()));
}

void CRadioList::onAddRadioTriggered() {
    emit AddRadio(APOf(m_editor.Plan(), SelectedItem()));
}

void CRadioList::onDeleteTriggered() {
    const RadioItemId id = SelectedItem();
    if (id.configId >= 0)
        emit DeleteConfig(id.configId);
    else if (id.apId >= 0)
        emit DeleteAP(id.apId);
    else if (id.radioId >= 0)
        emit DeleteRadio(id.radioId);
}

QString CRadioList::Drop(RadioItemId dragged, RadioItemId target) {
    if (dragged == target)
        return {};
    if (target.configId >= 0 && dragged.apId < 0)
        return tr("You can only add APs below a configuration");
    if (target.apId >= 0 && dragged.radioId < 0)
        return tr("You can only add radios below an AP");
    if (target.radioId >= 0 && dragged.radioId < 0)
        return tr("Nothing can be added below a radio");

    if (dragged.radioId >= 0)
        emit RadioParentChanged(dragged.radioId, APOf(m_editor.Plan(), target));
    else if (dragged.apId >= 0)
        emit APParentChanged(dragged.apId, target.configId);
    return {};
}

void CRadioList::onEditTriggered() {
    if (SelectedItem().radioId >= 0)
        emit itemActivated(FindItem(SelectedItem()), 0);
    else if (HasSelection())
        editItem(FindItem(SelectedItem()));
}

void CRadioList::onCutTriggered() {
    onCopyTriggered();
    onDeleteTriggered();
}

void CRadioList::onCopyTriggered() {
    m_clipboard.CopyRadios(SelectedItem());
}

bool CRadioList::CanPaste() const {
    return m_clipboard.CanPasteRadios(SelectedItem());
}

void CRadioList::onPasteTriggered() {
    emit PasteRadioItem(SelectedItem());
}

void CRadioList::ShowContextMenu(QPoint position) {
    const RadioItemId id = IdOf(itemAt(position));
    SelectItem(id);
    const PredictivePlan& plan = m_editor.Plan();
    const int apId = APOf(plan, id);

    QMenu menu(this);
    AddMenuEntry(
        menu, tr("&Edit..."), tr("Edit or rename the current item"), [&] { onEditTriggered(); }, !id.IsNone());
    QMenu& add = *menu.addMenu(tr("&Add"));
    AddMenuEntry(add, tr("&Configuration"), tr("Add new configuration to the list"), [&] { onAddConfigTriggered(); });
    AddMenuEntry(add, tr("&AP"), tr("Add new access point to the selected configuration"), [&] { onAddAPTriggered(); });
    // An access point has no place of its own: its first radio must be placed in the view and dragged into it.
    AddMenuEntry(
        add, tr("&Radio"), tr("Add new radio to the selected AP"), [&] { onAddRadioTriggered(); },
        !RadiosOfAP(plan, apId).isEmpty());
    menu.addSeparator();
    AddMenuEntry(menu, tr("Cu&t"), tr("Cut the item(s) from the list and put it in the clipboard"),
                 [&] { onCutTriggered(); });
    AddMenuEntry(menu, tr("&Copy"), tr("Copy the item(s) to the clipboard"), [&] { onCopyTriggered(); });
    AddMenuEntry(
        menu, tr("&Paste"), tr("Paste the clipboard item(s) to the list"), [&] { onPasteTriggered(); }, CanPaste());
    AddMenuEntry(
        menu, tr("&Delete"), tr("Delete the selected item(s)"), [&] { onDeleteTriggered(); }, !id.IsNone());
    menu.addSeparator();
    const auto addCheckable = [&](const QString& text, const QString& statusTip, void (CRadioList::*slot)()) {
        QAction* action = AddMenuEntry(menu, text, statusTip, std::bind_front(slot, this));
        action->setCheckable(true);
        return action;
    };
    addCheckable(tr("&Select All"), tr("Put a check next to every station"), &CRadioList::onSelectAllTriggered);
    addCheckable(tr("Select &None"), tr("Remove checks from every station"), &CRadioList::onSelectNoneTriggered);
    addCheckable(tr("Select &Only One"), tr("Remove checks from every station except the current one"),
                 &CRadioList::onSelectOnlyOneTriggered)
        ->setChecked(m_singleCheck);
    menu.addSeparator();
    addCheckable(tr("&Expand All"), tr("Expand all items"), &CRadioList::onExpandAllTriggered);
    addCheckable(tr("&Collapse All"), tr("Collapse all items"), &CRadioList::onCollapseAllTriggered);
    menu.exec(viewport()->mapToGlobal(position));
}

bool CRadioList::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    // A double click on a radio opens its properties instead.
    if (trigger == DoubleClicked && IdOf(itemFromIndex(index)).radioId >= 0)
        trigger = NoEditTriggers;
    return QTreeWidget::edit(index, trigger, event);
}

void CRadioList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & ~Qt::KeypadModifier))
        onDeleteTriggered();
    else
        QTreeWidget::keyPressEvent(event);
}

void CRadioList::mousePressEvent(QMouseEvent* event) {
    if (!itemAt(event->pos()))
        SelectItem({});
    QTreeWidget::mousePressEvent(event);
}

void CRadioList::startDrag(Qt::DropActions) {
    // Qt's own drag would delete the item after a move.
    auto* drag = new QDrag(this);
    drag->setMimeData(mimeData(selectedItems()));
    drag->setPixmap(viewport()->grab(visualItemRect(FindItem(SelectedItem()))));
    drag->exec(Qt::MoveAction);
}

void CRadioList::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidget::dragMoveEvent(event);
    if (event->source() != this || event->dropAction() != Qt::MoveAction)
        event->ignore();
}

void CRadioList::dropEvent(QDropEvent* event) {
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    if (event->source() != this)
        return;
    event->accept();
    const QString refusal = Drop(SelectedItem(), IdOf(itemAt(event->pos())));
    if (!refusal.isEmpty()) // the box must wait until the drag has let go of the mouse
        QTimer::singleShot(0, this, [this, refusal] { ShowWarning(this, refusal); });
}
