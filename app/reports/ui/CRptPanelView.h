#pragma once

#include "app/reports/ui/ReportTree.h"

class CZubDoc;
class QPushButton;

/// The pane in which the user picks the item to show and composes the report. Its commands act on the selected row,
/// change the report and the tree in step, and mark the survey modified.
class CRptPanelView : public QWidget {
    Q_OBJECT

public:
    /// `secondarySurvey` gives the second survey of the difference map on show, or null.
    CRptPanelView(CZubDoc& survey, std::function<const CZubDoc*()> secondarySurvey);

    ReportTree& Tree() const { return *m_tree; }
    /// The item last selected. Selecting a root leaves it as it is.
    const ReportItem& CurrentItem() const { return m_current; }

    /// Lists the report again and selects `item`, or the first quick view if the report doesn't hold it.
    void FillTree(const ReportItem& item = {});
    void Reset();

    bool CanCopy() const { return !Selected().IsNull(); }
    bool CanCut() const { return m_tree->IsReportItem(m_tree->currentItem()); }
    bool CanPaste() const;

    void AddToReport();
    void Duplicate();
    void Copy();
    void Cut();
    void Paste();
    /// Asks first.
    void DeleteItem();
    /// A quick view is always copied.
    void OnEndDrag(const ReportItem& item, int position, bool copy);
    void AddPredictImage(const QString& imageFile, const QString& title, const QString& caption,
                         const QString& description);

signals:
    void CurrentItemChanged();

private:
    ReportItem Selected() const { return m_tree->ItemOf(m_tree->currentItem()); }
    void OnSelectionChanged();
    void OnRowEdited(QTreeWidgetItem* row);
    void SetChecked(ReportItem item, bool checked);
    void editItemTree(QTreeWidgetItem* row);
    void OnContextMenu(QPoint point);
    void OnTemplates();
    void InsertCopy(const ReportItem& source, int position);
    void RemoveSelected();
    void ShowEdit(const ReportItem& item);

    CZubDoc& m_survey;
    std::function<const CZubDoc*()> m_secondarySurvey;
    ReportTree* m_tree;
    QPushButton* m_add;
    ReportItem m_current;
    /// Reading the clipboard means waiting for another program, so the answer is kept until it changes.
    mutable std::optional<bool> m_clipboardHoldsItem;
};
