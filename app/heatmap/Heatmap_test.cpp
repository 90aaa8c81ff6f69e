#include "app/heatmap/CoverageMap.h"
#include "app/heatmap/Heatmap.h"
#include "app/heatmap/SmallSurvey_test.h"
#include "app/heatmap/SurveyDataExport.h"

#include "app/document/CZubDoc.h"
#include "app/document/Spectrum.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

const MapSettings kMetres;

/// Two access points on the line y = 5 of a 40 m x 10 m plan, at x = 5 and x = 35.
SmallSurvey TwoAPs(int weakerByDb = 0) {
    SmallSurvey survey(2, 40, 10);
    survey.Walk(
        1, [&](int ap, double x, double y) { return -30 - weakerByDb - 1.5 * std::hypot(x - 5 - 30 * ap, y - 5); });
    return survey;
}

float ValueAt(const HeatmapGrid& grid, int x, int y) {
    return grid.cellValues[y * grid.layout.cols + x] + float(grid.offset);
}

} // namespace

TEST(Heatmap, ShowsEachReadingWhereItWasTaken) {
    // Neither square nor at the origin nor on whole metres, with a marker outside that must not shift anything.
    SmallSurvey survey(1, 31, 17.5, {12400, 7300});
    survey.props.scale = 25;
    survey.markers.NewEntry(-20000, 50000, 0, "");
    survey.Walk(2, [](int, double x, double y) { return -20 - 1.1 * x - 0.9 * y + 3 * std::sin(x * y / 150); });
    const HeatmapImage map = RenderSurveyHeatmap(survey, kMetres, {"0"}, {});
    ASSERT_EQ(map.image.size(), QSize(1240, 700));
    EXPECT_EQ(map.frame.SceneRect(), QRectF(12400, -24800, 31000, 17500));

    int checked = 0;
    for (const _DataEntry& entry : survey.entries) {
        const float value = ValueAt(map.grid, entry.x / 1000 - 12, entry.y / 1000 - 7);
        EXPECT_NEAR(value, entry.readings[0].signalDbm, 1.5);
        const int level = map.levels.LevelOf(value);
        // The pixel's centre is half a pixel from the reading, which matters only on the edge of a level.
        if (map.levels.LevelOf(value - 0.15) != map.levels.LevelOf(value + 0.15))
            continue;
        EXPECT_EQ(map.image.pixel((entry.x - 12400) / 25, (24800 - entry.y) / 25),
                  ToQRgb(map.levels.levelColors[level]));
        EXPECT_EQ(map.RangeAt(entry.x, entry.y), map.levels.RangeOfLevel(level));
        ++checked;
    }
    EXPECT_GT(checked, 110);
}

TEST(Heatmap, IsClearAwayFromTheDataAndBelowTheMinimum) {
    SmallSurvey survey(1, 40, 20);
    survey.Add(5, 15, {{0, -50}});
    survey.Add(30, 4, {{0, -85}});
    const auto alphaAt = [&](const HeatmapRequest& request, double xM, double yM) {
        const HeatmapImage map = DrawHeatmapImage(survey, {.radius = 2}, request, {});
        return qAlpha(map.image.pixel(map.frame.PixelAt(xM * 1000, yM * 1000)));
    };
    for (auto [x, y, alpha] : {std::tuple{7.4, 15.0, 255},
                               {7.6, 15.0, 0},
                               {5.0, 17.4, 255},
                               {5.0, 17.6, 0},
                               {5.0, 5.0, 0},
                               {30.0, 4.0, 255}})
        EXPECT_EQ(alphaAt({"0"}, x, y), alpha) << x << "," << y;
    EXPECT_EQ(alphaAt({.apFilter = "0", .fixedMinimum = -70, .minimumShown = 20}, 30, 4), 0);
    EXPECT_EQ(RenderSurveyHeatmap(survey, kMetres, {"0"}, {}).RangeAt(20000, 19000), BandRange());
}

