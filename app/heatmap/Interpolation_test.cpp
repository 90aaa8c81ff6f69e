#include "app/heatmap/APLocation.h"
#include "app/heatmap/CContourGraph.h"
#include "app/heatmap/SmallSurvey_test.h"

#include "app/document/CZubDoc.h"
#include "app/document/Spectrum.h"
#include "app/document/sample/SampleSurvey.h"

#include <gtest/gtest.h>

#include <list>
#include <random>

namespace {

using enum HeatmapValueKind;
const MapSettings kMetres;

GridLayout PlanGrid(const SurveyData& survey, const MapSettings& settings = kMetres) {
    return InitGrid(survey, settings, GridArea::DataPointsAndFloorPlan).value();
}

/// The textbook algorithm: double precision, one sample per reading, every lattice subdivided in full.
std::vector<float> PlainInterpolation(std::vector<SamplePoint> samples, const GridLayout& grid) {
    using Lattice = std::map<std::pair<int, int>, double>;
    const auto basis = [](int k, double s) {
        return std::array{std::pow(1 - s, 3), 3 * s * s * s - 6 * s * s + 4, -3 * s * s * s + 3 * s * s + 3 * s + 1,
                          s * s * s}[k] /
               6;
    };
    int spacing = 1;
    for (int m = grid.extentWidth, n = grid.extentHeight; m > 1 && n > 1; m = (m + 1) / 2, n = (n + 1) / 2)
        spacing *= 2;

    Lattice sum;
    for (; spacing > 1; spacing /= 2) {
        const auto weightsOf = [&](const SamplePoint& sample) {
            const double u = sample.x / spacing;
            const double v = sample.y / spacing;
            Lattice weights;
            for (int i = 0; i < 16; ++i)
                weights[{int(u) - 1 + i % 4, int(v) - 1 + i / 4}] = basis(i % 4, u - int(u)) * basis(i / 4, v - int(v));
            return weights;
        };
        Lattice pass;
        Lattice denominators;
        for (const SamplePoint& sample : samples) {
            double squares = 0;
            for (const auto& [node, w] : weightsOf(sample))
                squares += w * w;
            for (const auto& [node, w] : weightsOf(sample)) {
                pass[node] += w * w * w * sample.value / squares;
                denominators[node] += w * w;
            }
        }
        for (auto& [node, coefficient] : pass) {
            coefficient = denominators[node] > 0 ? coefficient / denominators[node] : 0;
            sum[node] += coefficient;
        }
        for (SamplePoint& sample : samples) {
            for (const auto& [node, w] : weightsOf(sample))
                sample.value -= float(pass[node] * w);
        }
        constexpr std::array kSubdivision = {1 / 8.0, 4 / 8.0, 6 / 8.0, 4 / 8.0, 1 / 8.0};
        for (const auto& [node, coefficient] : std::exchange(sum, {})) {
            for (int i = 0; i < 25; ++i)
                sum[{2 * node.first + i % 5 - 2, 2 * node.second + i / 5 - 2}] +=
                    coefficient * kSubdivision[i % 5] * kSubdivision[i / 5];
        }
    }
    std::vector<float> values;
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        const std::pair node(cell % grid.cols * grid.extentWidth / grid.cols,
                             cell / grid.cols * grid.extentHeight / grid.rows);
        values.push_back(std::max(float(sum[node]), kNotHeardValue));
    }
    return values;
}

/// Binning by lists: every selected access point is looked up in every data point, and the newest run comes first.
std::vector<SamplePoint> PlainBinning(const SurveyData& survey, const GridLayout& grid, const std::set<int>& aps) {
    struct Run {
        int ap;
        int signalSum = 0;
        std::vector<SamplePoint> samples = {};
    };
    std::map<int, std::list<Run>> cells;
    for (const _DataEntry& entry : survey.entries) {
        const int x = entry.x / 1000 - grid.originX;
        const int y = entry.y / 1000 - grid.originY;
        std::list<Run>& runs = cells[y / grid.cellSize * grid.cols + x / grid.cellSize];
        for (int ap : aps) {
            const auto reading = std::ranges::find(entry.readings, ap, &_APStats::apIndex);
            const bool heard = reading != entry.readings.end();
            auto run = std::ranges::find(runs, heard ? ap : -1, &Run::ap);
            if (run == runs.end())
                run = runs.insert(runs.begin(), {heard ? ap : -1});
            run->signalSum += heard ? reading->signalDbm : -100;
            run->samples.push_back({float(x), float(y), heard ? float(reading->noiseDbm + 100) : 0});
        }
    }
    std::vector<SamplePoint> samples;
    for (const auto& [cell, runs] : cells) {
        const auto winner =
            std::ranges::max_element(runs, {}, [](const Run& r) { return r.signalSum / int(r.samples.size()); });
        samples.insert(samples.end(), winner->samples.begin(), winner->samples.end());
    }
    return samples;
}

} // namespace

