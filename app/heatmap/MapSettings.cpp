#include "app/heatmap/MapSettings.h"

#include "app/document/SurveyData.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/XString.h"

#include <algorithm>

namespace {

struct DetailRow {
    const char* name;
    int cells;
    std::int64_t latticeNodes;
    int imageSize;
};

constexpr std::array<DetailRow, 3> kDetails = {
    {{"Low", 2500, 1 << 21, 750}, {"Medium", 5000, 2 << 21, 1250}, {"High", 8000, 3 << 21, 2000}}};

constexpr int kDetailLevelForFixedSize = 99;
constexpr int kFixedChartSize = 1000;
constexpr int kLargestRadiusDm = 1000000;

} // namespace

MapSettings MapSettings::For(const SurveyData& survey) {
    MapSettings settings;
    settings.unit = CConfig::GetUnits();
    settings.fixedChartSize = CConfig::GetDetailLevel() == kDetailLevelForFixedSize;

    const QString detail = survey.GetReportProperty("LevelOfDetail");
    for (std::size_t row = 0; row < kDetails.size(); ++row) {
        if (detail == kDetails[row].name)
            settings.detail = LevelOfDetail(row);
    }

    // A small radius must not round to 0, which would mean "everywhere".
    const int radiusDm = std::min(XString::ToInt(survey.GetReportProperty("ConfidenceRadius")), kLargestRadiusDm);
    settings.radius = radiusDm > 0 ? std::max(ConvertUnits(radiusDm * 100, Unit::Millimetres, settings.unit), 1) : 0;
    return settings;
}

int MapSettings::GetCellBudget() const {
    return kDetails[int(detail)].cells;
}

std::int64_t MapSettings::GetLatticeBudget() const {
    return kDetails[int(detail)].latticeNodes;
}

int MapSettings::GetChartImageSize() const {
    return fixedChartSize ? kFixedChartSize : kDetails[int(detail)].imageSize;
}

LegendStyle ConfiguredLegendStyle(const QString& contourColors) {
    const bool blended = CConfig::GetLegendUseBlendedColors();
    QString colors = contourColors;
    if (colors.isEmpty())
        colors = blended ? CConfig::GetLegendColorsBlended() : CConfig::GetLegendColors();
    return {ParseLegendColors(colors), blended, CConfig::GetLegendDarkToLight()};
}

LegendStyle SurveyLegendStyle(const SurveyData& survey) {
    return ConfiguredLegendStyle(survey.GetReportProperty("ContourColors"));
}
