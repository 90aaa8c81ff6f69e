#include "app/document/Spectrum.h"
#include "app/reports/model/APList.h"
#include "app/reports/model/OverviewTables.h"
#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/model/ValueChartCells.h"

#include <random>

namespace {

class SurveyStatistics : public SmallSurvey {
protected:
    QString Information(const QString& label, const QString& apFilter = "All") const {
        for (const OverviewTable::Row& row : GetOverviewTables(survey, apFilter).information.rows) {
            if (row.label.startsWith(label))
                return row.value;
        }
        return "no such row";
    }

    QString Listed(const Options& options) {
        QStringList numbers;
        for (const _APListData& row : SelectAPListRows(BuildAPListRows(survey), AddItem("ap_list", options)))
            numbers << QString::number(row.apIndex);
        return numbers.join(' ');
    }

    QString CellText(const QString& apFilter, const QString& values) const {
        return ComputeCellTexts(survey, ValueChartGrid({0, 999, 999, 0}, 1), apFilter, values.split(',')).at(0);
    }
};

} // namespace

TEST_F(SurveyStatistics, APListRow) {
    AddAP("a\tb", "Hall", 36).width = ChannelWidth::Mhz80;
    AddAP("never heard");
    AddPoint(0, 0, {{0, -52, -92}, {7, -40, -92}}).associatedAP = 0;
    AddPoint(0, 0, {{0, -61, -92, true}});
    AddPoint(0, 0, {{0, -95, -92}});
    AddPoint(0, 0, {{0, -10, -92}}).content = ContentSpectrum;

    const std::vector<_APListData> rows = BuildAPListRows(survey);
    EXPECT_EQ(rows[0].Cells().mid(0, 3).join('|'), "a b|#1|Hall");
    EXPECT_EQ(rows[0].Cells().mid(4, 3).join('|'), "36/80MHz|54|WPA2");
    EXPECT_EQ(rows[0].Cells().mid(8).join('|'), "24|40|0|1|2");
    EXPECT_EQ(rows[1].Cells().mid(8).join('|'), "|||0|0");
}

TEST_F(SurveyStatistics, APListShowsTheWholeHardwareAddress) {
    // A locally administered address has no vendor, but the look-up still describes it.
    AddAP("Corp").mac = "02:1a:2b:3c:4d:5e";
    AddAP("Corp");
    const std::vector<_APListData> rows = BuildAPListRows(survey);
    EXPECT_EQ(rows[0].mac, "02:1a:2b:3c:4d:5e (Local)");
    EXPECT_TRUE(rows[1].mac.startsWith(survey.accessPoints[1].mac)) << rows[1].mac.toStdString();
}

TEST_F(SurveyStatistics, WhatNobodyMeasuredStaysEmptyOrUnknown) {
    AddAP("Corp");
    AddAP("Corp").maxRateMbps = 0;
    // The first is heard with a noise level once, the second never; neither ratio may lean on a guessed noise.
    _DataEntry& first = AddPoint(0, 0, {{0, -50, -90}, {1, -60}});
    first.associatedAP = 0;
    first.link.dataRateMbps = 0;
    AddPoint(0, 0, {{0, -70}, {1, -65}});

    const std::vector<_APListData> rows = BuildAPListRows(survey);
    EXPECT_EQ(rows[0].Cells().mid(5, 1).join('|'), "54");
    EXPECT_EQ(rows[0].Cells().mid(8).join('|'), "40|40|40|1|1");
    EXPECT_EQ(rows[1].Cells().mid(5, 1).join('|'), "");
    EXPECT_EQ(rows[1].Cells().mid(8).join('|'), "|||0|2");
    EXPECT_EQ(Information("Data Rates Seen"), "Unknown (75.0%), 54Mbps (25.0%)");
}

TEST_F(SurveyStatistics, APListOrderAndFilter) {
    AddAP("b", "", 149);
    AddAP("B", "", 36).width = ChannelWidth::Mhz80;
    AddAP("a", "", 6);
    AddAP("b", "", 36);
    AddPoint(0, 0, {{1, -40, -90}, {3, -50, -90}});

    EXPECT_EQ(Listed({}), "2 0 1 3");
    EXPECT_EQ(Listed({{"PrimarySort", "Ch"}}), "2 3 1 0");
    EXPECT_EQ(Listed({{"PrimarySort", "Ave SNR"}, {"SecondarySort", "SSID"}}), "1 3 2 0");
    EXPECT_EQ(Listed({{"PrimarySort", "Security"}, {"SecondarySort", "nonsense"}}), "0 1 2 3");
    EXPECT_EQ(Listed({{"APFilter", "3,-6,2,9"}}), "2 3");
    EXPECT_EQ(Listed({{"APFilter", ""}}), "");
}

TEST_F(SurveyStatistics, OverviewOfAnEmptySurvey) {
    EXPECT_EQ(Information("Ave Number of APs"), "0");
    EXPECT_EQ(Information("Channels Seen"), "");
    EXPECT_EQ(Information("Ave Distance"), "0.00 m");
    EXPECT_EQ(Information("Total Survey Area"), "0 sq m");
    EXPECT_EQ(Information("Lat/Long"), "");
    EXPECT_EQ(Information("Percentage"), "0.0%");
}

