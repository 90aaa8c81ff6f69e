#include "app/reports/model/OverviewTables.h"

#include "app/document/APFilter.h"
#include "app/document/CZubDoc.h"
#include "app/heatmap/GridLayout.h"
#include "app/reports/model/ReportItem.h"
#include "app/shell/base/Text.h"

namespace {

constexpr int MmPerDecimetre = 100;

using Tally = std::map<int, int>;

struct OverviewStats {
    void AddReading(int rateMbps, int channel, Security security) {
        ++readings;
        ++rates[rateMbps];
        ++channels[channel];
        ++securities[static_cast<int>(security)];
    }

    int totalPoints = 0;
    int wifiPoints = 0;
    int spectrumPoints = 0;
    int readings = 0;
    int associatedReadings = 0;
    Tally rates;
    Tally channels;
    Tally securities;
    Tally adapters;
};

OverviewStats CountReadings(const CZubDoc& survey, const APFilter& filter) {
    OverviewStats stats;
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsPlacedPoint())
            continue;
        ++stats.totalPoints;
        stats.spectrumPoints += entry.HasSpectrum();
        const int readingsBefore = stats.readings;
        for (const _APStats& reading : entry.readings) {
            if (!entry.HasWiFi() || reading.derived || !filter.HasAP(reading.apIndex))
                continue;
            const _APDetails& ap = survey.accessPoints[reading.apIndex];
            const bool associated = reading.apIndex == entry.associatedAP;
            stats.associatedReadings += associated;
            stats.AddReading(associated ? entry.link.dataRateMbps : ap.maxRateMbps, ap.channel, ap.security);
        }
        if (stats.readings > readingsBefore) {
            ++stats.wifiPoints;
            ++stats.adapters[entry.adapterName];
        }
    }
    return stats;
}

qint64 SquaredDecimetres(int fromMm, int toMm) {
    const qint64 decimetres = (qint64{toMm} - fromMm) / MmPerDecimetre;
    return decimetres * decimetres;
}

qint64 SquaredDistance(const _DataEntry& a, const _DataEntry& b) {
    return SquaredDecimetres(a.x, b.x) + SquaredDecimetres(a.y, b.y);
}

bool AtSamePlace(const _DataEntry& a, const _DataEntry& b) {
    return a.x == b.x && a.y == b.y;
}

/// Decimetres to the nearest point elsewhere that holds data of the same kind; 0 if there is none.
double NearestNeighbourDistance(const _DataEntry& point, const std::vector<const _DataEntry*>& sortedByX) {
    constexpr qint64 none = std::numeric_limits<qint64>::max();
    qint64 nearest = none;
    const auto sweep = [&](auto other, auto end) {
        for (; other != end && SquaredDecimetres(point.x, (*other)->x) < nearest; ++other) {
            if (((*other)->content & point.content) && !AtSamePlace(point, **other))
                nearest = std::min(nearest, SquaredDistance(point, **other));
        }
    };
    const auto start = std::ranges::lower_bound(sortedByX, point.x, {}, &_DataEntry::x);
    sweep(start, sortedByX.end());
    sweep(std::make_reverse_iterator(start), sortedByX.rend());
    return nearest == none ? 0 : std::sqrt(static_cast<double>(nearest));
}

/// In decimetres.
struct Distances {
    double trail = 0;
    double toIsolatedPoints = 0; ///< From each point recorded on its own to its nearest neighbour.
};

Distances MeasureDistances(const CZubDoc& survey) {
    std::vector<const _DataEntry*> sortedByX;
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsPlacedPoint())
            sortedByX.push_back(&entry);
    }
    std::ranges::sort(sortedByX, {}, &_DataEntry::x);

    Distances distances;
    const _DataEntry* previous = nullptr;
    bool walked = false;
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsBreak()) {
            if (previous && !walked)
                distances.toIsolatedPoints += NearestNeighbourDistance(*previous, sortedByX);
            previous = nullptr;
            walked = false;
        } else if (entry.placed) {
            if (previous && !AtSamePlace(*previous, entry)) {
                distances.trail += std::sqrt(static_cast<double>(SquaredDistance(*previous, entry)));
                walked = true;
            }
            previous = &entry;
        }
    }
    return distances;
}

struct Coverage {
    double fraction = 0;
    QPointF centreMm;
};

Coverage MeasureCoverage(const CZubDoc& survey, const MapSettings& settings, const MapRect& extent) {
    const Coverage nothing{0, QPointF(extent.left, extent.bottom)};
    const std::optional<GridLayout> grid = InitGrid(survey, settings, GridArea::DataPointsAndFloorPlan);
    if (!grid)
        return nothing;
    const CellMask mask = BuildCoverageMask(survey, *grid, ContentWiFi | ContentSpectrum, settings.radius);
    int covered = 0;
    QPointF sum;
    for (int cell = 0; cell < grid->CellCount(); ++cell) {
        if (mask[cell]) {
            ++covered;
            sum += QPointF(cell % grid->cols, cell / grid->cols);
        }
    }
    if (covered == 0)
        return nothing;
    return {static_cast<double>(covered) / grid->CellCount(),
            {extent.left + extent.Width() * sum.x() / covered / grid->cols,
             extent.top - extent.Height() * sum.y() / covered / grid->rows}};
}

