#include "app/document/DataEntryStats.h"

#include "app/document/Spectrum.h"

#include <QObject>

#include <algorithm>
#include <array>

namespace {

constexpr int SpectrumFloorDbm = -100;

constexpr std::array<QRgb, 12> TrailColors = {0xa0a0a0, 0xb3e3fc, 0x04476d, 0x3b6d66, 0x72935f, 0xa9b958,
                                              0xe0e050, 0xe09636, 0xe04c1c, 0xe00000, 0x900000, 0x400000};
constexpr int HighestClass = TrailColors.size() - 1;

} // namespace

DataEntryStats CalcDataEntryStats(const _DataEntry& entry, const APFilter& selected) {
    DataEntryStats stats;
    qint64 sum = 0;
    const auto take = [&](int levelDbm) {
        ++stats.seen;
        sum += levelDbm;
        stats.maximumDbm = std::max(stats.maximumDbm, levelDbm);
        stats.minimumDbm = std::min(stats.minimumDbm, levelDbm);
    };

    if (entry.content == ContentSpectrum) {
        stats.count = DataEntryStats::SpectrumOnly;
        for (int bin = 0; bin + kSweep24BinsPerMhz <= std::ssize(entry.sweep24); bin += kSweep24BinsPerMhz)
            take(SpectrumLevel24(entry.sweep24, bin));
        for (int bin = 0; bin < std::ssize(entry.sweep5); ++bin)
            take(SpectrumLevel5(entry.sweep5, bin));
        stats.result = std::max(stats.maximumDbm, SpectrumFloorDbm) - SpectrumFloorDbm;
    } else {
        stats.count = static_cast<int>(entry.readings.size());
        for (const _APStats& reading : entry.readings) {
            if (selected.IsEmpty() ? reading.apIndex != entry.associatedAP : !selected.HasAP(reading.apIndex))
                continue;
            take(reading.signalDbm);
            // Without a selection only the associated reading counts, and it counts as it is, also at or below the
            // noise; among selected readings the best ratio wins.
            if (const int ratio = reading.signalDbm - reading.noiseDbm;
                selected.IsEmpty() || ratio > std::abs(stats.result))
                stats.result = reading.derived ? -ratio : ratio;
        }
    }
    if (stats.seen > 0)
        stats.averageDbm = static_cast<int>(sum / stats.seen);
    return stats;
}

int MarkerClass(int statsResult) {
    constexpr int WeakLimitDb = 20;
    constexpr int ClassWidthDb = 5;
    const int ratio = std::abs(statsResult);
    const int markerClass = ratio <= WeakLimitDb ? std::min(ratio, 1)
                                                 : std::min((ratio - WeakLimitDb - 1) / ClassWidthDb + 2, HighestClass);
    return statsResult < 0 ? -markerClass : markerClass;
}

QColor TrailColor(int markerClass) {
    return TrailColors[std::min(std::abs(markerClass), HighestClass)];
}

QString ScanStatusText(const DataEntryStats& stats) {
    const auto withLevels = [&stats](const QString& text) {
        return text.arg(stats.averageDbm).arg(stats.maximumDbm).arg(stats.minimumDbm);
    };
    if (stats.count == DataEntryStats::SpectrumOnly)
        return stats.seen == 0 ? QString() : withLevels(QObject::tr("Spectrum Scan: Ave %1dBm, Max/Min %2/%3dBm"));
    if (stats.seen == 0)
        return QObject::tr("Scan: %1 APs Seen, Selected APs: None").arg(stats.count);
    return withLevels(QObject::tr("Scan: %1 APs Seen, Selected APs: %2 Seen, Ave %3dBm, Max/Min %4/%5dBm")
                          .arg(stats.count)
                          .arg(stats.seen));
}
