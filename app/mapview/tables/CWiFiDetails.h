#pragma once

#include "app/mapview/tables/DetailsTable.h"

struct SurveyData;

/// The "Wi-Fi" table: one row for each access point heard at each listed data point.
class CWiFiDetails : public DetailsTable {
    Q_OBJECT

public:
    enum ColumnId {
        HiddenColumn,
        PointColumn,
        APColumn,
        NameColumn,
        MacColumn,
        SsidColumn,
        SignalColumn,
        SnrColumn,
        NoiseColumn,
        ChannelColumn,
        RateColumn,
        SecurityColumn,
        ProtocolColumn,
        DateColumn,
        TimeColumn,
        AdapterColumn
    };

    CWiFiDetails(const SurveyData& survey, QWidget* parent);

    /// The long titles, by column.
    static QStringList GetWiFiDetailsColumnTitles();
    static QString GetDefaultWiFiDetailsColumns();

    void Reset() override;

protected:
    std::vector<int> RowKeys(const _DataEntry& entry) override;
    QString CellText(const Row& row, int column) const override;
    QVariant CellStyle(const Row& row, int column, int role) const override;
    SortKey CellSortKey(const Row& row, int column) const override;
    bool IsFilteredOut(int apIndex, const Filter& filter) const override;

private:
    static std::vector<Column> Columns();
    /// Nothing for a column of texts, and for the noise columns until some adapter has measured noise.
    std::optional<int> CellNumber(const Row& row, int column) const;

    const SurveyData& m_survey;
    bool m_noiseSeen = false;
};
