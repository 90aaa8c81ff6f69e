#include "app/reports/model/ChannelGroups.h"
#include "app/reports/model/DefaultTexts.h"
#include "app/reports/model/ReportPropertyValues.h"
#include "app/reports/model/ReportTemplates.h"
#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/model/Viewport.h"
#include "app/shell/base/Files.h"

using ReportModel = SmallSurvey;

TEST(ItemCatalogue, DefaultsAndCaptions) {
    EXPECT_EQ(GetDefault("overview", "APFilter"), "All");
    EXPECT_EQ(GetDefault("heatmap", "APFilter"), "");
    EXPECT_EQ(GetDefault("survey_map", "Transparency"), "33");
    EXPECT_EQ(GetDefault("no_such_type", "Title"), "");
    EXPECT_EQ(FindItemType("heatmap").Option("APLocations")->Caption(), "AP Locations");
    EXPECT_EQ(FindItemType("heatmap").Option("ValueToGraph")->Caption(), "Value To Graph");
    EXPECT_EQ(FindItemType("ch_map").Option("Ch5GHz")->choices.size(), 28);
    EXPECT_EQ(FindItemType("data_rate_map").Option("RateMax")->choices.size(), 110);

    // A default that the editor doesn't offer could never be chosen again.
    for (const ItemTypeSpec& type : ItemCatalogue()) {
        for (const OptionSpec& option : type.options) {
            for (const QString& value : option.defaultValue.split(',', Qt::SkipEmptyParts)) {
                const bool offered = option.choices.contains(value) || option.choices.contains(option.defaultValue);
                EXPECT_TRUE(option.choices.isEmpty() || offered) << option.key.toStdString();
            }
        }
    }
}

TEST(ChannelGroups, NamesSetsOfChannels) {
    const QString oneToTen = "Ch 1,Ch 2,Ch 3,Ch 4,Ch 5,Ch 6,Ch 7,Ch 8,Ch 9,Ch 10";
    const struct {
        QString channels, exact, loose;
    } cases[] = {
        {"", "None", "None"},
        {oneToTen + ",Ch 11", "All US/CA 2.4GHz", "All US/CA 2.4GHz"},
        {"Ch 13,Ch 12,Ch 11," + oneToTen, "All 2.4GHz", "All 2.4GHz"},
        {oneToTen + ",Ch 11,Ch 12,Ch 13,Ch 36", "", "All 2.4GHz,Ch 36"},
        {oneToTen + ",Ch 112", "", oneToTen + ",Ch 112"},
    };
    for (const auto& [channels, exact, loose] : cases) {
        EXPECT_EQ(ChannelListToGroups(channels, true), exact);
        EXPECT_EQ(ChannelListToGroups(channels, false), loose);
    }
    EXPECT_EQ(ChannelsOfGroup("All Channels").size(), 41u);
    EXPECT_EQ(ChannelsOfList("All US/CA 2.4GHz,All US/CA 5GHz").size(), 35u);
    EXPECT_EQ(ChannelsOfList("All EU 2.4GHz,All EU 5GHz").size(), 32u);
}

TEST_F(ReportModel, QuickViewsAreAddedOnceAndNeverGenerated) {
    AddItem("heatmap", {{"Checked", "0 "}});
    const ReportItem ticked = AddItem("image", {{"Checked", "no"}});
    EXPECT_EQ(EnsureQuickViews(survey.report).front().Name(), "Title Page");
    EXPECT_EQ(EnsureQuickViews(survey.report).size(), 12u);
    EXPECT_EQ(survey.report.Items().size(), 14u);
    EXPECT_EQ(ReportItem(survey.report.Items().front()).Type(), "image");
    EXPECT_EQ(CheckedReportItems(survey.report), std::vector{ticked});
}

TEST_F(ReportModel, CopyOfAQuickViewGetsDefaultTextsUntilTheUserWritesHisOwn) {
    EnsureQuickViews(survey.report);
    ReportItem view = FindQuickView(survey.report, "heatmap");
    EXPECT_FALSE(InsertNewCopy(survey, view, AtEndOfReport).Has("Title"));

    AddMissingOptions(view);
    const ReportItem item = InsertNewCopy(survey, view, 0);
    EXPECT_EQ(ReportItems(survey.report).front(), item);
    EXPECT_EQ(item.Value("Title"), "Heatmap: SNR");
    EXPECT_EQ(view.Value("Title"), "");

    StoreEditedOption(item, "ValueToGraph", "Signal");
    EXPECT_TRUE(RefreshDefaultText(item, "Title", survey));
    EXPECT_EQ(item.Value("Title"), "Heatmap: Signal");
    StoreEditedOption(item, "Title", "Mine");
    EXPECT_FALSE(RefreshDefaultText(item, "Title", survey));
    EXPECT_EQ(StoreEditedOption(item, "ValueToGraph", "SNR"), "Signal");
    EXPECT_EQ(item.Stored("ValueToGraph"), "");
}

