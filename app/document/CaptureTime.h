#pragma once

#include <QLocale>
#include <QString>

enum class TimeFields { DateAndTime, DateOnly, TimeOnly };

/// A data point's capture time (milliseconds since the epoch) in local time and the user's locale; "N/A" for -1.
QString FormatCaptureTime(qint64 captureTimeMs, QLocale::FormatType format, TimeFields fields);