TEST(GridLayout, IsTheFinestWithinTheBudget) {
    const SmallSurvey survey(0, 100, 60);
    const GridLayout metres = PlanGrid(survey);
    EXPECT_EQ(std::tuple(metres.cols, metres.rows, metres.cellSize), std::tuple(51, 31, 2));
    const GridLayout feet = PlanGrid(survey, {.unit = Unit::Feet});
    EXPECT_EQ(std::tuple(feet.cols, feet.rows, feet.cellSize), std::tuple(83, 50, 4));

    EXPECT_FALSE(InitGrid(survey, kMetres, GridArea::DataPoints));
    EXPECT_FALSE(InitGrid(SmallSurvey(0, 0, 0), kMetres, GridArea::DataPointsAndFloorPlan));
}

TEST(GridLayout, MaskIsASquareAroundEachPointWithTheTopRowFirst) {
    SmallSurvey survey(1, 20, 10);
    survey.Add(10, 5, {});
    survey.Add(0, 10, {}, 1);
    const GridLayout grid = PlanGrid(survey);
    const CellMask mask = BuildCoverageMask(survey, grid, ContentWiFi, 2);
    for (int cell = 0; cell < grid.CellCount(); ++cell) {
        const int x = cell % grid.cols;
        const int y = cell / grid.cols;
        EXPECT_EQ(mask[cell], (x >= 8 && x <= 12 && y >= 3 && y <= 7) || (x <= 2 && y <= 2)) << x << "," << y;
    }
    const std::set<int> firstRun = {0};
    EXPECT_EQ(std::ranges::count(BuildCoverageMask(survey, grid, ContentWiFi, 2, &firstRun), 1), 25);
    EXPECT_EQ(std::ranges::count(BuildCoverageMask(survey, grid, ContentSpectrum, 2), 1), 0);
    EXPECT_EQ(std::ranges::count(BuildCoverageMask(survey, grid, ContentSpectrum, 0), 0), 0);
}

TEST(Interpolation, GivesTheValuesWorkedOutByHand) {
    SmallSurvey survey(1, 20, 10);
    for (auto [x, y, dbm] : {std::array{2, 2, -40}, {18, 2, -70}, {10, 5, -50}, {2, 8, -45}, {18, 8, -80}})
        survey.Add(x, y, {{0, dbm}});
    const std::vector<float> values = CContourGraph(survey, kMetres, PlanGrid(survey)).BuildGrid(Signal, {0});
    for (auto [x, y, dbm] : {std::tuple{10, 5, -49.86}, {6, 5, -42.49}, {14, 5, -63.42}, {20, 10, -82.84}})
        EXPECT_NEAR(values[y * 21 + x] + kDbmOffset, dbm, 0.05);

    std::vector<_APLocation> locations;
    CalcAPLocations(survey, kMetres, false, "0", locations);
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_NEAR(locations[0].x, 4944, 100);
    EXPECT_NEAR(locations[0].y, 4642, 100);
}

TEST(Interpolation, RecoversKnownFields) {
    const QPointF transmitter(19, 13);
    const auto distance = [&](double x, double y) { return std::hypot(x - transmitter.x(), y - transmitter.y()); };
    const std::map<std::string, std::function<double(double, double)>> fields = {
        {"constant", [](double, double) { return -60.0; }},
        {"plane", [](double x, double y) { return -40 - 0.7 * x - 0.4 * y; }},
        {"log-distance", [&](double x, double y) { return -35 - 30 * std::log10(std::max(distance(x, y), 1.0)); }}};
    for (const auto& [name, field] : fields) {
        SmallSurvey survey(1, 48, 30);
        survey.Walk(3, [&field = field](int, double x, double y) { return field(x, y); });
        const GridLayout grid = PlanGrid(survey);
        const std::vector<float> values = CContourGraph(survey, kMetres, grid).BuildGrid(Signal, {0});
        double squares = 0;
        int count = 0;
        for (int cell = 0; cell < grid.CellCount(); ++cell) {
            const int x = cell % grid.cols;
            const int y = cell / grid.cols;
            if (name != "log-distance" || distance(x, y) > 4) {
                squares += std::pow(values[cell] + kDbmOffset - field(x, y), 2);
                ++count;
            }
        }
        RecordProperty(name, std::to_string(std::sqrt(squares / count)));
        EXPECT_LT(std::sqrt(squares / count), 0.5) << name;
    }
}