TEST(Heatmap, LimitsClipTheValuesAndSetTheRange) {
    const SmallSurvey survey = TwoAPs();
    HeatmapGrid grid = *BuildHeatmapGrid(survey, kMetres, {.apFilter = "0", .fixedMinimum = -70, .fixedMaximum = -40});
    EXPECT_EQ(std::pair(grid.minValue, grid.maxValue), std::pair(30.f, 60.f));
    EXPECT_NEAR(ValueAt(grid, 5, 5), -40.1, 1e-4);
    EXPECT_NEAR(ValueAt(grid, 40, 5), -69.9, 1e-4);
    grid = *BuildHeatmapGrid(survey, kMetres, {.apFilter = "0", .minimumCap = -95, .maximumFloor = -60});
    EXPECT_EQ(grid.minValue, 5);
    EXPECT_NEAR(grid.maxValue, 70, 2);
}

TEST(Heatmap, AReportsLevelsRunFromTheDataToTheThresholds) {
    // Seven levels, too few to be moved onto the thresholds: equal steps from just below the weakest value to just
    // above the strongest, neither of them rounded, as on the survey map.
    const SmallSurvey survey = TwoAPs();
    const HeatmapLook look{-50, -40, {}, 7};
    const HeatmapImage report = DrawHeatmapImage(survey, kMetres, {"0,1"}, look);
    ASSERT_FALSE(report.IsNull());
    const auto [weakest, strongest] = std::ranges::minmax(report.grid.unclippedValues);
    EXPECT_NEAR(report.levels.rangeLow, weakest - 0.01 - 100, 1e-4);
    EXPECT_NEAR(report.levels.rangeHigh, strongest + 0.01 - 100, 1e-4);
    EXPECT_EQ(report.levels.LevelCount(), 7);
    const HeatmapImage surveyMap = RenderSurveyHeatmap(survey, kMetres, {"0,1"}, look);
    EXPECT_EQ(report.levels.levelColors, surveyMap.levels.levelColors);
    EXPECT_EQ(report.levels.rangeLow, surveyMap.levels.rangeLow);
}

TEST(Heatmap, DifferencesAreSubtractedCellByCell) {
    SmallSurvey survey = TwoAPs();
    HeatmapRequest request{.apFilter = "All", .difference = true, .comparisonFilter = "0,1"};
    const HeatmapGrid same = *BuildHeatmapGrid(survey, kMetres, request);
    EXPECT_EQ(std::ranges::count(same.cellValues, 0.0f), same.layout.CellCount());
    EXPECT_EQ(same.shown, same.mask);

    SmallSurvey weaker = TwoAPs(10);
    for (auto [x, y] : {std::pair{-500, 5}, {5, 9000}, {45, 2}, {2000000, -2000000}})
        weaker.Add(x, y, {{0, -20}});
    request.comparison = &weaker;
    const HeatmapGrid louder = *BuildHeatmapGrid(survey, kMetres, request);
    for (float difference : louder.cellValues)
        ASSERT_EQ(difference, 10);
}

// The sample's walk keeps some metres from the plan's edges, and there the surface is extrapolated.
TEST(Heatmap, AnEvenDifferenceStaysEvenAwayFromTheWalk) {
    CZubDoc survey;
    survey.Replace(MakeSampleSurvey());
    SurveyData weaker = survey;
    for (_DataEntry& entry : weaker.entries) {
        for (_APStats& reading : entry.readings)
            reading.signalDbm -= 10;
    }
    for (Unit unit : {Unit::Metres, Unit::Feet}) {
        for (HeatmapValueKind kind : {HeatmapValueKind::Signal, HeatmapValueKind::SNR}) {
            const HeatmapRequest request{
                .apFilter = "All", .kind = kind, .difference = true, .comparisonFilter = "All", .comparison = &weaker};
            const auto [least, most] =
                std::ranges::minmax(BuildHeatmapGrid(survey, {.unit = unit}, request)->cellValues);
            EXPECT_EQ(std::pair(least, most), std::pair(10.f, 10.f));
        }
    }
}

