#include "app/mapview/tables/DetailsTable.h"

#include "app/shell/base/CConfig.h"

#include <QHeaderView>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScopedValueRollback>

#include <numeric>

namespace {

constexpr int RemovalDelayMs = 50;
constexpr int FitDelayMs = 100;
constexpr int FitToContents = -1;
constexpr int RowsMeasuredForFit = 60;

std::vector<int> Numbers(const QString& text, QChar separator) {
    std::vector<int> numbers;
    for (const QString& field : text.split(separator, Qt::SkipEmptyParts))
        numbers.push_back(field.toInt());
    return numbers;
}

} // namespace

class DetailsTable::Model : public QAbstractTableModel {
public:
    Model(DetailsTable& table, std::vector<Column> columns)
        : QAbstractTableModel(&table), m_table(table), m_columns(std::move(columns)) {}

    const std::vector<Row>& Rows() const { return m_rows; }

    /// Changes the rows in place: a reset would lose the scroll position with every scan.
    void SetRows(std::vector<Row> rows) {
        const int before = rowCount({});
        const int after = static_cast<int>(rows.size());
        if (after > before)
            beginInsertRows({}, before, after - 1);
        else if (after < before)
            beginRemoveRows({}, after, before - 1);
        m_rows = std::move(rows);
        if (after > before)
            endInsertRows();
        else if (after < before)
            endRemoveRows();
        m_table.viewport()->update();
    }

    int rowCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex& parent) const override { return parent.isValid() ? 0 : int(m_columns.size()); }

    QVariant headerData(int section, Qt::Orientation, int role) const override {
        if (role == Qt::DisplayRole)
            return m_columns[section].label;
        if (role == Qt::TextAlignmentRole)
            return int(m_columns[section].alignment | Qt::AlignVCenter);
        return role == Qt::ToolTipRole ? m_columns[section].title : QVariant();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const Row& row = m_rows[index.row()];
        if (role == Qt::DisplayRole)
            return m_table.CellText(row, index.column());
        if (role == Qt::TextAlignmentRole)
            return int(m_columns[index.column()].alignment | Qt::AlignVCenter);
        return m_table.CellStyle(row, index.column(), role);
    }

private:
    DetailsTable& m_table;
    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
};

DetailsTable::DetailsTable(QString settingsPrefix, std::vector<Column> columns, const QString& defaultHiddenColumns,
                           QWidget* parent)
    : QTreeView(parent), m_settingsPrefix(std::move(settingsPrefix)), m_model(new Model(*this, std::move(columns))) {
    setModel(m_model);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setAllColumnsShowFocus(true);
    header()->setStretchLastSection(false);
    header()->setSectionsClickable(true);
    header()->setSortIndicatorShown(true);
    header()->setResizeContentsPrecision(RowsMeasuredForFit);
    RestoreHeader(defaultHiddenColumns);

    connect(header(), &QHeaderView::sectionResized, this, &DetailsTable::OnHeaderResized);
    connect(header(), &QHeaderView::sectionHandleDoubleClicked, this, &DetailsTable::OnHeaderAutoSize);
    connect(header(), &QHeaderView::sectionMoved, this, &DetailsTable::OnHeaderMoved);
    connect(header(), &QHeaderView::sortIndicatorChanged, this, &DetailsTable::OnSortChanged);
    for (QTimer* timer : {&m_updateTimer, &m_removalTimer, &m_fitTimer})
        timer->setSingleShot(true);
    connect(&m_updateTimer, &QTimer::timeout, this, &DetailsTable::UpdateRows);
    connect(&m_removalTimer, &QTimer::timeout, this, &DetailsTable::OnRemovePointsTimer);
    connect(&m_fitTimer, &QTimer::timeout, this, &DetailsTable::OnResizeColumnsIdle);
    m_fitTimer.start(0);
}

void DetailsTable::AddDataEntry(const _DataEntry& entry) {
    if (!AcceptsEntries())
        return;
    m_removalTimer.stop();
    for (int pointNumber : std::exchange(m_marked, {}))
        Retire(pointNumber);
    Retire(entry.index);
    if (std::vector<int> keys = RowKeys(entry); !keys.empty())
        m_points.emplace(entry.index, Point{entry, std::move(keys)});
    ScheduleUpdate();
}

