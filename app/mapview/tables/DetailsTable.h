#pragma once

#include "app/document/Records.h"

#include <QTimer>
#include <QTreeView>

#include <map>
#include <set>

/// What the two tables below the map share: the data points they list, the filter, the sort order, and a column
/// layout that is kept in the settings.
///
/// A row is a data point and a key: an access point, a channel or a frequency. Cells are worked out when they are
/// shown, and any number of changes are applied together, so that selecting a whole survey stays quick.
class DetailsTable : public QTreeView {
    Q_OBJECT

public:
    /// Lists a data point in place of those marked for replacement. Ignored while the table is collapsed.
    void AddDataEntry(const _DataEntry& entry);
    /// The next added point takes this one's place, and the selected key stays selected.
    void MarkForReplacement(const _DataEntry& entry);
    /// Removes the point in a moment, unless another one replaces it first.
    void ScheduleRemoval(const _DataEntry& entry);
    void RemoveAllDataEntries();
    virtual void Reset();

    /// The data points that have rows.
    int GetDataPointCount() const { return static_cast<int>(m_points.size()); }
    /// Includes the rows that the filter hides.
    int GetRowCount() const;
    /// Shows or hides a column and remembers that.
    void SetColumnHidden(int column, bool hide);
    /// Applies pending changes now rather than when the event loop is next idle.
    void UpdateRows();

public slots:
    void onDetailsFilterChanged(const QString& szText);

signals:
    void TableUpdated();
    /// The table can be seen again and wants the selected points.
    void TableRevealed();
    /// The table's tab was chosen.
    void Shown();
    /// The key of the selected row, or -1.
    void SelectionChanged(int key);

protected:
    struct Column {
        QString label;
        QString title;
        Qt::Alignment alignment = Qt::AlignLeft;
    };
    struct Row {
        const _DataEntry* entry = nullptr;
        int key = 0;
    };
    /// Rows are ordered by the number, then by the text without regard to case.
    struct SortKey {
        double number = 0;
        QString text = {};
    };
    struct Filter {
        QString text;
        std::set<int> numbers; ///< Not empty when the text is a list of numbers.
    };

    /// The settings keys begin with `settingsPrefix`. Column 0 is always hidden.
    DetailsTable(QString settingsPrefix, std::vector<Column> columns, const QString& defaultHiddenColumns,
                 QWidget* parent);

    virtual bool AcceptsEntries() const { return height() > 0; }
    /// In ascending order. Called once for each added data point.
    virtual std::vector<int> RowKeys(const _DataEntry& entry) = 0;
    virtual QString CellText(const Row& row, int column) const = 0;
    virtual QVariant CellStyle(const Row& row, int column, int role) const = 0;
    virtual SortKey CellSortKey(const Row& row, int column) const = 0;
    /// Whether a filter that is not empty hides the rows of a key.
    virtual bool IsFilteredOut(int key, const Filter& filter) const = 0;

    void ScheduleUpdate();
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;

private:
    class Model;
    struct Point {
        _DataEntry entry;
        std::vector<int> keys;
    };
    using Points = std::map<int, Point>;

    void OnRemovePointsTimer();
    void Retire(int pointNumber);
    std::vector<Row> ShownRows() const;
    void RestoreSelection();
    void RestoreHeader(const QString& defaultHiddenColumns);
    void OnHeaderResized(int column, int oldSize, int newSize);
    void OnHeaderAutoSize(int column);
    void OnHeaderMoved();
    void OnSortChanged(int column, Qt::SortOrder order);
    void OnResizeColumnsIdle();
    QString SettingsKey(const QString& name) const;

    QString m_settingsPrefix;
    Model* m_model;
    Points m_points;                          ///< By running index.
    std::vector<Points::node_type> m_retired; ///< Removed, but still shown until the rows are next updated.
    std::set<int> m_marked;
    Filter m_filter;
    int m_selectedKey = -1;
    int m_selectedPoint = -1;
    std::set<int> m_sizedColumns; ///< Those whose width the user chose; the others fit their contents.
    bool m_adjusting = false;     ///< Set while the table itself changes the header or the selection.
    QTimer m_updateTimer;
    QTimer m_removalTimer;
    QTimer m_fitTimer;
};
