#include "app/mapview/SpectrumViewer.h"

#include "app/document/CaptureTime.h"
#include "app/mapview/CViewInChan.h"
#include "app/mapview/model/SpectrumExport.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "app/shell/widgets/Messages.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

constexpr qint64 MsPerSecond = 1000;
constexpr qint64 MsPerMinute = 60 * MsPerSecond;

} // namespace

SpectrumViewer::~SpectrumViewer() {
    // The viewer may outlive us.
    for (const QString& path : std::as_const(m_tempFiles))
        DeleteAtNextStart(path);
}

void SpectrumViewer::View(const SurveyData& survey, const _DataEntry& point, QWidget& parent, CMyStatusBar& statusBar) {
    CViewInChan dialog(FormatCaptureTime(point.timeMs, QLocale::LongFormat, TimeFields::DateAndTime), &parent);
    if (dialog.exec() != QDialog::Accepted)
        return;
    DeleteTempFiles();
    const SpectrumExport found =
        CollectSweepsAround(survey, point, dialog.MinutesBefore() * MsPerMinute, dialog.MinutesAfter() * MsPerMinute,
                            QDateTime::currentDateTime().offsetFromUtc() * MsPerSecond);
    if (found.sweeps.empty())
        return;

    QString path = SpectrumFilePrefix(FormatCaptureTime(point.timeMs, QLocale::ShortFormat, TimeFields::DateAndTime));
    if (!WriteWsxSweeps(found.sweeps, path)) {
        ShowWarning(&parent, QObject::tr("The spectrum file could not be created."));
        return;
    }
    m_tempFiles << path;
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
        ShowWarning(&parent, QObject::tr("The spectrum file could not be viewed.  You may need to install or "
                                         "re-install a spectrum viewer."));
    }
    const auto timeText = [](qint64 ms) { return FormatCaptureTime(ms, QLocale::LongFormat, TimeFields::TimeOnly); };
    statusBar.SetText(
        QObject::tr("Launching the spectrum viewer to view %1 data points between %2 and %3")
            .arg(QString::number(found.dataPoints), timeText(found.firstTimeMs), timeText(found.lastTimeMs)));
}

void SpectrumViewer::DeleteTempFiles() {
    for (const QString& path : std::exchange(m_tempFiles, {})) {
        if (!QFile::remove(path) && QFile::exists(path))
            m_tempFiles << path;
    }
}
