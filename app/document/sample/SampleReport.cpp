#include "app/document/sample/SampleReport.h"

#include "app/document/CZubDoc.h"
#include "app/document/Spectrum.h"

namespace {

using Options = std::vector<std::pair<const char*, QString>>;

const std::pair<const char*, QString> kAllAPs = {"APFilter", "All"};
const QString kPlanPicture = "floor-plan.png";

void AddItem(SurveyData& survey, const char* type, const QString& name, const Options& options) {
    QDomElement root = survey.report.Root();
    const QDomElement item = root.appendChild(root.ownerDocument().createElement("Item")).toElement();
    CXMarkup::SetKeyValue(item, "Type", type);
    CXMarkup::SetKeyValue(item, "Name", name);
    for (const auto& [key, value] : options)
        CXMarkup::SetKeyValue(item, key, value);
}

/// A page whose title is its name.
void AddPage(SurveyData& survey, const char* type, const QString& title, Options options) {
    options.insert(options.begin(), {"Title", title});
    AddItem(survey, type, title, options);
}

void AddTitlePage(SurveyData& survey, const QString& subtitle, Options options) {
    options.insert(
        options.begin(),
        {{"ReportTitle", "Wi-Fi Site Survey"}, {"ReportSubtitle", subtitle}, {"IncludeDate", "Survey Date"}});
    AddItem(survey, "title_page", "Title Page", options);
}

void AddPlanPicture(SurveyData& survey) {
    survey.reportImages[CZubDoc::GetImageName(kPlanPicture)] = survey.mapImage;
}

void AddSurveyedArea(SurveyData& survey) {
    AddPage(survey, "survey_map", "Surveyed Area",
            {kAllAPs,
             {"Caption", "The route walked, and the access points as mounted"},
             {"Description", "Each dot is a place where every network in range was measured. The maps that follow are "
                             "drawn only within the shaded area, where there is a measurement close by."},
             {"OverlayDataPoints", "All"},
             {"APLocations", "Don't Mark"},
             {"ShowAPMarkers", "Yes, with labels"},
             {"Transparency", "15"}});
}

void AddSignalStrength(SurveyData& survey) {
    AddPage(survey, "heatmap", "Signal Strength",
            {kAllAPs,
             {"Caption", "Signal of the strongest access point, in dBm"},
             {"Description", "Voice and video calls need about -67 dBm or more. Web browsing and e-mail still work "
                             "down to about -75 dBm."},
             {"ValueToGraph", "Signal"},
             {"LegendMin", "-80"},
             {"LegendMax", "-30"},
             {"LegendThresholds", "-67,-50"},
             {"APLocations", "Don't Mark"},
             {"ShowAPMarkers", "Yes, with labels"}});
}

void AddCoveragePages(SurveyData& survey) {
    AddPage(
        survey, "heatmap", "Signal-to-Noise Ratio",
        {kAllAPs,
         {"Caption", "Margin of the strongest signal over the noise, in dB, and estimated AP locations"},
         {"Description", "A link is dependable from about 25 dB, and reaches its highest data rates from about 35 dB."},
         {"LegendMin", "15"},
         {"LegendMax", "65"},
         {"LegendThresholds", "25,45"}});
    AddPage(survey, "ap_coverage", "Strongest Access Point",
            {kAllAPs,
             {"Caption", "The access point that is heard best in each place"},
             {"Description", "A device usually joins the access point whose area it is in."},
             {"Transparency", "45"},
             {"APLocations", "Don't Mark"},
             {"ShowAPMarkers", "Yes"}});
}

void AddAPList(SurveyData& survey) {
    AddPage(survey, "ap_list", "Access Points",
            {{"Description", "Every access point that was heard. Rates are in Mbps, signal-to-noise ratios in dB."}});
}

} // namespace

