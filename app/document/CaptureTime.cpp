#include "app/document/CaptureTime.h"

#include <QDateTime>
#include <QObject>

QString FormatCaptureTime(qint64 captureTimeMs, QLocale::FormatType format, TimeFields fields) {
    if (captureTimeMs == -1)
        return QObject::tr("N/A");
    const QDateTime local = QDateTime::fromMSecsSinceEpoch(captureTimeMs);
    const QLocale locale = QLocale::system();
    if (fields == TimeFields::TimeOnly)
        return locale.toString(local.time(), format).trimmed();
    if (fields == TimeFields::DateOnly)
        return locale.toString(local.date(), format);
    return locale.toString(local, format);
}