TEST(Interpolation, EqualsThePlainMethodOnCrowdedCellsWithTies) {
    std::mt19937 random(7);
    SmallSurvey survey(4, 150, 90);
    for (int point = 0; point < 300; ++point) {
        std::vector<_APStats> readings;
        for (int ap : {2, 0, 3, 1}) {
            // Few distinct signals make ties common, and the noise tells which access point won.
            if (random() % 2)
                readings.push_back({ap, -98 - int(random() % 4), -90 + 10 * ap + int(random() % 5)});
        }
        survey.Add(60 + random() % 20, 40 + random() % 12, readings);
    }
    const GridLayout grid = PlanGrid(survey);
    const CContourGraph graph(survey, kMetres, grid);
    for (const std::set<int>& aps : {std::set{0, 1, 2, 3}, std::set{2}}) {
        const std::vector<float> expected = PlainInterpolation(PlainBinning(survey, grid, aps), grid);
        const std::vector<float> values = graph.BuildGrid(Noise, aps);
        for (int cell = 0; cell < grid.CellCount(); ++cell)
            ASSERT_NEAR(values[cell], expected[cell], 0.01) << cell;
    }
}

TEST(Binning, KeepsPointsOnTheEdgeInTheirOwnRow) {
    SmallSurvey survey(1, 0, 0);
    survey.Add(0.4, 0, {{0, -40}});
    survey.Add(19.6, 0, {{0, -50}});
    survey.Add(0.4, 5, {{0, -60}});
    const GridLayout grid = PlanGrid(survey);
    ASSERT_EQ(grid.extentWidth, 20);
    survey.Add(-3, 2, {{0, -70}});
    const std::vector<SamplePoint> samples = CContourGraph(survey, kMetres, grid).GetSamplePoints({Signal, {0}});
    ASSERT_EQ(samples.size(), 3u);
    EXPECT_EQ(std::tuple(samples[1].x, samples[1].y, samples[1].value), std::tuple(19.f, 0.f, 50.f));
}

TEST(Binning, TakesEachKindFromItsField) {
    SmallSurvey survey(2, 4, 4);
    _DataEntry& entry = survey.Add(1, 1, {{0, -50, -90}, {1, -40, -95}});
    entry.associatedAP = 0;
    entry.link = {.dataRateMbps = 54,
                  .transmitErrors = 4,
                  .receiveErrors = 3,
                  .collisions = 5,
                  .multipleCollisions = 6,
                  .roundTripMs = -7};
    const CContourGraph graph(survey, kMetres, PlanGrid(survey));
    for (auto [kind, value] : {std::pair{Signal, 60},
                               {Noise, 5},
                               {SNR, 55},
                               {ReceiveErrors, 3},
                               {TransmitErrors, 4},
                               {Collisions, 5},
                               {MultiCollisions, 6},
                               {RTT, 0}})
        EXPECT_EQ(graph.GetSamplePoints({kind, {0, 1}}).at(0).value, value) << int(kind);
    EXPECT_TRUE(graph.GetSamplePoints({Collisions, {1}}).empty());
    EXPECT_EQ(graph.GetSamplePoints({.apIndices = {0, 1}, .readingFlags = AssociatedReadings}).at(0).value, 50);
    EXPECT_EQ(graph.GetSamplePoints({.apIndices = {0}, .rateMbps = 11}).at(0).value, 0);
}