void AddSampleReport(SurveyData& survey) {
    const QString aps24GHz = "0,1,2";
    const QString aps5GHz = "3,4,5,6,7";
    AddPlanPicture(survey);
    AddTitlePage(survey, "Sample Office (simulated)", {{"ImageFile", kPlanPicture}, {"ImageWidth", "92"}});
    AddPage(survey, "overview", "Survey Overview", {});
    AddSurveyedArea(survey);
    AddSignalStrength(survey);
    AddCoveragePages(survey);
    AddPage(survey, "ch_map", "Channels at 2.4 GHz",
            {{"APFilter", aps24GHz},
             {"Caption", "Where each channel has a signal-to-noise ratio of 35 dB or more"},
             {"Description", "The three access points use channels 1, 6 and 11, which do not disturb each other."},
             {"MinSNR", "35"},
             {"Transparency", "45"}});
    AddPage(survey, "heatmap_diff", "5 GHz Compared with 2.4 GHz",
            {{"APFilter", aps5GHz},
             {"SecondaryAPFilter", "AP#1,AP#2,AP#3"},
             {"Caption", "Signal at 5 GHz minus signal at 2.4 GHz, in dB"},
             {"Description", "Red rooms are served better at 5 GHz, blue ones at 2.4 GHz."},
             {"ValueToGraph", "Signal"},
             {"LegendMin", "-30"},
             {"LegendMax", "30"},
             {"APLocations", "Don't Mark"},
             {"ShowAPMarkers", "Yes"}});
    AddPage(survey, "value_chart", "Readings by Area",
            {{"APFilter", aps24GHz},
             {"Caption", "Data points, and average signal and noise at 2.4 GHz"},
             {"Description", "The noise rises towards the kitchen, where a microwave oven was running."},
             {"NumCols", "8"},
             {"FontSize", "10"},
             {"BackgroundTransparency", "40"},
             {"ValuesShown", "Datapoint Count,Ave Signal,Ave Noise"}});
    AddAPList(survey);
}

std::map<QString, SurveyData> MakeReportTemplates() {
    std::map<QString, SurveyData> templates;
    SurveyData& standard = templates["Standard Report.hqs"];
    AddTitlePage(standard, {}, {{"Layout", "Center image"}});
    AddPage(standard, "overview", "Survey Overview", {});
    AddSurveyedArea(standard);
    AddSignalStrength(standard);
    AddCoveragePages(standard);
    AddPage(standard, "ch_map", "Channels", {kAllAPs, {"Caption", "Where each channel is in use"}});
    AddPage(standard, "data_rate_map", "Data Rates", {kAllAPs, {"Caption", "The data rates on offer in each place"}});
    AddAPList(standard);

    SurveyData& brief = templates["Short Report.hqs"];
    AddPage(brief, "overview", "Survey Overview", {{"OverviewItemsToInclude", "Description,Location,Notes"}});
    AddSignalStrength(brief);
    AddAPList(brief);
    return templates;
}

void AddSimulatedSweeps(SurveyData& survey) {
    for (_DataEntry& entry : survey.entries) {
        if (entry.IsBreak())
            continue;
        const double metresFromOven = std::hypot(entry.x - 4000, entry.y - 3000) / 1000;
        const int levelDbm = static_cast<int>(std::max(-95.0, -60 - 1.5 * metresFromOven));
        entry.sweep24.assign(kSweep24Size, static_cast<std::uint8_t>(-2 * levelDbm));
        entry.content |= ContentSpectrum;
    }
}

void AddOneItemOfEachKind(SurveyData& survey) {
    survey.report = {};
    AddSimulatedSweeps(survey);
    AddPlanPicture(survey);
    AddTitlePage(survey, survey.props.surveyName, {{"ImageFile", kPlanPicture}});
    for (const char* type :
         {"overview", "ap_list", "heatmap", "ap_coverage", "ch_map", "data_rate_map", "survey_map", "value_chart"})
        AddPage(survey, type, type, {kAllAPs});
    AddPage(survey, "heatmap_noise", "heatmap_noise", {{"APFilter", "-1,-6,-11"}});
    AddPage(survey, "heatmap_diff", "heatmap_diff", {kAllAPs, {"SecondaryAPFilter", "AP#1,AP#2,AP#3"}});
    AddPage(survey, "image", "image", {{"ImageFile", kPlanPicture}});
}
