#include "app/document/Spectrum.h"
#include "app/reports/model/CoverageItem.h"
#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/output/CoverageRenderer.h"
#include "app/reports/output/HeatmapRenderer.h"

namespace {

using testing::HasSubstr;

/// A plan of 30 m x 20 m, with a signal that falls from -32 dBm on the left to -77 dBm on the right.
class MapRenderers : public SmallSurvey {
protected:
    MapRenderers() {
        SetPlan({600, 400});
        AddAP("corp");
        for (int x = 0; x <= 30; x += 2) {
            for (int y = 0; y <= 20; y += 2)
                survey.NoteHeardAPs(AddPoint(x * 1000, y * 1000, {{0, -32 - 3 * x / 2}}));
        }
    }

    ReportItem SignalMap(Options options = {}) {
        options.insert(options.begin(), {{"APFilter", "0"}, {"ValueToGraph", "Signal"}, {"APLocations", "Don't Mark"}});
        return AddItem("heatmap", options);
    }

    ReportItem DifferenceFrom(const QString& path) {
        return AddItem("heatmap_diff",
                       {{"APFilter", "0"}, {"SecondaryAPFilter", "AP#1"}, {"SecondarySurveyFile", path}});
    }

    QString SaveCopy(const std::function<void(SurveyData&)>& change) {
        SurveyData data = survey;
        change(data);
        CZubDoc copy;
        copy.Replace(data);
        EXPECT_TRUE(copy.Save(File("other.hqs")));
        return File("other.hqs");
    }

    RptPageOutput Render(const ReportItem& item) {
        RptPageOutput page;
        page.imageSize = 600;
        EXPECT_TRUE(CreateRenderer(context, item)->GenerateOutput(page));
        return page;
    }

    std::pair<float, float> Differences(const ReportItem& item) {
        HeatmapRenderer renderer(context, item);
        EXPECT_TRUE(renderer.LoadSecondarySurvey());
        renderer.Recalculate();
        if (renderer.Map().IsNull())
            return {NAN, NAN};
        const auto [least, most] = std::ranges::minmax(renderer.Map().grid.cellValues);
        return {least, most};
    }

    RenderContext context{survey};
};

} // namespace

TEST_F(MapRenderers, ThePageAgreesWithItsLegend) {
    for (const Options& options : {Options{}, Options{{"LegendMin", "-70"}, {"LegendMax", "0"}},
                                   Options{{"Viewport", "9000,15000,24000,5000"}}}) {
        survey.markers.NewEntry(-10000, 30000, kNoAP, "outside the plan");
        ReportItem item = SignalMap(options);
        item.Set("Transparency", "100");
        HeatmapRenderer renderer(context, item);
        RptPageOutput page;
        page.imageSize = 600;
        ASSERT_TRUE(renderer.GenerateOutput(page));
        const auto& [minimum, maximum, colors, unit, names] = page.legend.value();
        EXPECT_EQ(unit, "dBm");
        for (int xM = 10; xM < 24; ++xM) {
            const double band = (-32 - 1.5 * xM - minimum) / (maximum - minimum) * double(colors.size());
            const QPoint pixel = renderer.Page().Coords().MapToWindow(xM * 1000, 10000);
            // The edge between two bands is smoothed.
            if (int(band - 0.15) == int(band + 0.15)) {
                EXPECT_EQ(page.image.pixel(pixel), colors[int(band)].rgb()) << xM;
            }
            EXPECT_LE(renderer.ValueAt(pixel)->low, -31.5 - 1.5 * xM);
            EXPECT_GE(renderer.ValueAt(pixel)->high, -32.5 - 1.5 * xM);
        }
    }
    EXPECT_FALSE(Render(SignalMap({{"APFilter", ""}})).legend);
}

TEST_F(MapRenderers, ThePrintedLegendEndsWhereTheValuesAreClipped) {
    const auto printed = [&](const Options& options) {
        const PageLegend legend = Render(SignalMap(options)).legend.value();
        return std::tuple(legend.minimum, legend.maximum, int(legend.colors.size()));
    };
    EXPECT_EQ(printed({}), std::tuple(-95, -20, 15)) << "steps of 5 dB meet both thresholds";
    // The thresholds stretch the twenty levels from -80 to -40; the five at either end are never painted.
    EXPECT_EQ(printed({{"LegendMin", "-70"}, {"LegendMax", "-50"}, {"LegendThresholds", "-80,-40"}}),
              std::tuple(-70, -50, 10));
}

