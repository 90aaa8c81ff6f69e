#include "app/mapview/model/SpectrumExport.h"

#include <QRegularExpression>

namespace {

constexpr qint64 MaxGapMs = 10 * 60 * 1000;

const _DataEntry* StartEntry(const SurveyData& survey, const _DataEntry& point, qint64 startMs) {
    const _DataEntry* start = &point;
    bool previousWasEarlier = true;
    for (const _DataEntry& entry : survey.entries) {
        if (&entry == &point)
            break;
        if (!entry.HasSpectrum() || entry.timeMs <= 0)
            continue;
        if (entry.timeMs >= startMs && previousWasEarlier)
            start = &entry;
        previousWasEarlier = entry.timeMs < startMs;
    }
    return start;
}

} // namespace

SpectrumExport CollectSweepsAround(const SurveyData& survey, const _DataEntry& point, qint64 beforeMs, qint64 afterMs,
                                   qint64 zoneOffsetMs) {
    const _DataEntry* start = beforeMs == 0 ? &point : StartEntry(survey, point, point.timeMs - beforeMs);
    SpectrumExport result;
    bool started = false;
    for (const _DataEntry& entry : survey.entries) {
        started |= &entry == start;
        if (!started || !entry.HasSpectrum())
            continue;
        const qint64 gapMs = result.dataPoints == 0 ? 0 : entry.timeMs - result.lastTimeMs;
        if (entry.timeMs <= 0 || gapMs < 0 || gapMs > MaxGapMs || entry.timeMs - point.timeMs > afterMs)
            break;
        if (entry.sweep24.empty() && entry.sweep5.empty())
            continue;
        if (!entry.sweep24.empty())
            result.sweeps.push_back({WsxBand::GHz24, entry.timeMs + zoneOffsetMs, entry.sweep24});
        if (!entry.sweep5.empty())
            result.sweeps.push_back({WsxBand::GHz5, entry.timeMs + zoneOffsetMs, entry.sweep5});
        if (result.dataPoints++ == 0)
            result.firstTimeMs = entry.timeMs;
        result.lastTimeMs = entry.timeMs;
    }
    return result;
}

QString SpectrumFilePrefix(QString shownTime) {
    return "HQ_Chan_" + shownTime.replace(QRegularExpression("[^0-9A-Za-z]"), "_") + '_';
}