QString Fixed(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString FormatPercentages(const Tally& tally, int total, const std::function<QString(int)>& nameOf) {
    QStringList entries;
    for (const auto& [key, count] : tally)
        entries << nameOf(key) + " (" + Fixed(100.0 * count / total, 1) + "%)";
    return entries.join(", ");
}

OverviewTable InformationTable(const CZubDoc& survey, const QString& apFilter) {
    const OverviewStats stats =
        CountReadings(survey, ParseAPFilter(apFilter, static_cast<int>(survey.accessPoints.size())));
    const Distances distances = MeasureDistances(survey);
    const double allDecimetres = distances.trail + distances.toIsolatedPoints;
    const MapSettings settings = MapSettings::For(survey);
    const MapRect extent = CalcSurveyExtent(survey);
    const Coverage coverage = MeasureCoverage(survey, settings, extent);
    QSet<QString> ssids;
    for (const _APDetails& ap : survey.accessPoints)
        ssids << ap.ssid;

    const QString unit = settings.unit == Unit::Feet ? "ft" : "m";
    const auto inUnits = [&](double mm) {
        return ConvertUnits(static_cast<float>(mm), Unit::Millimetres, settings.unit);
    };
    const auto length = [&](double decimetres, int decimals) {
        return Fixed(inUnits(decimetres * MmPerDecimetre), decimals) + ' ' + unit;
    };
    const auto number = [](int value) { return QString::number(value); };
    QString centre;
    if (survey.gps.IsSet()) {
        const GeoPoint point = survey.gps.GeoFromMap(coverage.centreMm.x(), coverage.centreMm.y());
        centre = Fixed(point.latitude, 6) + ", " + Fixed(point.longitude, 6);
    }

    return {"Survey Information",
            {{"Number of Wi-Fi Data Points", number(stats.wifiPoints)},
             {"Number of Data Points (Associated)", number(stats.associatedReadings)},
             {"Number of Spectrum Data Points", number(stats.spectrumPoints)},
             {"Wireless Adapters Used (% of Wi-Fi Data Points)",
              FormatPercentages(stats.adapters, stats.wifiPoints,
                                [&](int adapter) { return survey.adapterNames.value(adapter, "<Unknown>"); })},
             {"Number of AP Readings Taken", number(stats.readings)},
             {"Ave Number of APs Seen at each Point",
              stats.wifiPoints > 0 ? Fixed(static_cast<double>(stats.readings) / stats.wifiPoints, 1) : "0"},
             {"Channels Seen (% of AP Readings)", FormatPercentages(stats.channels, stats.readings, number)},
             {"Data Rates Seen (% of AP Readings)", FormatPercentages(stats.rates, stats.readings,
                                                                      [&](int rate) {
                                                                          return rate == kUnknownRateMbps
                                                                                     ? QString("Unknown")
                                                                                     : number(rate) + "Mbps";
                                                                      })},
             {"Security Modes Seen (% of AP Readings)",
              FormatPercentages(stats.securities, stats.readings,
                                [](int code) { return CZubDoc::FormatSecurity(static_cast<Security>(code)); })},
             {"Confidence Radius", number(settings.radius) + ' ' + unit},
             {"Number of SSIDs Discovered", number(ssids.size())},
             {"Number of APs Discovered", QString::number(survey.accessPoints.size())},
             {"Total Number of Points (Ignores AP Filter)", number(stats.totalPoints)},
             {"Survey Trail Length", length(distances.trail, 0)},
             {"Distance Between All Data Points", length(allDecimetres, 0)},
             {"Ave Distance Between Data Points", length(allDecimetres / std::max(stats.totalPoints, 1), 2)},
             {"Total Survey Area",
              Fixed(inUnits(extent.Height()) * inUnits(extent.Width()) * coverage.fraction, 0) + " sq " + unit},
             {"Lat/Long of Survey Area Center", centre},
             {"Percentage of Survey Map Covered", Fixed(coverage.fraction * 100, 1) + '%'}}};
}

} // namespace

OverviewTables GetOverviewTables(const CZubDoc& survey, const QString& apFilter) {
    const _SurveyProps& props = survey.props;
    OverviewTables tables{{"Survey Description",
                           {{"Survey Name", props.surveyName},
                            {"Surveyor", props.surveyor},
                            {"Date of Survey", FormatLocaleDateTime(props.date, props.time, true)}}},
                          {"Survey Location",
                           {{"Company", props.company},
                            {"Address", props.address},
                            {"Building", props.building},
                            {"Floor", props.floor},
                            {"Area Description", props.area},
                            {"Company Contact", props.contact}}},
                          InformationTable(survey, apFilter)};
    for (OverviewTable* table : {&tables.description, &tables.location, &tables.information}) {
        for (OverviewTable::Row& row : table->rows)
            row.value.replace('\t', ' ');
    }
    return tables;
}

OverviewContent GetOverviewContent(const CZubDoc& survey, const ReportItem& item) {
    const QStringList included = item.Value("OverviewItemsToInclude").split(',');
    const OverviewTables tables = GetOverviewTables(survey, item.APFilterText());
    OverviewContent content;
    for (const auto& [name, table] :
         {std::pair("Description", &tables.description), std::pair("Location", &tables.location),
          std::pair("Information", &tables.information)}) {
        if (included.contains(name))
            content.tables.push_back(*table);
    }
    content.includesNotes = included.contains("Notes");
    if (content.includesNotes)
        content.notes = survey.props.notes;
    return content;
}