TEST_F(MapRenderers, LegendOptionsFollowTheValueKind) {
    const auto numbers = [](const ReportItem& item) {
        const LegendSettings legend = ApplyLegendSettings(item);
        return std::array{legend.minimum, legend.maximum, legend.thresholds[0], legend.thresholds[1]};
    };
    ReportItem item = SignalMap();
    EXPECT_EQ(numbers(item), (std::array{-95, -20, -80, -60}));
    EXPECT_EQ(item.Stored("LegendMin"), "");
    // A noise floor lies between the thermal noise of a channel, some -100 dBm, and -70 dBm of strong interference.
    item.Set("ValueToGraph", "Noise");
    EXPECT_EQ(numbers(item), (std::array{-100, -70, -80, -60}));
    item.Set("ValueToGraph", "RTT");
    EXPECT_EQ(numbers(item), (std::array{0, 0, 20, 40}));

    item = SignalMap({{"LegendMin", "10"}, {"LegendMax", "60"}, {"MinSNR", "15"}, {"LegendThresholds", "-5,30"}});
    EXPECT_EQ(numbers(item), (std::array{-90, -40, -5, 30}));
    EXPECT_EQ(AdaptMinimumSignal(item), "-85");
    item.Set("ValueToGraph", "SNR");
    EXPECT_EQ(numbers(item), (std::array{10, 60, -5, 30}));
    EXPECT_EQ(AdaptMinimumSignal(item), "15");

    EXPECT_EQ(numbers(AddItem("heatmap_noise")), (std::array{-95, -20, -90, -80}));
    EXPECT_EQ(numbers(DifferenceFrom({})), (std::array{-100, 99, -10, 10}));
}

TEST_F(MapRenderers, AThresholdWithoutAMarkerKeepsItsValue) {
    const ReportItem item = SignalMap({{"LegendMin", "-70"}});
    HeatmapRenderer renderer(context, item);
    renderer.Recalculate();
    LegendModel legend = renderer.Legend();
    EXPECT_FALSE(StoreEditedLegend(item, legend));
    legend.MoveTick(0, -50);
    legend.SetBandColor(1, 0x010203);
    EXPECT_TRUE(StoreEditedLegend(item, legend));
    EXPECT_EQ(item.Stored("LegendThresholds"), "-80,-50");
    EXPECT_EQ(item.Stored("ContourColors"), "6D4704,010203,0000E0");
}

TEST(LegendEnds, AreCorrectedWithAReason) {
    for (auto [check, minimum, maximum, value, reason] :
         {std::tuple{&CheckLegendMinimum, 0, -20, 0, ""},
          {&CheckLegendMinimum, -120, -20, -100, "at least -100."},
          {&CheckLegendMinimum, -10, -20, -21, "less than the maximum"},
          {&CheckLegendMinimum, 5, 0, -2, "less than -1."},
          {&CheckLegendMaximum, -95, 0, 0, ""},
          {&CheckLegendMaximum, -95, 7, -1, "no more than -1."},
          {&CheckLegendMaximum, -50, -60, -49, "greater than the minimum"},
          {&CheckLegendMaximum, 0, -101, -99, "at least -100."}}) {
        const CheckedLegendEnd checked = check({-100, -1, minimum, maximum});
        EXPECT_EQ(checked.value, value);
        EXPECT_EQ(checked.complaint.isEmpty(), *reason == 0);
        EXPECT_THAT(checked.complaint.toStdString(), HasSubstr(reason));
    }
}

TEST_F(MapRenderers, ADifferenceMapSubtractsTheAlignedSecondSurvey) {
    EXPECT_EQ(Differences(DifferenceFrom({})), std::pair(0.f, 0.f));
    EXPECT_EQ(Differences(DifferenceFrom(SaveCopy([](SurveyData&) {}))), std::pair(0.f, 0.f));

    const auto [least, most] = Differences(DifferenceFrom(SaveCopy([](SurveyData& copy) {
        copy.props.upperLeft += QPoint(7000, -3000);
        for (_DataEntry& entry : copy.entries) {
            entry.x += 7000;
            entry.y -= 3000;
            entry.readings[0].signalDbm -= 10;
        }
    })));
    EXPECT_EQ(std::pair(least, most), std::pair(10.f, 10.f));
}

