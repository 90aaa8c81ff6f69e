#pragma once

#include "app/reports/model/APList.h"
#include "app/reports/ui/CReportView.h"

class QTableWidget;

/// Shows the table of access points. A click on a heading sets the item's sort option, with Shift the second one.
class CRptAPListView : public CReportView {
public:
    explicit CRptAPListView(const ReportViewHost& host);

    void Recalculate() override;

protected:
    void ReleaseResources() override;

private:
    void OnColumnClick(int column);

    QTableWidget* m_table;
};