TEST(Heatmap, TwoWalksThroughOneFieldDoNotDiffer) {
    SmallSurvey whole(1, 40, 20);
    whole.Walk(2, [](int, double, double) { return -45; });
    SmallSurvey corridor(1, 40, 20);
    for (int x = 4; x <= 36; x += 4)
        corridor.Add(x, 10, {{0, -45}});
    const HeatmapRequest request{.apFilter = "0", .difference = true, .comparisonFilter = "0", .comparison = &corridor};
    const auto [least, most] = std::ranges::minmax(BuildHeatmapGrid(whole, kMetres, request)->cellValues);
    EXPECT_EQ(std::pair(least, most), std::pair(0.f, 0.f));
}

TEST(Heatmap, AMovedAccessPointTakesItsFieldAlong) {
    SmallSurvey survey = TwoAPs();
    survey.markers.NewEntry(5000, 5000, 0, "");
    const HeatmapGrid measured = *BuildHeatmapGrid(survey, kMetres, {"All"});
    const auto movedTo = [&](int ap, int xMm, const QString& filter) {
        return *BuildHeatmapGrid(survey, kMetres, {.apFilter = filter, .movedAPs = {{ap, xMm, 5000}}});
    };

    const HeatmapGrid moved = movedTo(0, 18000, "All");
    EXPECT_NEAR(ValueAt(moved, 18, 5), ValueAt(measured, 5, 5), 0.2);
    EXPECT_NEAR(ValueAt(moved, 35, 5), ValueAt(measured, 35, 5), 0.2);
    EXPECT_LT(ValueAt(moved, 5, 5), ValueAt(measured, 5, 5) - 12);

    // Beyond the right edge it stays on that edge instead of wrapping into the next row.
    const HeatmapGrid outside = movedTo(0, 43000, "0");
    EXPECT_NEAR(ValueAt(outside, 40, 5), ValueAt(measured, 5, 5), 0.2);
    EXPECT_LT(ValueAt(outside, 2, 6), -60);

    EXPECT_EQ(movedTo(1, 18000, "All").cellValues, measured.cellValues) << "it has no marker";
    EXPECT_EQ(movedTo(0, 18000, "1").cellValues, BuildHeatmapGrid(survey, kMetres, {"1"})->cellValues);

    // A move of an access point that is not shown changes neither a difference nor an interference map.
    const HeatmapRequest difference{
        .apFilter = "1", .movedAPs = {{0, 18000, 5000}}, .difference = true, .comparisonFilter = "1"};
    const auto [least, most] = std::ranges::minmax(BuildHeatmapGrid(survey, kMetres, difference)->cellValues);
    EXPECT_EQ(std::pair(least, most), std::pair(0.f, 0.f));
    _DataEntry& sweep = survey.Add(20, 5, {});
    sweep.content = ContentSpectrum;
    sweep.sweep24.assign(kSweep24Size, 2 * 70);
    const HeatmapGrid interference = movedTo(0, 18000, "-6");
    EXPECT_NEAR(ValueAt(interference, 20, 5), -70, 0.5);
}

TEST(Heatmap, AMovedFieldFallsBySixPerCellWhereNothingWasMeasured) {
    SmallSurvey survey(1, 60, 10);
    survey.Walk(1, [](int, double x, double) { return x < 8 ? -40 : -100; });
    survey.markers.NewEntry(2000, 5000, 0, "");
    const HeatmapGrid grid = *BuildHeatmapGrid(survey, kMetres, {.apFilter = "0", .movedAPs = {{0, 40000, 5000}}});
    EXPECT_NEAR(ValueAt(grid, 37, 5), ValueAt(grid, 40, 5) - 18, 1e-3);
    EXPECT_NEAR(ValueAt(grid, 25, 5), kNotHeardValue + kDbmOffset, 1e-3);
}

