#include "app/heatmap/SurveyDataExport.h"

#include "app/document/SurveyData.h"
#include "app/heatmap/APLocation.h"
#include "app/heatmap/Heatmap.h"
#include "app/shell/base/Files.h"

#include <QCoreApplication>

namespace {

QString TextField(QString text) {
    // Anyone can name a network, and a spreadsheet would run a name that starts like a formula.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend('\'');
    return '"' + text.replace('"', "\"\"") + '"';
}

} // namespace

QByteArray FormatSurveyDataCsv(const SurveyData& survey, const MapSettings& settings, const QString& apFilter) {
    const std::optional<HeatmapGrid> grid =
        BuildHeatmapGrid(survey, settings, {.apFilter = apFilter, .movedAPs = survey.movedMarkers});
    if (!grid)
        return {};

    const GridLayout& layout = grid->layout;
    QString csv =
        QStringLiteral("type,x_%1,y_%1,level_dbm,ap,name,ssid,mac\r\n").arg(layout.unit == Unit::Feet ? "ft" : "m");
    for (int node = 0; node < layout.CellCount(); ++node) {
        if (grid->mask[layout.Flipped(node)]) {
            csv += QString::asprintf("cell,%d,%d,%.1f,,,,\r\n", layout.CellX(node % layout.cols),
                                     layout.CellY(node / layout.cols), grid->cellValues[node] + float(grid->offset));
        }
    }

    std::vector<_APLocation> locations;
    CalcAPLocations(survey, settings, false, apFilter, locations);
    for (const _APLocation& location : locations) {
        const _APDetails& ap = survey.accessPoints[location.apIndex];
        csv += QString::asprintf("ap,%.2f,%.2f,,%d,", location.x / layout.MmPerUnit(), location.y / layout.MmPerUnit(),
                                 location.apIndex + 1);
        csv += TextField(ap.name) + ',' + TextField(ap.ssid) + ',' + TextField(ap.mac) + "\r\n";
    }
    return csv.toUtf8();
}

Status ExportSurveyData(const SurveyData& survey, const QString& path) {
    const QByteArray csv = FormatSurveyDataCsv(survey, MapSettings::For(survey), survey.apPane.apsChecked);
    if (csv.isEmpty()) {
        return Status::Failure(QCoreApplication::translate(
            "SurveyDataExport",
            "There is nothing to export. Collect data points and check at least one access point."));
    }
    return WriteFileAtomically(path, csv);
}
