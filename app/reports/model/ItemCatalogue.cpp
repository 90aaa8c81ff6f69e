#include "app/reports/model/ItemCatalogue.h"

#include "app/heatmap/CoverageTables.h"
#include "app/reports/model/ChannelGroups.h"

namespace {

using Kind = ReportItemKind;

OptionSpec Plain(OptionEditor editor, const char* key, const char* help = "") {
    return {.key = key, .editor = editor, .help = help};
}

OptionSpec Hidden(const char* key, const char* defaultValue) {
    return {.key = key, .defaultValue = defaultValue};
}

OptionSpec Choice(OptionEditor editor, const char* key, const QString& choices, const char* defaultValue,
                  const char* help) {
    return {.key = key, .editor = editor, .help = help, .choices = choices.split('|'), .defaultValue = defaultValue};
}

OptionSpec ListOf(const char* key, const QString& choices, const char* defaultValue, const char* help) {
    return Choice(OptionEditor::List, key, choices, defaultValue, help);
}

OptionSpec ChecklistOf(const char* key, const QString& choices, const char* defaultValue, const char* help) {
    OptionSpec option = Choice(OptionEditor::Checklist, key, choices, defaultValue, help);
    option.expanded = true;
    return option;
}

OptionSpec Number(OptionEditor editor, const char* key, int minimum, int maximum, int defaultValue, const char* help) {
    return {.key = key,
            .editor = editor,
            .help = help,
            .minimum = minimum,
            .maximum = maximum,
            .defaultValue = QString::number(defaultValue)};
}

OptionSpec SpinOf(const char* key, int minimum, int maximum, int defaultValue, const char* help) {
    return Number(OptionEditor::Spin, key, minimum, maximum, defaultValue, help);
}

OptionSpec Labelled(const char* label, OptionSpec option) {
    option.label = label;
    return option;
}

OptionSpec Transparency(int defaultValue) {
    return Number(OptionEditor::Slider, "Transparency", 0, 100, defaultValue, "Opacity of color bands");
}

OptionSpec APLocations(const char* defaultValue) {
    return ListOf("APLocations", "Icon|Icon + Name|Icon + AP#|Icon + SSID|Don't Mark", defaultValue,
                  "Mark Estimated AP Locations?");
}

OptionSpec HighlightOverlaps(const char* help) {
    return ListOf("HighlightOverlaps", "None|2 APs or more|3 APs or more|4 APs or more|5 APs or more", "None", help);
}

constexpr const char* ChannelHelp = "Only channels selected are included in graph";

OptionSpec ChannelChecklist(const char* key, const char* label, const char* group) {
    const QString choices = ChannelListText(ChannelsOfGroup(group)).replace(',', '|');
    return Labelled(label, Choice(OptionEditor::Checklist, key, choices, "", ChannelHelp));
}

QString RateChoices() {
    QStringList rates;
    for (const int rateMbps : DataRateTable)
        rates << QString::number(rateMbps);
    return rates.join('|');
}

std::vector<ItemTypeSpec> BuildCatalogue() {
    using enum OptionEditor;
    const OptionSpec plainTitle = Plain(String, "Title");
    const OptionSpec title = Plain(String, "Title", "Appears at the top of the page in reports");
    const OptionSpec caption = Plain(String, "Caption", "Appears below the graph in reports");
    const OptionSpec description =
        Plain(Description, "Description", "One or more paragraphs describing this report item");
    const OptionSpec descriptionPos = Hidden("DescriptionPos", "Bottom");
    const OptionSpec imageFile =
        Plain(ImageFile, "ImageFile", "File name of an image to place on the title page (JPEG, PNG, GIF, BMP)");
    const OptionSpec allAPs = Hidden("APFilter", "All");
    const OptionSpec valueToGraph =
        ListOf("ValueToGraph", "SNR|Signal|Noise|Receive Errors|Transmit Errors|Collisions|Multi Collisions|RTT", "SNR",
               "Value to graph");
    const OptionSpec minimumSnr =
        Labelled("Minimum SNR", SpinOf("MinSNR", 0, 99, 8, "Min Signal-to-Noise Ratio Graphed"));
    const OptionSpec regions = Labelled("Color Bands", SpinOf("Regions", 1, 99, 20, "Number of Color Bands"));
    const OptionSpec markers = Labelled("Show AP Markers", ListOf("ShowAPMarkers", "Yes|Yes, with labels|No", "No",
                                                                  "Show user entered AP marker locations?"));
    const OptionSpec dataPoints =
        ListOf("OverlayDataPoints", "All|Wi-Fi Data|Spectrum Data|None", "None", "Include data points on map?");
    const OptionSpec legendMin = Hidden("LegendMin", "0");
    const OptionSpec legendMax = Hidden("LegendMax", "0");
    const OptionSpec contourColors = Hidden("ContourColors", "0654A3,83A054,6D4704");
    const QString sortColumns =
        "SSID|AP#|Name|MAC|Ch|Data Rate|Security|Mode|Ave SNR|Max SNR|Min SNR|# Assoc Points|# Non-Assoc Points";

    return {
        {Kind::TitlePage,
         "title_page",
         "Title Page",
         {Plain(String, "ReportTitle"), Labelled("Subtitle/Author", Plain(String, "ReportSubtitle")),
          ListOf("IncludeDate", "Survey Date|Survey Date + Time|Current Date|Current Date + Time|None", "None",
                 "Date of the survey"),
          imageFile, Number(Slider, "ImageWidth", 1, 100, 67, "Image width as a percentage of the page width"),
          Choice(ImageList, "Layout",
                 "Upper left image|Top center image|Upper right image|Left center image|Center image|"
                 "Right center image|Lower left image|Bottom center image|Lower right image",
                 "Top center image", "Page layout of the image and text")}},
        {Kind::Overview,
         "overview",
         "Survey Overview",
         {plainTitle, description,
          ChecklistOf("OverviewItemsToInclude", "Description|Location|Information|Notes",
                      "Description,Location,Information,Notes", "Select the type of information you want to see"),
          allAPs}},
        {Kind::APList,
         "ap_list",
         "AP List",
         {plainTitle, description,
          Labelled("Sort by",
                   ListOf("PrimarySort", sortColumns, "SSID", "Select the column to use as the main sort key")),
          Labelled("Secondary Sort",
                   ListOf("SecondarySort", sortColumns, "AP#", "Select the column to use as the secondary sort key")),
          allAPs}},
        {Kind::Heatmap,
         "heatmap",
         "Heatmap",
         {title, caption, description, descriptionPos, valueToGraph,
          Labelled("Minimum Signal",
                   SpinOf("MinSNR", -100, 99, 0, "Min Signal-to-Noise Ratio or Signal Strength Graphed")),
          regions, APLocations("Icon"), markers, dataPoints, Transparency(67), Hidden("LegendThresholds", "20,40"),
          legendMin, legendMax, contourColors}},
        {Kind::InterferenceHeatmap,
         "heatmap_noise",
         "Interference Heatmap",
         {title, caption, description, regions, dataPoints, Transparency(67), Hidden("LegendThresholds", "-90,-80"),
          legendMin, legendMax, contourColors}},
        {Kind::DifferenceHeatmap,
         "heatmap_diff",
         "Difference Heatmap",
         {title, caption, description, descriptionPos,
          Plain(SurveyFile, "SecondarySurveyFile",
                "External survey file or leave blank to compare with the current survey file"),
          Labelled("Secondary AP Filter",
                   Plain(SecondaryAPFilter, "SecondaryAPFilter",
                         "The current heatmap is compared to the heatmap formed using this set of APs")),
          valueToGraph, regions, APLocations("Icon"), markers, dataPoints, Transparency(67),
          Hidden("LegendThresholds", "-10,10"), legendMin, legendMax, Hidden("ContourColors", "800000,FFFFFF,033754")}},
        {Kind::APCoverage,
         "ap_coverage",
         "AP Coverage",
         {title, caption, description,
          ListOf("WhatToMap", "Strongest APs|Complete AP Areas", "Strongest APs", "The type of AP coverage map"),
          Labelled("Label APs",
                   ListOf("LabelAPs", "Name|AP#|SSID|None", "Name", "What to show for each access point area's label")),
          minimumSnr,
          HighlightOverlaps("Color areas where AP coverages overlap; Select minimum number of overlapping APs"),
          APLocations("Icon"), markers, dataPoints, Transparency(67)}},
        {Kind::ChannelMap,
         "ch_map",
         "Channel Map",
         {title, caption, description,
          ListOf("ColorsBasedOn", "APs|Channels", "Channels",
                 "Each AP has its own color; Or group channels under same color"),
          Labelled("Label Channels", ListOf("LabelAPs", "Yes|No", "Yes", "Label each area with its channel number?")),
          minimumSnr, HighlightOverlaps("Color areas where channels overlap; Select minimum number of overlapping APs"),
          APLocations("Don't Mark"), markers, dataPoints, Transparency(67),
          ChecklistOf("ChannelGroups",
                      "All Channels|All 2.4GHz|All 5GHz|All US/CA 2.4GHz|All US/CA 5GHz|All EU 2.4GHz|All EU 5GHz|None",
                      "All Channels", ChannelHelp),
          ChannelChecklist("Ch24GHz", "2.4GHz Channels", "All 2.4GHz"),
          ChannelChecklist("Ch5GHz", "5GHz Channels", "All 5GHz")}},
        {Kind::DataRateMap,
         "data_rate_map",
         "Data Rate Map",
         {title, caption, description,
          ListOf("ColorsBasedOn", "APs|Data Rates", "Data Rates",
                 "Each AP has its own color; Or group data rates under same color"),
          ListOf("MaxRatesOnly",
                 "Yes (Non-associated APs)|No (Associated APs Actual Rate)|Both (Actual & Max Rates Intermixed)",
                 "Both (Actual & Max Rates Intermixed)",
                 "Show max data rates for non-associated APs or actual data rates for associated APs or both"),
          Labelled("Label Data Rates",
                   ListOf("LabelAPs", "Yes|No", "Yes", "Label each area with its maximum data rate number?")),
          minimumSnr,
          HighlightOverlaps("Color areas where data rates overlap; Select minimum number of overlapping APs"),
          APLocations("Don't Mark"), markers, dataPoints, Transparency(67),
          Labelled(
              "Include Rates >=",
              ListOf("RateMin", RateChoices(), "1",
                     "Graph data rates greater than or equal to this (11b: 1,2,6,11; 11ag: 6,9,12,18,24,36,48,54)")),
          Labelled(
              "Include Rates <=",
              ListOf("RateMax", RateChoices(), "6933",
                     "Graph data rates less than or equal to this (11b: 1,2,6,11; 11ag: 6,9,12,18,24,36,48,54)"))}},
        {Kind::SurveyMap,
         "survey_map",
         "Survey Map",
         {title, caption, description,
          ListOf("ShowConfidenceArea", "Yes|No", "Yes", "Show area where data was collected"), APLocations("Icon"),
          markers, dataPoints, Transparency(33)}},
        {Kind::ValueChart,
         "value_chart",
         "Value Chart",
         {title, caption, description,
          Labelled("Columns", SpinOf("NumCols", 1, 50, 10, "The number of columns across")),
          SpinOf("FontSize", 4, 16, 9, "Preferred font size"),
          Labelled("Font Size (min)", SpinOf("MinFontSize", 4, 16, 6, "Minimum font size")),
          Number(Slider, "BackgroundTransparency", 0, 100, 75, "Opacity of text background and grid lines"),
          ChecklistOf(
              "ValuesShown",
              "Datapoint Count|Ave Signal|Ave SNR|Ave Noise|AP#'s|Each AP's Signal|Channels|Data Rates|Security|"
              "Spectrum Max (2.4GHz)|Spectrum Ave (2.4GHz)|Spectrum Max (5GHz)|Spectrum Ave (5GHz)|"
              "Standard Deviations",
              "Datapoint Count,AP#'s", "Select the values you want displayed in the chart")}},
        {Kind::Image,
         "image",
         "Image",
         {title, Plain(String, "Caption", "Appears below the image in reports"), description, imageFile,
          ListOf("Maximize", "Yes|No", "No", "Stretch the image to fill the full space")}},
    };
}

bool IsCapital(QChar character) {
    return character >= 'A' && character <= 'Z';
}

} // namespace

