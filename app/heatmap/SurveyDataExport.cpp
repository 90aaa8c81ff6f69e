#include "app/heatmap/SurveyDataExport.h"

#include "app/document/APFilter.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/APLocation.h"
#include "app/heatmap/Heatmap.h"
#include "app/shell/base/Files.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {

QString TextField(QString text) {
    // Anyone can name a network, and a spreadsheet would run a name that starts like a formula.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        text.prepend('\'');
    return '"' + text.replace('"', "\"\"") + '"';
}

/// ISO 8601 in UTC, the same wherever the file is read; empty when the time is not known.
QString UtcTimeField(qint64 timeMs) {
    if (timeMs == kUnknownTime)
        return {};
    return QDateTime::fromMSecsSinceEpoch(timeMs, Qt::UTC).toString(Qt::ISODate);
}

} // namespace

QByteArray FormatSurveyDataCsv(const SurveyData& survey, const MapSettings& settings, const QString& apFilter) {
    const std::optional<HeatmapGrid> grid =
        BuildHeatmapGrid(survey, settings, {.apFilter = apFilter, .movedAPs = survey.movedMarkers});
    if (!grid)
        return {};

    const GridLayout& layout = grid->layout;
    // The point's number and time come last, so that the columns before them keep their places.
    QString csv =
        QStringLiteral("type,x_%1,y_%1,level_dbm,ap,name,ssid,mac,channel,noise_dbm,source,point,time_utc\r\n")
            .arg(layout.unit == Unit::Feet ? "ft" : "m");
    for (int node = 0; node < layout.CellCount(); ++node) {
        if (grid->mask[layout.Flipped(node)]) {
            csv += QString::asprintf("cell,%d,%d,%.1f,,,,,,,,,\r\n", layout.CellX(node % layout.cols),
                                     layout.CellY(node / layout.cols), grid->cellValues[node] + float(grid->offset));
        }
    }
    const auto apFields = [&](int apIndex) {
        const _APDetails& ap = survey.accessPoints[apIndex];
        return QString::number(apIndex + 1) + ',' + TextField(ap.name) + ',' + TextField(ap.ssid) + ',' +
               TextField(ap.mac) + ',' + QString::number(ap.channel);
    };

    std::vector<_APLocation> locations;
    CalcAPLocations(survey, settings, false, apFilter, locations);
    for (const _APLocation& location : locations) {
        csv += QString::asprintf("ap,%.2f,%.2f,,", location.x / layout.MmPerUnit(), location.y / layout.MmPerUnit());
        csv += apFields(location.apIndex) + ",,,,\r\n";
    }

    // What was measured, so that another program can interpolate it afresh; a derived reading was filled in from the
    // neighbouring points, and an unknown noise stays empty. Every point is listed, also one where no chosen access
    // point was heard, so that the export shows where the survey walked.
    const APFilter selected = ParseAPFilter(apFilter, int(survey.accessPoints.size()));
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsPlacedPoint())
            continue;
        const QString position =
            QString::asprintf("reading,%.2f,%.2f,", entry.x / layout.MmPerUnit(), entry.y / layout.MmPerUnit());
        const QString point = ',' + QString::number(entry.index + 1) + ',' + UtcTimeField(entry.timeMs) + "\r\n";
        bool heard = false;
        for (const _APStats& reading : entry.readings) {
            if (!entry.HasWiFi() || !survey.IsAPIndex(reading.apIndex) || !selected.HasAP(reading.apIndex))
                continue;
            heard = true;
            csv += position + QString::number(reading.signalDbm) + ',' + apFields(reading.apIndex) + ',' +
                   (reading.noiseDbm == kNoNoiseDbm ? QString() : QString::number(reading.noiseDbm)) + ',' +
                   (reading.derived ? "derived" : "measured") + point;
        }
        if (!heard)
            csv += position + ",,,,,,," + point;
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