void DetailsTable::MarkForReplacement(const _DataEntry& entry) {
    m_marked.insert(entry.index);
}

void DetailsTable::ScheduleRemoval(const _DataEntry& entry) {
    MarkForReplacement(entry);
    if (!m_removalTimer.isActive())
        m_removalTimer.start(RemovalDelayMs);
}

void DetailsTable::OnRemovePointsTimer() {
    if (m_marked.contains(m_selectedPoint))
        m_selectedKey = -1;
    for (int pointNumber : std::exchange(m_marked, {}))
        Retire(pointNumber);
    UpdateRows();
}

void DetailsTable::RemoveAllDataEntries() {
    while (!m_points.empty())
        Retire(m_points.begin()->first);
    m_marked.clear();
    m_selectedKey = -1;
    // At once, because the access points that the rows name may be about to go.
    UpdateRows();
}

void DetailsTable::Retire(int pointNumber) {
    if (auto node = m_points.extract(pointNumber))
        m_retired.push_back(std::move(node));
}

void DetailsTable::Reset() {
    m_removalTimer.stop();
    m_filter = {};
    RemoveAllDataEntries();
}

int DetailsTable::GetRowCount() const {
    return std::accumulate(m_points.begin(), m_points.end(), 0,
                           [](int sum, const auto& point) { return sum + int(point.second.keys.size()); });
}

void DetailsTable::onDetailsFilterChanged(const QString& szText) {
    static const QRegularExpression numberList(QRegularExpression::anchoredPattern("[0-9][0-9,]*"));
    m_filter = {szText.trimmed(), {}};
    if (const QString compact = QString(m_filter.text).remove(' '); numberList.match(compact).hasMatch()) {
        const std::vector<int> numbers = Numbers(compact, ',');
        m_filter.numbers.insert(numbers.begin(), numbers.end());
    }
    UpdateRows();
}

void DetailsTable::ScheduleUpdate() {
    if (!m_updateTimer.isActive())
        m_updateTimer.start(0);
}

void DetailsTable::UpdateRows() {
    m_updateTimer.stop();
    {
        const QScopedValueRollback adjusting(m_adjusting, true);
        m_model->SetRows(ShownRows());
        m_retired.clear();
        RestoreSelection();
    }
    emit SelectionChanged(selectionModel()->hasSelection() ? m_selectedKey : -1);
    m_fitTimer.start(FitDelayMs);
    if (isVisible())
        emit TableUpdated();
}

std::vector<DetailsTable::Row> DetailsTable::ShownRows() const {
    std::map<int, bool> hiddenKeys;
    const auto isHidden = [&](int key) {
        const auto [known, isNew] = hiddenKeys.try_emplace(key);
        if (isNew)
            known->second = IsFilteredOut(key, m_filter);
        return known->second;
    };
    std::vector<std::pair<SortKey, Row>> keyed;
    for (const auto& [number, point] : m_points) {
        for (int key : point.keys) {
            const Row row{&point.entry, key};
            if (m_filter.text.isEmpty() || !isHidden(key))
                keyed.emplace_back(CellSortKey(row, header()->sortIndicatorSection()), row);
        }
    }

    const bool ascending = header()->sortIndicatorOrder() == Qt::AscendingOrder;
    std::ranges::stable_sort(keyed, [ascending](const auto& first, const auto& second) {
        const SortKey& low = (ascending ? first : second).first;
        const SortKey& high = (ascending ? second : first).first;
        return low.number != high.number ? low.number < high.number
                                         : low.text.compare(high.text, Qt::CaseInsensitive) < 0;
    });
    std::vector<Row> rows;
    rows.reserve(keyed.size());
    for (const auto& [sortKey, row] : keyed)
        rows.push_back(row);
    return rows;
}

