#include "app/mapview/CSurveyFrame.h"

#include "app/mapview/CMapView.h"
#include "app/mapview/tables/CNoiseDetails.h"
#include "app/mapview/tables/CWiFiDetails.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/CMyStatusBar.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTabWidget>

namespace {

const QString SplitterKey = QStringLiteral("mainSplitter");

} // namespace

CSurveyFrame::CSurveyFrame(const Shell& shell, QWidget* parent)
    : QWidget(parent), m_statusBar(shell.statusBar), m_splitter(new QSplitter(Qt::Vertical, this)),
      m_mapView(new CMapView(shell, m_splitter)), m_tabs(new QTabWidget(m_splitter)),
      m_wifiTable(new CWiFiDetails(shell.document, m_tabs)), m_noiseTable(new CNoiseDetails(m_tabs)),
      m_filter(new QLineEdit) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(m_splitter);
    m_tabs->setElideMode(Qt::ElideRight);
    m_tabs->addTab(m_wifiTable, tr("Wi-Fi"));
    m_tabs->addTab(m_noiseTable, tr("Interference"));

    m_filter->setObjectName("detailsFilter");
    m_filter->setClearButtonEnabled(true);
    m_filter->setToolTip(tr(R"(Filter by AP# or Channel: "1,2" or by MAC: "0a:" or by Name/SSID/OUI: "abc")"));
    auto* filterBox = new QWidget;
    auto* filterRow = new QHBoxLayout(filterBox);
    filterRow->setContentsMargins(0, 0, 6, 2);
    filterRow->addWidget(new QLabel(tr("Filter: ")));
    filterRow->addWidget(m_filter);
    m_tabs->setCornerWidget(filterBox);

    ConnectTable(m_wifiTable);
    ConnectTable(m_noiseTable);
    connect(m_wifiTable, &DetailsTable::SelectionChanged, &m_mapView->Scene().Markers(), &APMarkerLayer::Highlight);

    m_splitter->setStretchFactor(0, 1);
    m_splitter->setCollapsible(0, false);
    if (!m_splitter->restoreState(CConfig::Value(SplitterKey).toByteArray()))
        m_splitter->setSizes({480, 170});
    SetInterferenceHidden(m_noiseTable->IsSwitchedOff());
}

CSurveyFrame::~CSurveyFrame() {
    // Removing the map would reveal the tables, which then ask it for their points.
    delete m_tabs;
}

void CSurveyFrame::ConnectTable(DetailsTable* table) {
    connect(m_filter, &QLineEdit::textChanged, table, &DetailsTable::onDetailsFilterChanged);
    connect(table, &DetailsTable::Shown, m_filter, &QLineEdit::clear);
    connect(table, &DetailsTable::TableRevealed, this, [this, table] { FillWithSelection(*table); });
    connect(table, &DetailsTable::TableUpdated, this, [this, table] { ShowCounts(*table); });

    connect(m_mapView, &CMapView::DataAboutToChange, table, &DetailsTable::RemoveAllDataEntries);
    connect(m_mapView, &CMapView::DataChanged, table, [this, table] { FillWithSelection(*table); });
    connect(m_mapView, &CMapView::DataPointMeasured, table, [table](const _DataEntry& entry) {
        table->AddDataEntry(entry);
        table->MarkForReplacement(entry);
    });
    connect(&m_mapView->Scene().DataPoints(), &DataPointLayer::DataPointItemSelectedChanged, table,
            [table](const _DataEntry& entry, bool selected) {
                if (selected)
                    table->AddDataEntry(entry);
                else
                    table->ScheduleRemoval(entry);
            });
}

void CSurveyFrame::FillWithSelection(DetailsTable& table) {
    const std::vector<const _DataEntry*> selected = m_mapView->Scene().SelectedDataPoints();
    for (const _DataEntry* entry : selected)
        table.AddDataEntry(*entry);
    if (const std::optional<_DataEntry>& latest = m_mapView->LastCreatedEntry(); latest && selected.empty()) {
        table.AddDataEntry(*latest);
        table.MarkForReplacement(*latest);
    }
}

void CSurveyFrame::ShowCounts(const DetailsTable& table) {
    // While collecting, the status bar sums up the latest scan.
    if (m_mapView->LastCreatedEntry() || !table.isVisible())
        return;
    const int points = table.GetDataPointCount();
    if (points == 0)
        m_statusBar.SetText({});
    else if (&table == m_wifiTable)
        m_statusBar.SetText(tr("Selected: %1 Data point(s), %2 AP reading(s)").arg(points).arg(table.GetRowCount()));
    else
        m_statusBar.SetText(tr("Selected: %1 Data point(s)").arg(points));
}

void CSurveyFrame::ResetTables() {
    m_wifiTable->Reset();
    m_noiseTable->Reset();
    m_filter->clear();
}

void CSurveyFrame::SetInterferenceHidden(bool hide) {
    if (hide) {
        m_tabs->setCurrentWidget(m_wifiTable);
        m_filter->clear();
    }
    m_tabs->tabBar()->setVisible(!hide);
    m_tabs->cornerWidget()->setVisible(!hide);
}

void CSurveyFrame::SaveSplitterState() {
    CConfig::SetValue(SplitterKey, m_splitter->saveState());
}

void CSurveyFrame::UpdateAPNames() {
    m_wifiTable->UpdateRows();
    m_mapView->Scene().Markers().Sync();
}