TEST(Heatmap, OddSurveysGiveAPictureOrNone) {
    using Points = std::vector<QPointF>;
    for (const Points& points :
         {Points{}, Points{{3, 3}}, Points{{3, 3}, {3, 3}, {3.001, 3.001}}, Points{{0, 2}, {9, 2}},
          Points{{1, 1}, {5, 6}, {3000, -4000}}, Points{{-2e6, 2e6}, {2e6, -2e6}}}) {
        for (int planSize : {0, 10}) {
            SmallSurvey survey(2, planSize, planSize);
            for (QPointF point : points)
                survey.Add(point.x(), point.y(), {{0, -50}});
            const MapSettings settings{.unit = planSize ? Unit::Feet : Unit::Metres};
            for (const HeatmapImage& map : {RenderSurveyHeatmap(survey, settings, {"All"}, {-70, -70}),
                                            DrawHeatmapImage(survey, settings, {"All"}, {-70, -70})}) {
                EXPECT_LE(std::max(map.image.width(), map.image.height()), kLongestSurveyHeatmapSide);
                EXPECT_TRUE(std::ranges::all_of(map.grid.cellValues, [](float v) { return std::isfinite(v); }));
                EXPECT_TRUE(planSize == 0 || map.IsNull() == points.empty());
            }
            for (const char* nothing : {"", "7", "1", "-6"})
                EXPECT_TRUE(RenderSurveyHeatmap(survey, settings, {nothing}, {}).IsNull()) << nothing;
            EXPECT_LE(DrawAPCoverageMap(survey, settings, {"All"}).image.width(), 1250);
            std::vector<_APLocation> locations;
            CalcAPLocations(survey, settings, false, "All", locations);
            EXPECT_LE(locations.size(), 1u);
        }
    }
}

TEST(MapSettings, ASmallRadiusIsOneUnitAndAnUnknownDetailIsMedium) {
    CConfig::SetUnits(Unit::Metres);
    SurveyData survey;
    EXPECT_EQ(MapSettings::For(survey), kMetres);
    CXMarkup::SetKeyValue(survey.report.EnsureProperties(), "ConfidenceRadius", "3");
    CXMarkup::SetKeyValue(survey.report.EnsureProperties(), "LevelOfDetail", "high");
    EXPECT_EQ(MapSettings::For(survey), MapSettings{.radius = 1});
    CConfig::Clear();
}

TEST(CoverageMap, MixesHighlightsOrContestsOverlaps) {
    const SmallSurvey survey = TwoAPs();
    CoverageOptions options{.apFilter = "All", .minSNR = 40}; // reaches 20 m from each access point
    const auto colorsAlongTheMiddle = [&] {
        const CoverageMap map = DrawAPCoverageMap(survey, kMetres, options);
        std::vector<QRgb> colors;
        for (int x : {5000, 18000, 35000})
            colors.push_back(map.image.pixel(map.frame.PixelAt(x, 5000)));
        return colors;
    };
    EXPECT_EQ(colorsAlongTheMiddle(), (std::vector<QRgb>{0xFF0000FF, 0xFF007F7F, 0xFF00FF00}));
    options.overlapThreshold = 2;
    EXPECT_EQ(colorsAlongTheMiddle(), (std::vector<QRgb>{0xFF0000FF, 0xFFFF0000, 0xFF00FF00}));
    options.strongestOnly = true;
    EXPECT_EQ(colorsAlongTheMiddle(), (std::vector<QRgb>{0xFF0000FF, 0xFF0000FF, 0xFF00FF00}));

    const std::vector<_APLocation> labels = DrawAPCoverageMap(survey, kMetres, options).labels;
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NEAR(labels[1].x, 30000, 1000);
    EXPECT_EQ(std::pair(labels[1].apIndex, labels[1].y), std::pair(1, 5000));

    options.minSNR = 60;
    EXPECT_EQ(colorsAlongTheMiddle()[1], 0u);
    options.surveyMap = true;
    EXPECT_EQ(colorsAlongTheMiddle()[1], 0xFF2AAA93u);
}

