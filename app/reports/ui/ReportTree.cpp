#include "app/reports/ui/ReportTree.h"

#include "app/reports/model/ReportModel.h"

#include <QDrag>
#include <QScrollBar>

class ReportTree::Row : public QTreeWidgetItem {
public:
    Row(QTreeWidgetItem* root, const ReportItem& shown, const QString& label)
        : QTreeWidgetItem(root, {label}), item(shown) {
        const QString icon = item.Kind() == ReportItemKind::Unknown ? "heatmap" : item.Type();
        setIcon(0, QIcon(":/icons/report/" + icon + ".svg"));
        setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    }

    QVariant data(int column, int role) const override {
        if (role == Qt::ToolTipRole && !item.IsQuickView())
            return static_cast<const ReportTree*>(treeWidget())->m_toolTipOf(item);
        return QTreeWidgetItem::data(column, role);
    }

    const ReportItem item;
};

ReportTree::ReportTree(std::function<QString(const ReportItem&)> toolTipOf) : m_toolTipOf(std::move(toolTipOf)) {
    setHeaderHidden(true);
    setUniformRowHeights(true);
    setIndentation(14);
    setEditTriggers(EditKeyPressed | SelectedClicked);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setDragDropMode(DragDrop);
    setAutoExpandDelay(1500);
}

void ReportTree::FillTree(CXMarkup& report) {
    const QSignalBlocker notTheUser(this);
    const bool quickViewsOpen = !QuickViewsRoot() || QuickViewsRoot()->isExpanded();
    const int scrolled = verticalScrollBar()->value();
    clear();

    auto* quickViews = new QTreeWidgetItem(this, {"Quick Views"});
    quickViews->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    for (const ReportItem& view : EnsureQuickViews(report))
        new Row(quickViews, view, FindItemType(view.Type()).name);

    auto* reportItems = new QTreeWidgetItem(this, {"Report Items"});
    reportItems->setFlags(quickViews->flags() | Qt::ItemIsDropEnabled | Qt::ItemIsUserCheckable |
                          Qt::ItemIsAutoTristate);
    for (const ReportItem& item : ReportItems(report)) {
        auto* row = new Row(reportItems, item, item.Name());
        row->setFlags(row->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsEditable);
        row->setCheckState(0, item.IsChecked() ? Qt::Checked : Qt::Unchecked);
    }

    quickViews->setExpanded(quickViewsOpen);
    reportItems->setExpanded(true);
    doItemsLayout();
    verticalScrollBar()->setValue(scrolled);
}

void ReportTree::Clear() {
    const QSignalBlocker notTheUser(this);
    clear();
}

ReportItem ReportTree::ItemOf(const QTreeWidgetItem* row) const {
    return row && row->parent() ? static_cast<const Row*>(row)->item : ReportItem();
}

QTreeWidgetItem* ReportTree::RowOf(const ReportItem& item) const {
    const QTreeWidgetItem* root = item.IsQuickView() ? QuickViewsRoot() : ReportItemsRoot();
    for (int i = 0; root && i < root->childCount(); ++i) {
        if (ItemOf(root->child(i)) == item)
            return root->child(i);
    }
    return nullptr;
}

std::optional<int> ReportTree::PositionAfter(const QTreeWidgetItem* row) const {
    if (IsReportItem(row))
        return ReportItemsRoot()->indexOfChild(const_cast<QTreeWidgetItem*>(row)) + 1;
    return row && row == ReportItemsRoot() ? std::optional(0) : std::nullopt;
}

std::optional<int> ReportTree::DropPosition(QPoint point) const {
    const QTreeWidgetItem* row = itemAt(point);
    if (!row || (row == ReportItemsRoot() && !row->isExpanded()))
        return AtEndOfReport;
    const std::optional<int> after = PositionAfter(row);
    // In the upper half of an item the drop indicator shows above it.
    return IsReportItem(row) && point.y() < visualItemRect(row).center().y() ? *after - 1 : after;
}

void ReportTree::startDrag(Qt::DropActions) {
    m_dragged = ItemOf(currentItem());
    if (m_dragged.IsNull())
        return;
    // Not the base class's drag, which would remove the row after a move.
    auto* drag = new QDrag(this);
    drag->setMimeData(model()->mimeData({currentIndex()}));
    drag->setPixmap(currentItem()->icon(0).pixmap(16));
    if (m_dragged.IsQuickView())
        drag->exec(Qt::CopyAction);
    else
        drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::MoveAction);
    m_dragged = {};
}

void ReportTree::dragMoveEvent(QDragMoveEvent* event) {
    QTreeWidget::dragMoveEvent(event);
    if (!m_dragged.IsNull() && DropPosition(event->pos()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void ReportTree::dropEvent(QDropEvent* event) {
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    const std::optional<int> position = DropPosition(event->pos());
    if (m_dragged.IsNull() || !position)
        return;
    event->acceptProposedAction();
    emit ItemDropped(m_dragged, *position, event->proposedAction() == Qt::CopyAction);
}

void ReportTree::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete && !(event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)))
        emit DeleteKeyPressed();
    else
        QTreeWidget::keyPressEvent(event);
}
