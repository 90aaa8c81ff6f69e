#include "app/document/Spectrum.h"
#include "app/document/SurveyData.h"
#include "app/mapview/tables/CNoiseDetails.h"
#include "app/mapview/tables/CWiFiDetails.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/QtPrinting.h"

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

/// The cells of a column from the top, joined by ";".
QString Cells(DetailsTable& table, int column, int role = Qt::DisplayRole) {
    table.UpdateRows();
    QStringList cells;
    for (int row = 0; row < table.model()->rowCount(); ++row)
        cells << table.model()->index(row, column).data(role).toString();
    return cells.join(';');
}

_DataEntry Point(int number, std::vector<_APStats> readings, qint64 timeMs = 1) {
    _DataEntry entry;
    entry.index = number - 1;
    entry.readings = std::move(readings);
    entry.timeMs = timeMs;
    return entry;
}

class Tables : public testing::Test {
protected:
    Tables() {
        survey.accessPoints.resize(12);
        survey.accessPoints[0] = {"<b>a\tb", "02:00:00:00:0a:01", 149, ChannelWidth::Mhz80, 0, 867, {}, {}, true,
                                  "Hall"};
        survey.accessPoints[1].channel = 36;
        survey.accessPoints[11].channel = 6;
    }
    ~Tables() override { CConfig::Clear(); }

    SurveyData survey;
    CWiFiDetails wifi{survey, nullptr};
};

using WiFi = CWiFiDetails;
using Noise = CNoiseDetails;

} // namespace

TEST_F(Tables, ARowShowsOneReading) {
    _DataEntry point = Point(7, {{1, -70}, {0, -60, kNoNoiseDbm, true}, {99, -50}});
    point.associatedAP = 1;
    point.link.dataRateMbps = 54;
    wifi.AddDataEntry(point);
    EXPECT_EQ(Cells(wifi, WiFi::APColumn), "1;2");
    EXPECT_EQ(Cells(wifi, WiFi::RateColumn), "867;54");
    EXPECT_EQ(Cells(wifi, WiFi::SnrColumn), ";");
    EXPECT_EQ(Cells(wifi, WiFi::SsidColumn), "<b>a b;");
    EXPECT_TRUE(Cells(wifi, WiFi::SsidColumn, Qt::ToolTipRole).contains("&lt;b&gt;"));
    EXPECT_EQ(Cells(wifi, WiFi::NameColumn, Qt::ToolTipRole).count("Inferred"), 1);

    wifi.AddDataEntry(Point(8, {{0, -80, -70}}));
    EXPECT_EQ(Cells(wifi, WiFi::SnrColumn), "40;30;0");
    EXPECT_EQ(wifi.GetDataPointCount(), 2);

    // A link whose rate the adapter did not give shows none, rather than a rate of 0.
    _DataEntry rateless = Point(9, {{1, -65}});
    rateless.associatedAP = 1;
    wifi.AddDataEntry(rateless);
    EXPECT_EQ(Cells(wifi, WiFi::RateColumn), "867;54;867;");
}