TEST(CoverageMap, LeavesNoSpeckWhereSeveralAreasMeet) {
    CoverageGrid coverage{.layout = {.cols = 2, .rows = 2}, .areas = {{}}, .areaGrids = {}, .mask = CellMask(4, true)};
    for (int node = 0; node < 4; ++node) {
        coverage.areas.push_back({.color = 0x100u << node});
        coverage.areaGrids.emplace_back(2, 2).cells[node] = node + 1;
    }
    EXPECT_EQ(PaintCoverageAreas(coverage, 2, MapFrame::Fit({0, 1000, 1000, 0}, 100)).pixel(48, 48), 0xFF000100u);
}

TEST(CoverageMap, AChannelHasOneColourAndOneLabel) {
    SmallSurvey survey = TwoAPs();
    survey.accessPoints[0].channel = survey.accessPoints[1].channel = 36;
    CoverageOptions options{
        .apFilter = "All", .minSNR = 40, .colorPerAP = false, .overlapThreshold = 2, .channels = {{36}}};
    const CoverageMap map = DrawAPCoverageMap(survey, kMetres, options);
    EXPECT_EQ(map.image.pixel(map.frame.PixelAt(20000, 5000)), 0xFFFB850Au);
    EXPECT_EQ(map.labels.size(), 1u);
    options.channels = {{40}};
    EXPECT_TRUE(CalcAPCoverageGrid(survey, kMetres, options)->areaGrids.empty());
}

TEST(CoverageMap, WideChannelsOccupyTheirBlock) {
    using enum ChannelWidth;
    for (const auto& [channel, width, second, expected] :
         {std::tuple{1, Mhz40, 0, std::set{1, 6}},
          {44, Mhz20, 0, {44}},
          {48, Mhz40, 0, {44, 48}},
          {44, Mhz80, 0, {36, 40, 44, 48}},
          {157, Mhz80, 0, {149, 153, 157, 161}},
          {120, Mhz160, 0, {100, 104, 108, 112, 116, 120, 124, 128}},
          {64, Mhz80Plus80, 155, {52, 56, 60, 64, 149, 153, 157, 161}}}) {
        _APDetails ap;
        ap.channel = channel;
        ap.width = width;
        ap.secondaryChannel = second;
        const std::vector<int> occupied = OccupiedChannels(ap);
        EXPECT_EQ(std::set(occupied.begin(), occupied.end()), expected);
    }
}

TEST(CoverageMap, AreasThatShowNowhereAloneHaveNoRoomForALabel) {
    // Both access points are heard all over the floor, never associated: each one's maximum rate covers the floor.
    SmallSurvey survey = TwoAPs();
    survey.accessPoints[0].maxRateMbps = 144;
    survey.accessPoints[1].maxRateMbps = 867;
    const CoverageOptions options{.apFilter = "All", .colorPerAP = false, .rates = CoverageOptions::RateRange{1, 6933}};
    const CoverageMap map = DrawAPCoverageMap(survey, kMetres, options);
    ASSERT_EQ(map.grid.areas.size(), 3u);
    const QRgb slow = map.grid.areas[1].color;
    const QRgb fast = map.grid.areas[2].color;
    for (const auto& [xMm, yMm] : {std::pair{3000, 3000}, {20000, 5000}, {37000, 8000}}) {
        const QRgb mixed =
            qRgb((qRed(slow) + qRed(fast)) / 2, (qGreen(slow) + qGreen(fast)) / 2, (qBlue(slow) + qBlue(fast)) / 2);
        EXPECT_EQ(map.image.pixel(map.frame.PixelAt(xMm, yMm)), mixed) << xMm;
    }
    // Stacked in the middle of the floor, the two labels would say nothing of where each rate is.
    EXPECT_TRUE(map.labels.empty());
    ASSERT_EQ(map.crowdedOut.size(), 2u);
    EXPECT_EQ(std::set({map.crowdedOut[0].groupValue, map.crowdedOut[1].groupValue}), std::set({144, 867}));
}

