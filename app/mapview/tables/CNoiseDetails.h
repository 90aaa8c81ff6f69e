#pragma once

#include "app/mapview/tables/DetailsTable.h"

/// The "Interference" table: the swept noise at each listed data point, by Wi-Fi channel or by MHz.
class CNoiseDetails : public DetailsTable {
    Q_OBJECT

public:
    enum ColumnId {
        HiddenColumn,
        PointColumn,
        ChannelColumn,
        FrequencyColumn,
        AverageColumn,
        MaximumColumn,
        DateColumn,
        TimeColumn
    };

    explicit CNoiseDetails(QWidget* parent);

    /// Remembers the choice, empties the table and, unless it is to be hidden, asks for its points again.
    void SetDisplayMode(bool showChannels, bool hide);
    bool ShowsChannels() const { return m_showChannels; }
    bool IsSwitchedOff() const { return m_switchedOff; }

protected:
    /// A point can have hundreds of rows, so none are made while another tab is on top.
    bool AcceptsEntries() const override { return isVisible() && DetailsTable::AcceptsEntries(); }
    std::vector<int> RowKeys(const _DataEntry& entry) override;
    QString CellText(const Row& row, int column) const override;
    QVariant CellStyle(const Row& row, int column, int role) const override;
    SortKey CellSortKey(const Row& row, int column) const override;
    bool IsFilteredOut(int key, const Filter& filter) const override;
    void showEvent(QShowEvent* event) override;

private:
    struct NoiseStats {
        int lowMhz = 0;
        int highMhz = 0;
        double averageDbm = 0;
        int maximumDbm = INT_MIN;
    };

    NoiseStats ComputeNoiseStats(const Row& row) const;
    std::vector<int> ChannelsAt(int key) const;

    bool m_showChannels; ///< A row's key is then a channel, otherwise a frequency in MHz.
    bool m_switchedOff;
};