TEST_F(MapRenderers, ASecondSurveyThatIsMissingOrDifferentIsNotPassedOver) {
    QFile damaged(File("damaged.hqs"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    for (const QString& path : {File("missing.hqs"), damaged.fileName(), File("")}) {
        HeatmapRenderer renderer(context, DifferenceFrom(path));
        RptPageOutput page;
        EXPECT_TRUE(renderer.GenerateOutput(page).Message().endsWith(path));
        renderer.Recalculate();
        EXPECT_TRUE(renderer.Map().IsNull());
    }

    const QString rescaled = SaveCopy([](SurveyData& copy) { copy.props.scale = 25; });
    QStringList questions;
    context.confirm = [&](const QString& question) { return (questions << question).size() == 1; };
    const ReportItem accepted = DifferenceFrom(rescaled);
    Render(accepted);
    Render(accepted);
    ASSERT_EQ(questions.size(), 1);
    EXPECT_THAT(questions[0].toStdString(), HasSubstr("(600x400 vs 1200x800 pixels)"));
    EXPECT_THAT(questions[0].toStdString(), HasSubstr("(0.0500 vs 0.0250 m/pixel)"));
    const ReportItem declined = DifferenceFrom(rescaled);
    Render(declined);
    EXPECT_EQ(declined.Stored("SecondarySurveyFile"), "");
}

TEST_F(MapRenderers, CoverageIsBlendedOverThePlan) {
    const auto colorAt = [&](const char* type, Options options, int xM) {
        options.push_back({"APFilter", "0"});
        return Render(AddItem(type, options)).image.pixelColor(xM * 20, 30).name();
    };
    EXPECT_EQ(colorAt("ap_coverage", {{"MinSNR", "40"}, {"Transparency", "100"}}, 17), "#0000ff");
    EXPECT_EQ(colorAt("ap_coverage", {{"MinSNR", "40"}}, 20), "#ffffff");
    EXPECT_THAT(colorAt("ap_coverage", {}, 20), testing::AnyOf("#5555ff", "#5656ff"));
    EXPECT_EQ(colorAt("ch_map", {{"Transparency", "100"}, {"Ch24GHz", "Ch 6"}}, 5), "#138197");
    EXPECT_EQ(colorAt("ch_map", {{"ChannelGroups", "All 5GHz"}}, 5), "#ffffff");
    EXPECT_EQ(colorAt("data_rate_map", {{"RateMin", "65"}}, 5), "#ffffff");
    EXPECT_EQ(colorAt("survey_map", {{"Transparency", "100"}}, 5), "#2aaa93");
    EXPECT_EQ(colorAt("survey_map", {{"ShowConfidenceArea", "No"}}, 5), "#ffffff");
}

TEST_F(MapRenderers, LabelsKeepTheirPrintedSizeAtEveryResolution) {
    // The label's light box is the only grey of this page: the areas are clear and the plan is white.
    const ReportItem item = AddItem("ap_coverage", {{"APFilter", "0"}, {"Transparency", "0"}, {"LabelAPs", "AP#"}});
    const auto boxHeight = [&](int imageSize) {
        RptPageOutput page;
        page.imageSize = imageSize;
        EXPECT_TRUE(CreateRenderer(context, item)->GenerateOutput(page));
        int top = page.image.height();
        int bottom = -1;
        for (int y = 0; y < page.image.height(); ++y) {
            for (int x = 0; x < page.image.width(); ++x) {
                if (page.image.pixel(x, y) == 0xFFE0E0E0u) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
        }
        return bottom - top + 1;
    };
    // A 7-point label on a picture printed seven inches across: some 14 pixels of text and its box at Medium, twice
    // that at Maximum.
    const int medium = boxHeight(1000);
    const int maximum = boxHeight(2000);
    EXPECT_GE(medium, 14);
    EXPECT_NEAR(maximum, 2 * medium, 3);
}

TEST_F(MapRenderers, AnInterferenceMapWithoutSweepsSaysWhy) {
    const ReportItem interference = AddItem("heatmap_noise", {{"APFilter", "-1,-6,-11"}});
    const auto rendered = [&] {
        HeatmapRenderer renderer(context, interference);
        renderer.Recalculate();
        RptPageOutput page;
        page.imageSize = 600;
        EXPECT_TRUE(renderer.GenerateOutput(page));
        int dark = 0;
        for (int y = 0; y < page.image.height(); ++y) {
            for (int x = 0; x < page.image.width(); ++x)
                dark += qGray(page.image.pixel(x, y)) < 64;
        }
        return std::pair(renderer.MissingDataNotice(), dark);
    };
    // The plan is white and the points are few, so the dark pixels are the words.
    const auto [notice, darkPixels] = rendered();
    EXPECT_THAT(notice.toStdString(), HasSubstr("no spectrum sweeps"));
    EXPECT_GT(darkPixels, 500);

    // With a sweep there is a map, and a Wi-Fi map without access points is a matter of its options: neither says it.
    _DataEntry& swept = survey.entries.front();
    swept.content |= ContentSpectrum;
    swept.sweep24.assign(kSweep24Size, 150);
    EXPECT_EQ(rendered().first, "");
    HeatmapRenderer signal(context, SignalMap({{"APFilter", ""}}));
    signal.Recalculate();
    EXPECT_EQ(signal.MissingDataNotice(), "");
}

TEST_F(MapRenderers, AreaMapsHaveAKeyAndSayOnceWhichLabelsHaveNoRoom) {
    // A second access point, on channel 11 and at 867 Mbps, is heard as well as the first all over the floor.
    AddAP("corp", "", 11).maxRateMbps = 867;
    survey.accessPoints[0].maxRateMbps = 72;
    for (_DataEntry& entry : survey.entries) {
        _APStats second = entry.readings.front();
        second.apIndex = 1;
        entry.readings.push_back(second);
        survey.NoteHeardAPs(entry);
    }
    const auto generated = [&](const QString& type, Options options) {
        options.insert(options.begin(), {{"APFilter", "0,1"}, {"MinSNR", "5"}});
        const ReportItem item = AddItem(type, options);
        CoverageRenderer renderer(context, item);
        RptPageOutput page;
        page.imageSize = 600;
        EXPECT_TRUE(renderer.GenerateOutput(page));
        QImage image(10, 10, QImage::Format_RGB32);
        const QPainter painter(&image);
        return std::pair(page.legend.value_or(PageLegend()), renderer.PlaceLabels(painter));
    };

    const auto [channels, channelLabels] = generated("ch_map", {{"ColorsBasedOn", "Channels"}});
    EXPECT_EQ(channels.names, QStringList({"Ch 6", "Ch 11"}));
    EXPECT_EQ(channels.colors.size(), 2u);
    // Both areas cover the whole floor, so neither shows anywhere alone: no labels, and one note naming both.
    EXPECT_TRUE(channelLabels.first.empty());
    EXPECT_EQ(channelLabels.second, QStringList({"Ch 6", "Ch 11"}));

    const auto [rates, rateLabels] =
        generated("data_rate_map", {{"ColorsBasedOn", "Data Rates"}, {"MaxRatesOnly", "Yes (Non-associated APs)"}});
    EXPECT_EQ(rates.names, QStringList({"72 Mbps", "867 Mbps"}));
    EXPECT_LT(rates.colors[0].hsvHue(), rates.colors[1].hsvHue());
    EXPECT_TRUE(Render(AddItem("survey_map")).legend == std::nullopt);
}

TEST_F(MapRenderers, ChannelGroupsAndListsStayInStep) {
    ReportItem item = AddItem("ch_map", {{"ChannelGroups", "All US/CA 2.4GHz,None"}});
    SyncChannelLists(item, false);
    EXPECT_EQ(ChannelsOfList(item.Stored("Ch24GHz")).size(), 11u);
    item.Set("Ch24GHz", item.Stored("Ch24GHz") + ",Ch 12");
    SyncChannelGroups(item);
    EXPECT_EQ(item.Stored("ChannelGroups"), "");
    EXPECT_EQ(ParseChannelGroups(item).size(), 12u);
    SyncChannelLists(item, false);
    EXPECT_TRUE(ParseChannelGroups(item).empty());
}
