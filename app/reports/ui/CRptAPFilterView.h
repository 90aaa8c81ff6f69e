#pragma once

#include "app/reports/model/ReportItem.h"

#include <QWidget>

class CAPTreeCtrl;
class QComboBox;
struct Shell;

/// The pane whose check marks are the AP filter of the report item on show. Access points can be renamed in it.
class CRptAPFilterView : public QWidget {
    Q_OBJECT

public:
    explicit CRptAPFilterView(Shell& shell);

    void ResetTree();
    /// Lists the survey's access points and spectrum channels again.
    void ReinitTree();
    void RefreshAPNames();
    /// Ticks what the item's filter names. Changes are stored in it from now on; with a null item, nowhere.
    void ShowFilterOf(const ReportItem& item);

signals:
    /// The item has a new filter.
    void FilterChanged();
    void APRenamed();
    void GenerateClicked();
    void PropertiesClicked();

private:
    void SelChangedAPFilter();
    void OnEndLabelEdit(int apIndex, const QString& typedText);

    Shell& m_shell;
    ReportItem m_item;
    CAPTreeCtrl* m_tree;
    QComboBox* m_select;
};
