#include "app/reports/ui/CRptAPListView.h"

#include "app/reports/ui/PropertyGrid.h"

#include <QHeaderView>
#include <QTableWidget>

CRptAPListView::CRptAPListView(const ReportViewHost& host) : CReportView(host), m_table(new QTableWidget) {
    QStringList headings;
    for (const APListColumn& column : APListColumns())
        headings << column.heading;
    m_table->setColumnCount(headings.size());
    m_table->setHorizontalHeaderLabels(headings);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_table->setWordWrap(false);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = m_table->horizontalHeader();
    header->setHighlightSections(false);
    disconnect(header, &QHeaderView::sectionPressed, m_table, &QTableView::selectColumn);
    connect(header, &QHeaderView::sectionClicked, this, &CRptAPListView::OnColumnClick);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_table);
}

void CRptAPListView::Recalculate() {
    const std::vector<_APListData> rows = SelectAPListRows(BuildAPListRows(Survey()), m_item);
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < m_table->rowCount(); ++row) {
        const QStringList texts = rows[row].Cells();
        for (int column = 0; column < texts.size(); ++column) {
            auto* cell = new QTableWidgetItem(texts[column]);
            cell->setTextAlignment(APListColumns()[column].alignment | Qt::AlignVCenter);
            m_table->setItem(row, column, cell);
        }
    }
    m_table->resizeColumnsToContents();
}

void CRptAPListView::ReleaseResources() {
    m_table->setRowCount(0);
}

void CRptAPListView::OnColumnClick(int column) {
    const bool secondary = QGuiApplication::keyboardModifiers().testFlag(Qt::ShiftModifier);
    m_host.grid.EditValue(secondary ? "SecondarySort" : "PrimarySort", APListColumns()[column].sortName);
}
