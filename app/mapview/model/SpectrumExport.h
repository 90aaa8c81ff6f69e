#pragma once

#include "app/collection/WsxFile.h"
#include "app/document/SurveyData.h"

/// The sweeps around one data point, ready for the spectrum viewer's file.
struct SpectrumExport {
    std::vector<WsxSweep> sweeps;
    int dataPoints = 0;
    qint64 firstTimeMs = 0;
    qint64 lastTimeMs = 0;
};

/// Collects the sweeps from `beforeMs` before the point until `afterMs` after it, ending early at a pause of more than
/// ten minutes. The viewer shows times as they are, so they are shifted by `zoneOffsetMs` to local time.
SpectrumExport CollectSweepsAround(const SurveyData& survey, const _DataEntry& point, qint64 beforeMs, qint64 afterMs,
                                   qint64 zoneOffsetMs);

/// "HQ_Chan_8_19_2013_10_59_AM_" for a time shown as "8/19/2013 10:59 AM".
QString SpectrumFilePrefix(QString shownTime);
