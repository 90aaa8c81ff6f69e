#pragma once

#include "app/reports/model/ReportItem.h"

#include <QTreeWidget>

#include <functional>

class CXMarkup;

/// The tree of quick views and report items. It only shows them and says what the user did; the pane changes the
/// report and has the tree filled again.
class ReportTree : public QTreeWidget {
    Q_OBJECT

public:
    /// `toolTipOf` is asked whenever a tooltip is wanted, so none is ever out of date.
    explicit ReportTree(std::function<QString(const ReportItem&)> toolTipOf);

    /// Lists the report, adding the quick views that it lacks. Sends no signals.
    void FillTree(CXMarkup& report);
    void Clear();

    QTreeWidgetItem* QuickViewsRoot() const { return topLevelItem(0); }
    QTreeWidgetItem* ReportItemsRoot() const { return topLevelItem(1); }
    /// Null for a root.
    ReportItem ItemOf(const QTreeWidgetItem* row) const;
    QTreeWidgetItem* RowOf(const ReportItem& item) const;
    bool IsReportItem(const QTreeWidgetItem* row) const {
        return row && row->parent() && row->parent() == ReportItemsRoot();
    }
    /// The place among the report items that follows a row: 0 for their root, nothing for any row but these.
    std::optional<int> PositionAfter(const QTreeWidgetItem* row) const;
    /// Where among the report items a drop at a point of the viewport lands; nothing if it is refused.
    std::optional<int> DropPosition(QPoint point) const;

signals:
    void ItemDropped(const ReportItem& item, int position, bool copy);
    void DeleteKeyPressed();

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    class Row;

    std::function<QString(const ReportItem&)> m_toolTipOf;
    ReportItem m_dragged;
};
