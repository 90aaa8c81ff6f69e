#include "app/document/ReportProperties.h"

namespace {

constexpr ReportProperty kProperties[] = {
    {"ConfidenceRadius", true, "spin", "1|100", "dm", "50",
     "Assume the graph data within this distance of each data point is reliable. (Units: ft or meters)"},
    {"PageHeader", true, "string", "", "", "@TITLE",
     "Text that appears at the top of each page (Special values: @PAGE, @PAGES, @DATE, @TIME, @TITLE)"},
    {"PageFooter", true, "string", "", "", "@PAGE of @PAGES",
     "Text that appears at the bottom of each page (Special values: @PAGE, @PAGES, @DATE, @TIME, @TITLE)"},
    {"PageOrientation", false, "list", "Portrait|Landscape", "", "Portrait", "Default page orientation"},
    {"PaperSize", false, "list", "A4|A3|US Letter|US Legal|US Ledger", "", "US Letter", "Size of each page"},
    {"TopMargin", true, "float", "", "mm10", "130", "Height of the top margin of PDF pages in mm or inches"},
    {"BottomMargin", true, "float", "", "mm10", "130", "Height of the bottom margin of PDF pages in mm or inches"},
    {"LeftMargin", true, "float", "", "mm10", "130", "Width of the left margin of PDF pages in mm or inches"},
    {"RightMargin", true, "float", "", "mm10", "130", "Width of the right margin of PDF pages in mm or inches"},
    {"IncludeFigureNumbers", true, "bool", "", "", "Yes", "Should figure numbers be included below each graph?"},
    {"StartingPageNumber", true, "spin", "0|1000", "", "1", "Page number to use on the report's first page"},
    {"LevelOfDetail", true, "list", "Low|Medium|High", "", "Medium", "Higher detail means slower performance"},
    {"ImageResolution", false, "list", "Low|Medium|High|Maximum", "", "Medium", "Size of the report images"},
    {"NumberOfColors", false, "list", "256|16 Million", "", "16 Million",
     "Color depth of graph images: 256 results in much smaller reports"},
};

} // namespace

std::span<const ReportProperty> RptProperties() {
    return kProperties;
}

QString GetDefault(const QString& key) {
    for (const ReportProperty& property : kProperties)
        if (key == property.key)
            return property.fallback;
    return {};
}