TEST_F(ReportModel, MovedItemKeepsItsStateAndANewCopyIsTicked) {
    const ReportItem a = AddItem("a", {{"Checked", "0"}});
    AddItem("b");
    const ReportItem c = AddItem("c");
    EXPECT_FALSE(MoveReportItem(survey.report, a, 1));
    EXPECT_FALSE(MoveReportItem(survey.report, c, AtEndOfReport));
    EXPECT_TRUE(MoveReportItem(survey.report, a, 2));
    EXPECT_EQ(ItemNames(), "b a c");
    EXPECT_TRUE(MoveReportItem(survey.report, c, 0));
    EXPECT_TRUE(MoveReportItem(survey.report, c, AtEndOfReport));
    EXPECT_EQ(ItemNames(), "b a c");
    EXPECT_FALSE(a.IsChecked());
    EXPECT_TRUE(InsertNewCopy(survey, a, 0).IsChecked());
}

TEST_F(ReportModel, OnlyAnItemCanBePasted) {
    for (const char* text : {"", "<Item>", "<Other><Type/><Name/></Other>", "<Item><Type>image</Type></Item>",
                             "<Item><Name>n</Name><Type>image</Type></Item>"})
        EXPECT_TRUE(ReportItem::FromText(text).IsNull()) << text;
    const ReportItem item = AddItem("image", {{"Description", "a<b&\"\r\n]]>"}});
    EXPECT_EQ(ReportItem::FromText(item.Text()).Value("Description"), "a<b&\"\r\n]]>");
}

TEST_F(ReportModel, NumbersFromAFileStayInRange) {
    EXPECT_EQ(AddItem("value_chart", {{"NumCols", "0"}}).Number("NumCols"), 1);
    EXPECT_EQ(AddItem("heatmap", {{"Regions", "100000"}}).Number("Regions"), 99);
}

TEST_F(ReportModel, DefaultTexts) {
    AddAP("Corp");
    AddAP("Corp");
    AddAP("Guest");
    AddAP("<b>");
    AddAP("Guest", "Lobby");
    const struct {
        const char* type;
        Options options;
        const char* title;
        const char* caption;
    } cases[] = {
        {"title_page", {}, "", ""},
        {"overview", {}, "Survey Overview", "All"},
        {"heatmap", {{"APFilter", "0,1,4"}}, "Heatmap: SNR", "Corp, AP#5 Lobby"},
        {"heatmap", {{"APFilter", "7,9"}}, "Heatmap: SNR", ""},
        {"heatmap_noise", {{"APFilter", "-1,-6,-11"}}, "Interference Heatmap", "Ch 1,Ch 6,Ch 11"},
        {"heatmap_diff",
         {{"APFilter", "0"}, {"SecondaryAPFilter", "AP#3,AP#5"}, {"SecondarySurveyFile", "C:\\old\\May.hqs"}},
         "Difference Heatmap",
         "AP#1 vs Guest from May"},
        {"ap_coverage",
         {{"APFilter", "0,1,4"}, {"HighlightOverlaps", "3 APs or more"}, {"MinSNR", "12"}},
         "AP Coverage (Strongest)",
         "Overlapping AP Coverages Highlighted (3+); Minimum Signal-to-Noise Ratio: 12dB; Corp, AP#5 Lobby"},
        {"ch_map", {}, "Channel Map (Channels Grouped): All Channels", "Minimum Signal-to-Noise Ratio: 8dB"},
        {"data_rate_map",
         {{"HighlightOverlaps", "2 APs or more"}},
         "Data Rate Map (Data Rates Grouped): 1Mbps - 6933Mbps",
         "Overlapping Channels Highlighted; Minimum Signal-to-Noise Ratio: 8dB"},
        {"value_chart", {{"APFilter", "All"}}, "Value Chart", "Datapoint Count,AP#'s; All"},
        {"image", {{"ImageFile", "/a/logo.png"}}, "logo.png", ""},
    };
    for (const auto& [type, options, title, caption] : cases) {
        const ReportItem item = AddItem(type, options);
        EXPECT_EQ(GetDefaultTitle(item), title);
        EXPECT_EQ(GetDefaultCaption(item, survey), caption);
    }
    EXPECT_EQ(ReportItemToolTip(AddItem("heatmap", {{"APFilter", "3"}}), survey), "<h3>Heatmap: SNR</h3><br>&lt;b&gt;");
    EXPECT_EQ(LabelsFromAPFilter(APFilterFromLabels("AP#2,Corp,AP#5")), "AP#2,AP#5");
}

