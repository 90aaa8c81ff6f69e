#pragma once

#include "app/document/APFilter.h"
#include "app/document/Records.h"

#include <QColor>

/// A summary of one data point. Maximum and minimum keep their starting values when `seen` is 0.
struct DataEntryStats {
    static constexpr int SpectrumOnly = -1;

    int count = 0; ///< of all readings, or SpectrumOnly
    int seen = 0;  ///< readings of the selected access points, or spectrum levels
    int averageDbm = 0;
    int maximumDbm = INT_MIN;
    int minimumDbm = INT_MAX;
    /// The best signal-to-noise ratio, negated when that reading was derived; or the spectrum's peak plus 100.
    int result = 0;
};

/// With an empty selection only the associated access point counts.
DataEntryStats CalcDataEntryStats(const _DataEntry& entry, const APFilter& selected);

/// 0 (nothing heard) to 11 for a `DataEntryStats::result`, with its sign.
int MarkerClass(int statsResult);

/// The colour of a data point and of the trail that leaves it. The sign of the class is ignored.
QColor TrailColor(int markerClass);

/// The line that the status bar shows after a scan.
QString ScanStatusText(const DataEntryStats& stats);
