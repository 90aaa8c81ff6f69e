#include "app/reports/kml/KmlDataPoints.h"

#include "app/document/CZubDoc.h"
#include "app/document/CaptureTime.h"
#include "app/document/MacVendor.h"
#include "app/document/Spectrum.h"

#include <cmath>
#include <numeric>

namespace {

const QString kSelectedRow = " bgcolor=\"#e0e0e0\"";

struct Balloon {
    QString name;
    QString description;
    bool included = false;
};

QString DegreesText(double degrees, char positive, char negative) {
    // Rounding once, to thousandths of a second, keeps 59.9996 seconds from showing as 60.000.
    const qint64 thousandths = std::llround(std::abs(degrees) * 3600000);
    return QString::asprintf("%d&deg; %d' %.3f\" %c", int(thousandths / 3600000), int(thousandths / 60000 % 60),
                             double(thousandths % 60000) / 1000, degrees < 0 ? negative : positive);
}

/// The cells of a reading's row that depend on its access point alone.
QString AccessPointCells(const _APDetails& ap) {
    return QString("<td align=center>%1</td><td align=right>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td>"
                   "<td align=center>%7</td>")
        .arg(CZubDoc::FormatChannel(ap), QString::number(ap.maxRateMbps), KmlCleanText(ap.ssid).trimmed(),
             KmlCleanText(ap.name), KmlCleanText(LookupMACVendor(ap.mac)), CZubDoc::FormatSecurity(ap.security),
             CZubDoc::FormatProtocol(ap.protocol, ap.infrastructure));
}

QString WiFiHeading(const KmlWriter& kml, const _DataEntry& entry) {
    const GeoPoint place = kml.SurveyToLonLat(QPoint(entry.x, entry.y));
    QString html =
        QString("Lat/Long: %1 / %2 &nbsp; &nbsp; X,Y: %3<br>Collected: %4 &nbsp; &nbsp; Adapter: %5")
            .arg(DegreesText(place.latitude, 'N', 'S'), DegreesText(place.longitude, 'E', 'W'),
                 kml.PositionText(QPoint(entry.x, entry.y)),
                 KmlCleanText(FormatCaptureTime(entry.timeMs, QLocale::ShortFormat, TimeFields::DateAndTime)),
                 KmlCleanText(kml.Survey().adapterNames.value(entry.adapterName)));
    html += "<table border=1 cellpadding=1 cellspacing=0><tr>";
    for (const QString heading : {"<br>AP#", "Signal<br>(dBm)", "Noise<br>(dBm)", "SNR<br>(dB)", "<br>Ch",
                                  "Rate<br>(Mbps)", "<br>SSID", "<br>Name", "<br>MAC", "<br>Sec.", "<br>Mode"})
        html += "<td align=center><b>" + heading + "</b></td>";
    return html + "</tr>";
}

Balloon KmlFormatWiFiDataPoint(const KmlWriter& kml, const _DataEntry& entry, const APFilter& filter, int number,
                               const QStringList& cellsByAP) {
    std::vector<_APStats> readings = entry.readings;
    std::erase_if(readings, [&](const _APStats& reading) { return !kml.Survey().IsAPIndex(reading.apIndex); });
    std::ranges::stable_sort(readings, {}, &_APStats::apIndex);

    Balloon balloon{QString("#%1").arg(number), WiFiHeading(kml, entry)};
    int strongestDbm = -100;
    QStringList strongest;
    for (const _APStats& reading : readings) {
        const int ap = reading.apIndex;
        const bool selected = filter.HasAP(ap);
        balloon.included |= selected;
        if (selected && reading.signalDbm >= strongestDbm) {
            if (std::exchange(strongestDbm, reading.signalDbm) < reading.signalDbm)
                strongest.clear();
            const QString& name = kml.Survey().accessPoints[ap].name;
            strongest << (name.isEmpty() ? QString("AP#%1").arg(ap + 1) : KmlCleanText(name));
        }
        balloon.description +=
            "<tr" + (selected ? kSelectedRow : "") +
            QString::asprintf("><td align=right>%s%d</td><td align=right nowrap>%d</td><td align=right nowrap>%d</td>"
                              "<td align=right>%lld</td>",
                              ap == entry.associatedAP ? "*" : "", ap + 1, reading.signalDbm, reading.noiseDbm,
                              std::max(qint64(reading.signalDbm) - reading.noiseDbm, 0LL)) +
            cellsByAP[ap] + "</tr>";
    }
    balloon.description += "</table>";
    if (!strongest.isEmpty())
        balloon.name += QString(": %1dBm ").arg(strongestDbm) + strongest.join(", ");
    return balloon;
}

/// One sweep as a level per MHz.
struct Band {
    int firstMhz;
    /// A frequency is listed when it is this much above the band's average.
    float notableDb;
    std::vector<int> levels = {};