TEST(Binning, TakesTheStrongestLevelWithinTheChannels) {
    SmallSurvey survey(0, 4, 4);
    _DataEntry& entry = survey.Add(1.5, 1, {});
    entry.content = ContentSpectrum;
    entry.sweep24.assign(kSweep24Size, 2 * 95);
    std::fill_n(entry.sweep24.begin() + 23 * 3, 3, 2 * 60); // 2423 MHz, the last of channel 1
    const CContourGraph graph(survey, kMetres, PlanGrid(survey));
    for (auto [channel, value] : {std::pair{1, 40}, {6, 5}, {36, 0}, {99, 0}})
        EXPECT_EQ(graph.GetSpectrumSamplePoints({channel}).at(0).value, value) << channel;
    EXPECT_FLOAT_EQ(graph.GetSpectrumSamplePoints({1}).at(0).x, 1.5f);
}

TEST(Interpolation, MergeRunsCountWhereTheyWentAndAreAveragedElsewhere) {
    SmallSurvey survey(2, 40, 10);
    survey.Add(2, 2, {{0, -70}}, 0);
    survey.Add(38, 8, {{0, -40}}, 1);
    const CContourGraph graph(survey, kMetres, PlanGrid(survey));
    const std::vector<float> values = graph.BuildGrid(Signal, {0});
    const std::vector<float> first = graph.InterpolateMBA(graph.GetSamplePoints({Signal, {0}, 0}));
    const std::vector<float> second = graph.InterpolateMBA(graph.GetSamplePoints({Signal, {0}, 1}));
    EXPECT_NEAR(values[2 * 41 + 2], 30, 0.1);
    EXPECT_NEAR(values[8 * 41 + 38], 60, 0.1);
    EXPECT_FLOAT_EQ(values[5 * 41 + 20], (first[5 * 41 + 20] + second[5 * 41 + 20]) / 2);
    EXPECT_EQ(graph.BuildGrid(Signal, {1}).front(), kNotHeardValue);
}

TEST(APLocation, IsFoundAlongOneCorridor) {
    SmallSurvey survey(1, 0, 0);
    for (int x = 0; x <= 20; ++x)
        survey.Add(x, 0, {{0, -30 - 3 * std::abs(x - 6)}});
    std::vector<_APLocation> locations;
    CalcAPLocations(survey, kMetres, false, "All", locations);
    ASSERT_EQ(locations.size(), 1u);
    EXPECT_NEAR(locations[0].x, 6694, 100);
    EXPECT_EQ(locations[0].y, 0);
}

TEST(APLocation, KeepsDropsAndAddsEntries) {
    SmallSurvey survey(4, 0, 0);
    survey.Add(3, 4, {{0, -50}, {1, -50}, {2, -50}});
    std::vector<_APLocation> locations = {{.x = 11, .apIndex = 1}, {.x = 22, .apIndex = 2}};
    CalcAPLocations(survey, kMetres, true, "0,2,3,-3,99", locations);
    EXPECT_EQ(locations, (std::vector<_APLocation>{{.x = 22, .apIndex = 2}, {.x = 3000, .y = 4000, .apIndex = 0}}));

    EXPECT_FALSE(CalcAPLocations(survey, kMetres, false, "All", locations, [] { return true; }));
    EXPECT_TRUE(locations.empty());
    survey.entries.clear();
    EXPECT_TRUE(CalcAPLocations(survey, kMetres, false, "All", locations));
    EXPECT_TRUE(locations.empty());
}

TEST(APLocation, IsNearTheTruthInTheSample) {
    const std::vector<QPoint> truth = SampleAPPositions();
    CZubDoc survey;
    survey.Replace(MakeSampleSurvey());
    for (Unit unit : {Unit::Metres, Unit::Feet}) {
        std::vector<_APLocation> locations;
        CalcAPLocations(survey, {.unit = unit}, false, "All", locations);
        ASSERT_EQ(locations.size(), truth.size());
        for (const _APLocation& location : locations) {
            const QPoint estimate(location.x, location.y);
            const double errorMm = QLineF(estimate, truth[location.apIndex]).length();
            EXPECT_LT(errorMm, 3000) << location.apIndex;
            RecordProperty(
                QString("%1 AP#%2")
                    .arg(unit == Unit::Metres ? "metres" : "feet")
                    .arg(location.apIndex + 1)
                    .toStdString(),
                QString("%1,%2 off by %3").arg(estimate.x()).arg(estimate.y()).arg(qRound(errorMm)).toStdString());
        }
    }
}
