#include "app/reports/ui/CReportView.h"

#include "app/reports/model/DefaultTexts.h"
#include "app/reports/output/RenderContext.h"
#include "app/reports/ui/PropertyGrid.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "app/shell/widgets/Workspace.h"

void CReportView::SetItem(const ReportItem& item) {
    Reset();
    m_item = item;
    PrepareItem();
    Recalculate();
}

void CReportView::Reset() {
    if (m_item.IsNull())
        return;
    ReleaseResources();
    m_item = {};
    m_host.shell.statusBar.Reset(Layout::Report);
    update();
}

void CReportView::PropertyChanged(const QString& name, const QString&) {
    // These appear only in the generated report.
    if (name != "Title" && name != "Caption")
        Recalculate();
}

void CReportView::RefreshDefault(const QString& key) {
    if (RefreshDefaultText(m_item, key, Survey(), SecondarySurvey()))
        m_host.grid.SetItemValue(key, m_item.Stored(key));
}

CZubDoc& CReportView::Survey() const {
    return m_host.context.Survey();
}