TEST(CoverageMap, LabelsStandWhereTheirAreaShowsAlone) {
    const SmallSurvey survey = TwoAPs();
    // Each area reaches 26.7 m from its access point, so they overlap from x = 8.3 m to x = 31.7 m, and the middle
    // of each area lies where the other covers it too.
    const CoverageOptions options{.apFilter = "All", .minSNR = 30};
    const CoverageMap map = DrawAPCoverageMap(survey, kMetres, options);
    ASSERT_EQ(map.labels.size(), 2u);
    EXPECT_TRUE(map.crowdedOut.empty());
    const GridLayout& grid = map.grid.layout;
    for (const _APLocation& label : map.labels) {
        const int column = qRound((label.x / 1000.0 - grid.originX) / grid.cellSize);
        const int row = grid.rows - 1 - qRound((label.y / 1000.0 - grid.originY) / grid.cellSize);
        const int own = label.apIndex + 1;
        EXPECT_EQ(map.grid.GridOf(own).At(column, row), own) << label.apIndex;
        EXPECT_EQ(map.grid.GridOf(3 - own).At(column, row), 0) << label.apIndex;
        EXPECT_GE(label.roomCells, 2) << label.apIndex;
    }
    EXPECT_LT(map.labels[0].x, 8300);
    EXPECT_GT(map.labels[1].x, 31700);
}

TEST(CoverageMap, RateColoursRunInTheOrderOfTheRates) {
    SmallSurvey survey = TwoAPs();
    for (_DataEntry& entry : survey.entries) {
        entry.associatedAP = 0;
        entry.link.dataRateMbps = entry.x < 10000 ? 1300 : entry.x < 20000 ? 72 : entry.x < 30000 ? 867 : 48;
    }
    const CoverageGrid coverage = *CalcAPCoverageGrid(survey, kMetres,
                                                      {.apFilter = "0",
                                                       .colorPerAP = false,
                                                       .rates = CoverageOptions::RateRange{1, 6933},
                                                       .rateSources = AssociatedReadings});
    ASSERT_EQ(coverage.areas.size(), 5u);
    std::vector<std::pair<int, int>> hueByRate;
    for (std::size_t id = 1; id < coverage.areas.size(); ++id)
        hueByRate.emplace_back(coverage.areas[id].rateMbps, QColor(coverage.areas[id].color).hsvHue());
    std::ranges::sort(hueByRate);
    EXPECT_EQ(hueByRate.front().first, 48);
    for (std::size_t i = 1; i < hueByRate.size(); ++i) {
        // Red for the slowest, through yellow and green, to blue for the fastest: far apart, and never black.
        EXPECT_GT(hueByRate[i].second, hueByRate[i - 1].second + 40) << hueByRate[i].first;
    }
    EXPECT_LT(hueByRate.front().second, 20);
    EXPECT_GT(hueByRate.back().second, 200);
}

TEST(CoverageMap, EachRateOfAnAccessPointHoldsWhereItWasSeen) {
    SmallSurvey survey = TwoAPs();
    survey.accessPoints[1].maxRateMbps = 300;
    for (_DataEntry& entry : survey.entries) {
        entry.associatedAP = 0;
        entry.link.dataRateMbps = entry.x < 15000 ? 54 : 24;
    }
    const CoverageGrid coverage = *CalcAPCoverageGrid(
        survey, kMetres, {.apFilter = "All", .colorPerAP = false, .rates = CoverageOptions::RateRange{6, 54}});
    ASSERT_EQ(coverage.areas.size(), 3u);
    EXPECT_EQ(std::pair(coverage.areas[1].rateMbps, coverage.areas[2].rateMbps), std::pair(24, 54));
    EXPECT_LT(QColor(coverage.areas[1].color).hsvHue(), QColor(coverage.areas[2].color).hsvHue());
    EXPECT_EQ(std::pair(coverage.GridOf(1).At(14, 5), coverage.GridOf(2).At(14, 5)), std::pair(0, 2));
    EXPECT_EQ(std::pair(coverage.GridOf(1).At(15, 5), coverage.GridOf(2).At(15, 5)), std::pair(1, 0));
}