    int LastMhz() const { return firstMhz + int(levels.size()) - 1; }
    std::span<const int> Between(int lowMhz, int highMhz) const {
        return std::span(levels).subspan(lowMhz - firstMhz, highMhz - lowMhz + 1);
    }
};

int Maximum(std::span<const int> levels) {
    return std::ranges::max(levels);
}

float Average(std::span<const int> levels) {
    return float(std::accumulate(levels.begin(), levels.end(), 0)) / float(levels.size());
}

std::vector<Band> BandsOf(const _DataEntry& entry) {
    Band low{kSweep24StartMhz, 1};
    for (int bin = 0; bin + kSweep24BinsPerMhz <= std::ssize(entry.sweep24); bin += kSweep24BinsPerMhz)
        low.levels.push_back(SpectrumLevel24(entry.sweep24, bin));
    Band high{kSweep5StartMhz, 2};
    for (int bin = 0; bin < std::ssize(entry.sweep5); ++bin)
        high.levels.push_back(SpectrumLevel5(entry.sweep5, bin));
    std::vector bands = {low, high};
    std::erase_if(bands, [](const Band& band) { return band.levels.empty(); });
    return bands;
}

QString RangeCells(const Band& band, int lowMhz, int highMhz) {
    const std::span<const int> levels = band.Between(lowMhz, highMhz);
    return QString::asprintf("%.3f - %.3f</td><td nowrap>%ddBm</td><td nowrap>%.1fdBm</td></tr>", lowMhz / 1000.0,
                             highMhz / 1000.0, Maximum(levels), Average(levels));
}

QString NoisyFrequencyRows(const std::vector<Band>& bands) {
    QString rows;
    for (const Band& band : bands) {
        const float notable = Average(band.levels) + band.notableDb;
        for (int i = 0; i < std::ssize(band.levels); ++i) {
            if (float(band.levels[i]) >= notable) {
                rows += QString::asprintf("<tr><td>%.3fGHz&nbsp;</td><td nowrap>%ddBm</td></tr>",
                                          (band.firstMhz + i) / 1000.0, band.levels[i]);
            }
        }
    }
    return rows.isEmpty() ? "<tr><td colspan=2>None</td></tr>" : rows;
}

Balloon KmlFormatSpectrumDataPoint(const KmlWriter& kml, const _DataEntry& entry, const APFilter& filter, int number) {
    const QPoint position(entry.x, entry.y);
    Balloon balloon{QString("#%1").arg(number), "<table><tr><td colspan=3><table><tr><td>Lat, Lon:</td><td>" +
                                                    kml.LatLonText(position) + "</td></tr><tr><td>X, Y:</td><td>" +
                                                    kml.PositionText(position) + "</td></tr></table></td></tr><tr>"};
    QString& html = balloon.description;
    const std::vector<Band> bands = BandsOf(entry);
    if (!bands.empty()) {
        balloon.name += QString::asprintf(": Max %ddBm, Ave %.1fdBm",
                                          std::max(Maximum(bands.front().levels), Maximum(bands.back().levels)),
                                          std::max(Average(bands.front().levels), Average(bands.back().levels)));
        html += "<td><table border=1 cellpadding=0 cellspacing=0><tr><th>Ch.</th><th>Freq. Range<br>(GHz)</th>"
                "<th>Max Noise<br>Level</th><th>Ave Noise<br>Level</th></tr>";
        for (const Band& band : bands) {
            html += "<tr><td><b>All</b></td><td align=center>" + RangeCells(band, band.firstMhz, band.LastMhz());
            for (const SpectrumChannel& channel : SpectrumChannelTable) {
                if (channel.lowMhz < band.firstMhz || channel.highMhz > band.LastMhz())
                    continue;
                const bool selected = filter.channels.contains(channel.channel);
                balloon.included |= selected;
                html += QString("<tr%1><td><b>%2</b></td><td align=center nowrap>")
                            .arg(selected ? kSelectedRow : "")
                            .arg(channel.channel) +
                        RangeCells(band, channel.lowMhz, channel.highMhz);
            }
        }
        html += "</table></td><td> &nbsp; &nbsp; </td>";
    }
    html += "<td><table border=0 cellpadding=0 cellspacing=0><tr><th colspan=2>Frequencies with noise levels<br>"
            "more than average</th></tr>" +
            NoisyFrequencyRows(bands) + "</table></td></tr></table>";
    return balloon;
}

} // namespace

void KmlWriteDataPoints(KmlWriter& kml, const APFilter& filter, ScanContent content,
                        const std::optional<MapRect>& viewport) {
    QStringList cellsByAP;
    std::ranges::transform(kml.Survey().accessPoints, std::back_inserter(cellsByAP), AccessPointCells);

    const auto folder = kml.Enter("Folder", {{"name", "Data Points"}});
    const bool wifi = content == ContentWiFi;
    int number = 0;
    for (const _DataEntry& entry : kml.Survey().entries) {
        number += !entry.IsBreak();
        if (!entry.IsPlacedPoint() || !(entry.content & content) || !IsInViewport(viewport, {entry.x, entry.y}))
            continue;
        const Balloon balloon = wifi ? KmlFormatWiFiDataPoint(kml, entry, filter, number, cellsByAP)
                                     : KmlFormatSpectrumDataPoint(kml, entry, filter, number);
        const auto placemark = kml.Enter("Placemark", {{"name", balloon.name}, {"visibility", "0"}, {"Snippet", ""}});
        kml.AddCData("description", balloon.description);
        kml.Add({{"styleUrl", QString("#msDatapoint") + (wifi ? "" : "SA") + (balloon.included ? "" : "Excluded")}});
        kml.Add("Point",
                {{"altitudeMode", "relativeToGround"}, {"coordinates", kml.Coordinates(QPoint(entry.x, entry.y))}});
    }
}