TEST_F(SurveyStatistics, OverviewCountsAndDistances) {
    const DecimalCommaLocale german;
    AddAP("Corp", "", 1);
    AddAP("Corp", "", 11).security = Security::Clear;
    _DataEntry& first = AddPoint(0, 0, {{0, -50}, {1, -60}});
    first.associatedAP = 0;
    first.link.dataRateMbps = 24;
    AddPoint(3000, 4000, {{0, -50}, {1, -60, -100, true}});
    AddBreak();
    AddPoint(3000, 10000, {{0, -50}});
    AddBreak();

    EXPECT_EQ(Information("Total Number of Points"), "3");
    EXPECT_EQ(Information("Survey Trail Length"), "5 m");
    EXPECT_EQ(Information("Distance Between All"), "11 m");
    EXPECT_EQ(Information("Ave Distance"), "3.67 m");
    EXPECT_EQ(Information("Number of AP Readings"), "4");
    EXPECT_EQ(Information("Data Rates Seen"), "24Mbps (25.0%), 54Mbps (75.0%)");
    EXPECT_EQ(Information("Security Modes"), "Clear (25.0%), WPA2 (75.0%)");
    EXPECT_EQ(Information("Wireless Adapters"), "<Unknown> (100.0%)");
    EXPECT_EQ(Information("Number of SSIDs"), "1");
    EXPECT_EQ(Information("Confidence Radius"), "5 m");
    EXPECT_EQ(Information("Number of Wi-Fi Data Points", "1"), "1");
    EXPECT_EQ(Information("Total Number of Points", "1"), "3");
}

TEST_F(SurveyStatistics, NearestNeighboursEqualThoseOfAFullSearch) {
    std::mt19937 dice(7);
    for (int i = 0; i < 300; ++i) {
        const int x = static_cast<int>(dice() % 300) * 700;
        AddPoint(x, static_cast<int>(dice() % 90000)).content = i % 3 + 1;
        AddBreak();
    }
    double decimetres = 0;
    for (const _DataEntry& a : survey.entries) {
        double nearest = 1e9;
        for (const _DataEntry& b : survey.entries) {
            if ((a.content & b.content) && (a.x != b.x || a.y != b.y))
                nearest = std::min(nearest, std::hypot((a.x - b.x) / 100, (a.y - b.y) / 100));
        }
        decimetres += a.IsBreak() ? 0 : nearest;
    }
    EXPECT_EQ(Information("Distance Between All"), QString("%1 m").arg(qRound(decimetres / 10)));
}

TEST_F(SurveyStatistics, OverviewCoverage) {
    SetPlan({400, 200});
    survey.SetGPSReference(10, 50, 10000, 5000);
    AddPoint(10000, 5000);
    SetProperty("ConfidenceRadius", "300");
    EXPECT_EQ(Information("Percentage"), "100.0%");
    EXPECT_EQ(Information("Total Survey Area"), "200 sq m");
    EXPECT_THAT(Information("Lat/Long").toStdString(), testing::MatchesRegex("50\\.00000., 9\\.99999."));
}

TEST_F(SurveyStatistics, ValueChartGridAndCells) {
    const ValueChartGrid grid({0, 10999, 19999, 0}, 10);
    EXPECT_EQ(grid.rows, 6);
    EXPECT_EQ(grid.CellAt(0, 10999), 0);
    EXPECT_EQ(grid.CellAt(2000, 9000), 11);
    EXPECT_EQ(grid.CellAt(19999, 0), 59);
    EXPECT_EQ(grid.CellAt(INT_MAX, INT_MIN), 59);
    EXPECT_EQ(ValueChartGrid::OfSurvey(survey, 10).CellCount(), 0);

    AddAP("a", "", 1);
    AddAP("b", "", 36).width = ChannelWidth::Mhz80;
    AddAP("c", "", 11).security = Security::Clear;
    AddPoint(5, 5, {{2, -70, -90}, {0, -50, -90}, {1, -60, -90}});
    EXPECT_EQ(CellText("All", "Datapoint Count,Ave Signal,Ave SNR,Standard Deviations"),
              "#: 1|dBm: -60.0, s=10.0|SNR: 30.0, s=10.0");
    EXPECT_EQ(CellText("All", "Security,Channels,AP#'s,Data Rates"),
              "AP#: 1, 2, 3|Ch: 1, 11, 36, 40, 44, 48|Rates: 54|Security: Clear, WPA2");
    EXPECT_EQ(CellText("0,2", "Each AP's Signal,Ave Noise"), "Noise: -90.0|AP dBm: #1:-50.0, #3:-70.0");
    EXPECT_EQ(CellText("", "Datapoint Count"), "");
}

TEST_F(SurveyStatistics, SpectrumMeansCountOnlyPointsThatSweptTheBand) {
    AddAP("a");
    _DataEntry& both = AddPoint(5, 5, {{0, -50, -90}});
    both.content |= ContentSpectrum;
    both.sweep24.assign(kSweep24Size, 160);
    both.sweep5.assign(kSweep5Size, 180);
    both.sweep5[5180 - kSweep5StartMhz] = 138;
    _DataEntry& only24 = AddPoint(6, 6);
    only24.content = ContentSpectrum;
    only24.sweep24.assign(kSweep24Size, 140);

    const QString values = "Datapoint Count,Ave Signal,Spectrum Max (2.4GHz),Spectrum Max (5GHz),Spectrum Ave (5GHz)";
    // Channel 36 spans 21 MHz, one of which is 21 dB above the others.
    EXPECT_EQ(CellText("0,-6,-36", values), "#: 2|Spec 2.4: -75.0|Spec 5GHz: -69.0|Ave: -89.0");
    EXPECT_EQ(CellText("-6", values), "#: 2|Spec 2.4: -75.0");
}