/// The selection stays on its row, or moves to the same key of another point once its own point is gone.
void DetailsTable::RestoreSelection() {
    const bool pointRemains = m_points.contains(m_selectedPoint);
    const std::vector<Row>& rows = m_model->Rows();
    const auto row = std::ranges::find_if(rows, [&](const Row& candidate) {
        return candidate.key == m_selectedKey && (!pointRemains || candidate.entry->index == m_selectedPoint);
    });
    if (row == rows.end()) {
        selectionModel()->clear();
        return;
    }
    m_selectedPoint = row->entry->index;
    selectionModel()->setCurrentIndex(m_model->index(int(row - rows.begin()), 1),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void DetailsTable::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) {
    QTreeView::selectionChanged(selected, deselected);
    if (m_adjusting)
        return;
    const QItemSelection selection = selectionModel()->selection();
    const Row* row = selection.isEmpty() ? nullptr : &m_model->Rows()[selection.first().top()];
    m_selectedKey = row ? row->key : -1;
    m_selectedPoint = row ? row->entry->index : -1;
    emit SelectionChanged(m_selectedKey);
}

void DetailsTable::resizeEvent(QResizeEvent* event) {
    QTreeView::resizeEvent(event);
    const bool wasCollapsed = event->oldSize().height() <= 0;
    const bool isCollapsed = event->size().height() <= 0;
    if (isCollapsed && !wasCollapsed)
        RemoveAllDataEntries();
    else if (wasCollapsed && !isCollapsed)
        emit TableRevealed();
}

void DetailsTable::showEvent(QShowEvent* event) {
    QTreeView::showEvent(event);
    if (event->spontaneous())
        return;
    emit Shown();
    emit TableUpdated();
}

QString DetailsTable::SettingsKey(const QString& name) const {
    return m_settingsPrefix + name;
}

void DetailsTable::RestoreHeader(const QString& defaultHiddenColumns) {
    const int count = header()->count();
    const auto isColumn = [count](int column) { return column > 0 && column < count; };
    for (int column = 1; column < count; ++column) {
        if (const int width = CConfig::Value(SettingsKey("Col%1").arg(column), FitToContents).toInt(); width > 0) {
            setColumnWidth(column, width);
            m_sizedColumns.insert(column);
        }
    }
    const std::vector<int> order = Numbers(CConfig::Value(SettingsKey("HdrOrder")).toString(), ' ');
    for (int position = 1; position < std::min<int>(count, order.size()); ++position) {
        if (isColumn(order[position]))
            header()->moveSection(header()->visualIndex(order[position]), position);
    }
    const int sortColumn = CConfig::Value(SettingsKey("Sort"), 1).toInt();
    const bool descending = CConfig::Value(SettingsKey("Order"), 0).toInt() == Qt::DescendingOrder;
    header()->setSortIndicator(isColumn(sortColumn) ? sortColumn : 1,
                               descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    hideColumn(0);
    for (int column : Numbers(CConfig::Value(SettingsKey("Columns"), defaultHiddenColumns).toString(), ' ')) {
        if (isColumn(column))
            hideColumn(column);
    }
}

void DetailsTable::SetColumnHidden(int column, bool hide) {
    const QScopedValueRollback adjusting(m_adjusting, true);
    setColumnHidden(column, hide);
    QStringList hidden;
    for (int other = 1; other < header()->count(); ++other) {
        if (isColumnHidden(other))
            hidden << QString::number(other);
    }
    CConfig::SetValue(SettingsKey("Columns"), hidden.join(' '));
    m_fitTimer.start(0);
}

void DetailsTable::OnHeaderResized(int column, int, int newSize) {
    if (m_adjusting || newSize == 0)
        return;
    m_sizedColumns.insert(column);
    CConfig::SetValue(SettingsKey("Col%1").arg(column), newSize);
}

void DetailsTable::OnHeaderAutoSize(int column) {
    m_sizedColumns.erase(column);
    CConfig::SetValue(SettingsKey("Col%1").arg(column), FitToContents);
}

void DetailsTable::OnHeaderMoved() {
    QStringList order;
    for (int position = 0; position < header()->count(); ++position)
        order << QString::number(header()->logicalIndex(position));
    CConfig::SetValue(SettingsKey("HdrOrder"), order.join(' '));
}

void DetailsTable::OnSortChanged(int column, Qt::SortOrder order) {
    CConfig::SetValue(SettingsKey("Sort"), column);
    CConfig::SetValue(SettingsKey("Order"), int(order));
    UpdateRows();
}

void DetailsTable::OnResizeColumnsIdle() {
    const QScopedValueRollback adjusting(m_adjusting, true);
    for (int column = 1; column < header()->count(); ++column) {
        if (!m_sizedColumns.contains(column) && !isColumnHidden(column))
            resizeColumnToContents(column);
    }
}