TEST(SurveyDataExport, ListsCoveredCellsThenLocationsInAnyLocale) {
    SmallSurvey survey(1, 20, 10);
    survey.accessPoints[0].ssid = "=cmd|\"x\",y";
    survey.accessPoints[0].channel = 11;
    survey.Add(4, 7, {{0, -50}}).index = 0;
    const DecimalCommaLocale locale;
    const QList<QByteArray> lines = FormatSurveyDataCsv(survey, {.radius = 1}, "All").split('\n');
    ASSERT_EQ(lines.size(), 1 + 9 + 1 + 1 + 1);
    EXPECT_EQ(lines[0], "type,x_m,y_m,level_dbm,ap,name,ssid,mac,channel,noise_dbm,source,point,time_utc\r");
    EXPECT_TRUE(lines[5].startsWith("cell,4,7,-50.0,") || lines[5].startsWith("cell,4,7,-49.9,")) << lines[5].data();
    EXPECT_TRUE(lines[5].endsWith(",-50.0,,,,,,,,,\r") || lines[5].endsWith(",-49.9,,,,,,,,,\r")) << lines[5].data();
    EXPECT_EQ(lines[10], "ap,4.00,7.00,,1,\"\",\"'=cmd|\"\"x\"\",y\",\"\",11,,,,\r");
    EXPECT_EQ(lines[11], "reading,4.00,7.00,-50,1,\"\",\"'=cmd|\"\"x\"\",y\",\"\",11,,measured,1,\r");

    // Every measured point gives one row per checked access point that it heard, in feet where the survey is in feet.
    SmallSurvey two(2, 20, 10);
    two.accessPoints[1].ssid = "Guest";
    two.accessPoints[1].channel = 36;
    two.Add(3.048, 6.096, {{0, -61, -92}, {1, -70, -95, true}}).index = 0;
    two.Add(9.144, 6.096, {{1, -55}}).index = 1;
    const auto readingRows = [](const QByteArray& csv) {
        QList<QByteArray> rows;
        for (const QByteArray& line : csv.split('\n')) {
            if (line.startsWith("reading,"))
                rows << line.trimmed();
        }
        return rows;
    };
    EXPECT_EQ(readingRows(FormatSurveyDataCsv(two, {.radius = 1}, "All")),
              (QList<QByteArray>{"reading,3.05,6.10,-61,1,\"\",\"\",\"\",0,-92,measured,1,",
                                 "reading,3.05,6.10,-70,2,\"\",\"Guest\",\"\",36,-95,derived,1,",
                                 "reading,9.14,6.10,-55,2,\"\",\"Guest\",\"\",36,,measured,2,"}));
    EXPECT_EQ(readingRows(FormatSurveyDataCsv(two, {.unit = Unit::Feet, .radius = 3}, "1")),
              (QList<QByteArray>{"reading,10.00,20.00,-70,2,\"\",\"Guest\",\"\",36,-95,derived,1,",
                                 "reading,30.00,20.00,-55,2,\"\",\"Guest\",\"\",36,,measured,2,"}));

    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("data.csv"));
    EXPECT_FALSE(ExportSurveyData(survey, path)) << "no access point is checked";
    survey.apPane.apsChecked = "All";
    EXPECT_TRUE(ExportSurveyData(survey, path));
    EXPECT_FALSE(ExportSurveyData(survey, path + "/impossible.csv"));
}
