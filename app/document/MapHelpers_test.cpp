#include "app/document/APFilter.h"
#include "app/document/CMapCoords.h"
#include "app/document/DataEntryStats.h"
#include "app/document/Spectrum.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

TEST(APFilter, ReadsWhatOtherVersionsMayHaveStored) {
    const std::pair<const char*, APFilter> cases[] = {{"", {}},
                                                      {"All", {{0, 1, 2, 3, 4, 5}, {}}},
                                                      {"all", {{0}, {}}},
                                                      {" 3,,5x", {{3, 5}, {}}},
                                                      {"-0", {{0}, {}}},
                                                      {"0,-6", {{0}, {6}}},
                                                      {"6,99999999999", {}}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ParseAPFilter(text, 6), expected) << text;
    EXPECT_EQ(FormatAPFilter(APFilter{{9, 0}, {6}}), "0,9,-6");
}

TEST(CMapCoords, TruncatesTowardZeroWithYGrowingDownward) {
    CMapCoords coords;
    coords.SetView(10, 100, 0, 0);
    EXPECT_EQ(coords.MapToWindow(25, 25), QPoint(2, -2));
    EXPECT_EQ(coords.WindowToMapY(3), -30);

    coords.SetView(10, 200, 1000, 8000);
    EXPECT_EQ(coords.MapToWindow(-1000, 8000), QPoint(0, 0));
    EXPECT_EQ(coords.WindowToMap(400, 600), QPoint(1000, 5000));
}

TEST(SegmentIntersection, FindsCrossingsAlsoOnALargeSite) {
    EXPECT_EQ(SegmentIntersection({0, 0}, {10, 10}, {0, 10}, {10, 0}), QPoint(5, 5));
    EXPECT_EQ(SegmentIntersection({0, 0}, {400'000, 0}, {100'000, -300'000}, {100'000, 100'000}), QPoint(100'000, 0));
    EXPECT_FALSE(SegmentIntersection({0, 0}, {10, 0}, {0, 1}, {10, 1}));
    EXPECT_FALSE(SegmentIntersection({0, 0}, {10, 0}, {11, -1}, {11, 1}));
    EXPECT_FALSE(SegmentIntersection({0, 0}, {10, 0}, {5, 1}, {5, 9}));
}

TEST(DataEntryStats, SumsUpTheSelectedOrElseTheAssociatedAccessPoints) {
    _DataEntry entry;
    entry.content = ContentWiFi;
    entry.readings = {{0, -60, -92}, {1, -71, -92}, {2, -80, -92, true}};
    const DataEntryStats stats = CalcDataEntryStats(entry, {{0, 1}, {}});
    EXPECT_EQ(ScanStatusText(stats), "Scan: 3 APs Seen, Selected APs: 2 Seen, Ave -65dBm, Max/Min -60/-71dBm");
    EXPECT_EQ(MarkerClass(stats.result), 4);

    EXPECT_EQ(CalcDataEntryStats(entry, {{2}, {}}).result, -12);
    EXPECT_EQ(ScanStatusText(CalcDataEntryStats(entry, {})), "Scan: 3 APs Seen, Selected APs: None");
    entry.associatedAP = 1;
    EXPECT_EQ(CalcDataEntryStats(entry, {}).result, 21);
    EXPECT_EQ(CalcDataEntryStats(entry, {{}, {6}}).result, 0);
    // Without a selection the associated reading's ratio is taken as it stands, weak or not.
    const std::tuple<int, int, bool, int> associatedReadings[] = {
        {-92, -92, false, 0}, {-95, -92, false, -3}, {-95, -92, true, 3}, {-80, -92, true, -12}};
    for (const auto& [signalDbm, noiseDbm, derived, expected] : associatedReadings) {
        entry.readings[1] = {1, signalDbm, noiseDbm, derived};
        EXPECT_EQ(CalcDataEntryStats(entry, {}).result, expected) << signalDbm << " " << derived;
    }

    for (const auto& [ratio, expected] : {std::pair(0, 0), {20, 1}, {21, 2}, {-26, -3}, {65, 10}, {66, 11}, {200, 11}})
        EXPECT_EQ(MarkerClass(ratio), expected) << ratio;
}

TEST(DataEntryStats, ASweepCountsByItsPeak) {
    _DataEntry entry;
    entry.content = ContentSpectrum;
    EXPECT_EQ(ScanStatusText(CalcDataEntryStats(entry, {})), "");
    entry.sweep5.assign(kSweep5Size, 210);
    EXPECT_EQ(CalcDataEntryStats(entry, {}).result, 0);
    entry.sweep5[7] = 120;
    EXPECT_EQ(CalcDataEntryStats(entry, {}).result, 40);
    EXPECT_EQ(ScanStatusText(CalcDataEntryStats(entry, {})), "Spectrum Scan: Ave -104dBm, Max/Min -60/-105dBm");
}