TEST_F(ReportModel, PropertiesRoundTripThroughTheDisplayUnit) {
    const DecimalCommaLocale german;
    const auto confirmAll = [&](Unit unit) {
        int changed = 0;
        for (const OptionSpec& row : EditableReportProperties())
            changed += StoreReportProperty(survey, row.key, ShownReportProperty(survey, row.key, unit), unit);
        return changed;
    };
    EXPECT_EQ(ShownReportProperty(survey, "TopMargin", Unit::Metres), "13.00");
    EXPECT_EQ(ShownReportProperty(survey, "TopMargin", Unit::Feet), "0.50");
    EXPECT_EQ(ShownReportProperty(survey, "ConfidenceRadius", Unit::Feet), "16");
    EXPECT_EQ(confirmAll(Unit::Metres), 0);
    EXPECT_EQ(confirmAll(Unit::Feet), 5);
    EXPECT_EQ(survey.GetReportProperty("ConfidenceRadius"), "48");
    EXPECT_EQ(survey.GetReportProperty("LeftMargin"), "127");
    EXPECT_EQ(confirmAll(Unit::Feet), 0);

    EXPECT_TRUE(StoreReportProperty(survey, "PageHeader", "", Unit::Feet));
    EXPECT_EQ(survey.GetReportProperty("PageHeader"), "");
    EXPECT_TRUE(StoreReportProperty(survey, "PageHeader", "@TITLE", Unit::Feet));
    EXPECT_TRUE(survey.report.Properties().firstChildElement("PageHeader").isNull());
}

TEST_F(ReportModel, Viewports) {
    const MapRect extent{0, 10000, 20000, 0};
    const MapRect inner{1000, 5000, 6000, 1000};
    for (const char* refused : {"", "1,2,3", "-1,500,500,0", "0,10001,500,0", "500,100,100,500", "5,5,5,5"})
        EXPECT_FALSE(ReadViewport(AddItem("heatmap", {{"Viewport", refused}}), extent)) << refused;
    EXPECT_EQ(ReadViewport(AddItem("heatmap", {{"Viewport", "1000,5000,6000,1000"}}), extent), inner);

    EXPECT_EQ(ViewportFromBand({30000, -50}, {4000, 3000}, extent, extent, {0, 0}), (MapRect{4000, 3000, 20000, 0}));
    EXPECT_EQ(ViewportFromBand({0, 9000}, {4000, 3000}, inner, extent, {0, 0}), (MapRect{1000, 5000, 4000, 3000}));
    EXPECT_EQ(ViewportFromBand({100, 5000}, {300, 4900}, extent, extent, {1000, 501}), (MapRect{0, 5200, 1000, 4699}));
    EXPECT_FALSE(ViewportFromBand({21000, 5000}, {25000, 1000}, extent, extent, {1000, 1000}));
}

TEST_F(ReportModel, TemplateCarriesItemsAndPicturesIntoAnotherSurvey) {
    EnsureQuickViews(survey.report);
    EXPECT_EQ(SaveReportTemplate(survey, File("none.hqs"), {}).Message(), "No report items were found.");
    EXPECT_FALSE(QFile::exists(File("none.hqs")));

    FindQuickView(survey.report, "heatmap").Set("Regions", "7");
    AddItem("heatmap", {{"APFilter", "2,5,7,-6"}, {"Viewport", "0,9000,9000,0"}});
    AddItem("ap_list", {{"APFilter", "8"}, {"Viewport", "0,100,100,0"}, {"Checked", "0"}});
    AddItem("image", {{"ImageFile", AddPicture({4, 3})}});
    ASSERT_TRUE(SaveReportTemplate(survey, File("ticked.hqs"), {}));
    ASSERT_TRUE(SaveReportTemplate(survey, File("all.hqs"), {true, true}));

    survey.New();
    EnsureQuickViews(survey.report);
    SetPlan({100, 100});
    for (int i = 0; i < 5; ++i)
        AddAP("Corp");
    ReportTemplates templates;
    ASSERT_TRUE(templates.Load(File("ticked.hqs")));
    EXPECT_FALSE(templates.HasQuickViews());
    ASSERT_TRUE(templates.Load(File("all.hqs")));
    EXPECT_FALSE(templates.Load(File("none.hqs")));
    EXPECT_EQ(templates.ReportItemCount(), 5);

    const ReportItem first = templates.AddTo(survey, true);
    EXPECT_EQ(ItemNames(), "heatmap image heatmap ap_list image");
    EXPECT_EQ(first.Value("APFilter"), "2,-6");
    EXPECT_FALSE(first.Has("Viewport"));
    const ReportItem list = ReportItems(survey.report)[3];
    EXPECT_FALSE(list.IsChecked());
    EXPECT_EQ(list.APFilterText(), "All");
    EXPECT_EQ(list.Value("Viewport"), "0,100,100,0");
    EXPECT_EQ(FindQuickView(survey.report, "heatmap").Number("Regions"), 7);
    EXPECT_EQ(survey.GetFileImage("picture0.png").size(), QSize(4, 3));
}

TEST_F(ReportModel, TemplateNeverReplacesTheOpenSurvey) {
    AddItem("heatmap");
    ASSERT_TRUE(survey.Save(File("site.hqs")));
    EXPECT_FALSE(SaveReportTemplate(survey, File("./site.hqs"), {}));
}

TEST_F(ReportModel, ShippedTemplatesLoad) {
    ReportTemplates templates;
    ASSERT_TRUE(templates.Load(InstalledFile("templates/Standard Report.hqs")));
    ASSERT_TRUE(templates.Load(InstalledFile("templates/Short Report.hqs")));
    templates.AddTo(survey, false);
    EXPECT_EQ(CheckedReportItems(survey.report).size(), 12u);
}