QString OptionSpec::Caption() const {
    if (!label.isEmpty())
        return label;
    // A word starts at a capital that a small letter follows, so that "AP" in "APLocations" stays together.
    QString caption;
    for (int i = 0; i < key.size(); ++i) {
        if (i > 0 && IsCapital(key[i]) && i + 1 < key.size() && !IsCapital(key[i + 1]))
            caption += ' ';
        caption += key[i];
    }
    return caption;
}

const OptionSpec* ItemTypeSpec::Option(const QString& key) const {
    const auto found = std::ranges::find(options, key, &OptionSpec::key);
    return found == options.end() ? nullptr : &*found;
}

const std::vector<ItemTypeSpec>& ItemCatalogue() {
    static const std::vector<ItemTypeSpec> catalogue = BuildCatalogue();
    return catalogue;
}

const ItemTypeSpec& FindItemType(const QString& type) {
    static const ItemTypeSpec unknown;
    const auto found = std::ranges::find(ItemCatalogue(), type, &ItemTypeSpec::type);
    return found == ItemCatalogue().end() ? unknown : *found;
}

QString GetDefault(const QString& type, const QString& key) {
    const OptionSpec* option = FindItemType(type).Option(key);
    return option ? option->defaultValue : QString();
}

bool IsFigure(ReportItemKind kind) {
    return kind != Kind::APList && kind != Kind::Overview && kind != Kind::TitlePage;
}

bool IsMapPage(ReportItemKind kind) {
    return IsFigure(kind) && kind != Kind::Image && kind != Kind::Unknown;
}

QString ChangeName(QString caption) {
    return caption.remove(' ');
}
