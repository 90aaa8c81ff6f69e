#include "app/reports/ui/CRptOverviewView.h"

#include "app/reports/model/OverviewTables.h"
#include "app/reports/ui/PropertyGrid.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Text.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QScopedValueRollback>

namespace {

int KeepDividerInView(int percent) {
    constexpr int narrowestColumnPercent = 10;
    return std::clamp(percent, narrowestColumnPercent, 100 - narrowestColumnPercent);
}

} // namespace

CRptOverviewView::CRptOverviewView(const ReportViewHost& host)
    : CReportView(host), m_tables(new QTreeWidget(this)), m_notesHeading(new QLabel("Surveyor Notes", this)),
      m_notes(new QPlainTextEdit(this)), m_dividerPercent(KeepDividerInView(CConfig::GetOverviewSplitterPos())) {
    m_tables->setHeaderLabels({"Survey Overview", ""});
    m_tables->setAlternatingRowColors(true);
    m_tables->setUniformRowHeights(true);
    m_tables->setItemsExpandable(false);
    m_tables->setRootIsDecorated(false);
    m_tables->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tables->header()->setSectionsMovable(false);
    connect(m_tables->header(), &QHeaderView::sectionResized, this, [this](int column, int, int pixels) {
        if (column == 0 && !m_layingOut && width() > 0)
            m_dividerPercent = KeepDividerInView(pixels * 100 / width());
    });

    QFont bold = font();
    bold.setBold(true);
    m_notesHeading->setFont(bold);
    m_notesHeading->setMargin(3);
    m_notes->setReadOnly(true);
}

void CRptOverviewView::Recalculate() {
    const OverviewContent content = GetOverviewContent(Survey(), m_item);
    m_tables->clear();
    for (const OverviewTable& table : content.tables) {
        auto* heading = new QTreeWidgetItem(m_tables, {table.heading});
        heading->setFont(0, m_notesHeading->font());
        heading->setFirstColumnSpanned(true);
        for (const auto& [label, value] : table.rows) {
            auto* row = new QTreeWidgetItem(heading, {label, value.simplified()});
            row->setToolTip(0, PlainToolTip(label));
            row->setToolTip(1, value.isEmpty() ? QString() : PlainToolTip(value));
        }
    }
    m_tables->expandAll();
    m_notes->setPlainText(content.notes);
    m_notes->setVisible(content.includesNotes);
    m_notesHeading->setVisible(content.includesNotes);
    Layout();
}

void CRptOverviewView::PropertyChanged(const QString& name, const QString& previousValue) {
    // No block at all is stored like the default, which is every block.
    if (m_item.Stored("OverviewItemsToInclude").isEmpty())
        m_host.grid.SetCheckBoxes("Overview Items To Include", {}, true);
    CReportView::PropertyChanged(name, previousValue);
}

void CRptOverviewView::ReleaseResources() {
    CConfig::SetOverviewSplitterPos(m_dividerPercent);
    m_tables->clear();
    m_notes->clear();
}

void CRptOverviewView::resizeEvent(QResizeEvent*) {
    Layout();
}

void CRptOverviewView::Layout() {
    const QScopedValueRollback layingOut(m_layingOut, true);
    int tablesHeight = height();
    if (!m_notes->isHidden()) {
        int rows = m_tables->topLevelItemCount();
        for (int table = 0; table < m_tables->topLevelItemCount(); ++table)
            rows += m_tables->topLevelItem(table)->childCount();
        const int frame = m_tables->header()->sizeHint().height() + 2 * m_tables->frameWidth();
        const int contentHeight = rows == 0 ? 0 : frame + rows * m_tables->sizeHintForRow(0);
        tablesHeight = std::min(height() * 5 / 6, contentHeight);
    }
    const int headingHeight = m_notesHeading->sizeHint().height();
    m_tables->setGeometry(0, 0, width(), tablesHeight);
    m_tables->setColumnWidth(0, width() * m_dividerPercent / 100);
    m_notesHeading->setGeometry(0, tablesHeight, width(), headingHeight);
    m_notes->setGeometry(0, tablesHeight + headingHeight, width(), height() - tablesHeight - headingHeight);
}