TEST_F(Tables, TheSelectedAccessPointStaysSelectedFromScanToScan) {
    const QSignalSpy selections(&wifi, &DetailsTable::SelectionChanged);
    const auto scan = [&](const _DataEntry& point) {
        wifi.AddDataEntry(point);
        wifi.MarkForReplacement(point);
        wifi.UpdateRows();
        return selections.last().first().toInt();
    };
    scan(Point(1, {{0, -60}, {1, -70}}));
    wifi.setCurrentIndex(wifi.model()->index(1, 1));
    EXPECT_EQ(scan(Point(2, {{1, -71}, {11, -80}})), 1);
    EXPECT_EQ(wifi.currentIndex().row(), 0);
    EXPECT_EQ(scan(Point(3, {{0, -60}})), -1);
    EXPECT_EQ(scan(Point(4, {{0, -60}, {1, -72}})), 1);
    EXPECT_EQ(Cells(wifi, WiFi::PointColumn), "4;4");

    wifi.ScheduleRemoval(Point(4, {}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return wifi.model()->rowCount() == 0; }, 60'000));
    EXPECT_EQ(selections.last().first(), -1);
}

TEST_F(Tables, FiltersByNumberOrTextAndSortsByValue) {
    const auto noon = [](int month, int day) { return QDateTime({2025, month, day}, {12, 0}).toMSecsSinceEpoch(); };
    wifi.AddDataEntry(Point(1, {{0, -100}}, noon(10, 2)));
    wifi.AddDataEntry(Point(2, {{1, -9}}, noon(9, 30) + 1000));
    wifi.AddDataEntry(Point(3, {{11, -60}}, noon(2, 15)));
    for (const auto& [filter, shown] : {std::pair("1", "1"),
                                        {" 2, 12,", "2;12"},
                                        {"0A:", "1"},
                                        {"hALL", "1"},
                                        {"a b", "1"},
                                        {",1", ""},
                                        {"", "1;2;12"}}) {
        wifi.onDetailsFilterChanged(filter);
        EXPECT_EQ(Cells(wifi, WiFi::APColumn), shown) << filter;
    }
    for (const auto& [column, order] : {std::pair(WiFi::SignalColumn, "1;12;2"),
                                        {WiFi::ChannelColumn, "12;2;1"},
                                        {WiFi::DateColumn, "12;2;1"},
                                        {WiFi::TimeColumn, "12;2;1"}}) {
        wifi.header()->setSortIndicator(column, Qt::AscendingOrder);
        EXPECT_EQ(Cells(wifi, WiFi::APColumn), order) << column;
    }
}

TEST_F(Tables, TheColumnLayoutOutlivesTheTable) {
    wifi.header()->moveSection(WiFi::SignalColumn, 1);
    wifi.setColumnWidth(WiFi::SsidColumn, 222);
    wifi.header()->setSortIndicator(WiFi::SignalColumn, Qt::DescendingOrder);
    wifi.SetColumnHidden(WiFi::MacColumn, false);
    EXPECT_EQ(CConfig::Value("WiFiDetailsColumns"), "13 15");

    const WiFi again(survey, nullptr);
    EXPECT_EQ(again.header()->logicalIndex(1), WiFi::SignalColumn);
    EXPECT_EQ(again.columnWidth(WiFi::SsidColumn), 222);
    EXPECT_EQ(again.header()->sortIndicatorOrder(), Qt::DescendingOrder);
    EXPECT_FALSE(again.isColumnHidden(WiFi::MacColumn));
}

TEST_F(Tables, InterferenceIsListedByChannelOrByFrequency) {
    Noise noise(nullptr);
    noise.show();
    _DataEntry point = Point(1, {});
    noise.AddDataEntry(point);
    EXPECT_EQ(noise.GetDataPointCount(), 0);

    // -90 dBm but for -44 dBm at 2402 MHz, one of channel 1's 23.
    point.sweep24.assign(kSweep24Size, 180);
    std::fill_n(point.sweep24.begin() + 6, 3, 88);
    noise.AddDataEntry(point);
    EXPECT_EQ(noise.GetRowCount(), 13);
    noise.onDetailsFilterChanged("1,2");
    EXPECT_EQ(Cells(noise, Noise::FrequencyColumn), "2.401 - 2.423;2.406 - 2.428");
    EXPECT_EQ(Cells(noise, Noise::AverageColumn), "-88.0;-90.0");
    EXPECT_EQ(Cells(noise, Noise::MaximumColumn), "-44;-90");

    noise.SetDisplayMode(false, false);
    point.sweep5.assign(kSweep5Size, 190);
    noise.AddDataEntry(point);
    EXPECT_EQ(noise.GetRowCount(), 83 + 493);
    noise.onDetailsFilterChanged("6");
    const QStringList channels = Cells(noise, Noise::ChannelColumn).split(';');
    EXPECT_EQ(channels.size(), 23);
    EXPECT_EQ(channels.first(), "2,3,4,5,6");
}
