#include "app/mapview/UpdateCheck.h"

#include "UpdateSettings.h"
#include "app/mapview/model/UpdatePackage.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/Messages.h"

#include <QDesktopServices>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QProgressDialog>
#include <QUrlQuery>

namespace {

constexpr int DaysBetweenChecks = 7;
constexpr int StalledMs = 30'000;
constexpr int MinPackageBytes = 10'001;
constexpr qint64 MaxDownloadBytes = 1 << 30;

/// The extension decides what the desktop opens the file with, and the signature doesn't cover the address.
QString PackageExtension(const QUrl& location) {
    for (const char* extension : {".deb", ".rpm", ".flatpak", ".AppImage", ".tar.gz", ".zip"}) {
        if (location.path().endsWith(extension))
            return extension;
    }
    return {};
}

} // namespace

UpdateService UpdateService::OfThisBuild() {
    return {QUrl(UpdateServiceUrl), UpdatePublicKeyPem};
}

UpdateCheck::UpdateCheck(UpdateService service, QWidget& parent)
    : QObject(&parent), m_service(std::move(service)), m_parent(parent) {}

void UpdateCheck::CheckForUpdates(bool manual) {
    if (!m_service.IsConfigured()) {
        if (manual)
            ShowInformation(&m_parent, tr("No update service is configured in this build."));
        return;
    }
    const bool due = CConfig::GetCheckForUpdates() &&
                     std::abs(UpdateDayNumber(QDate::currentDate()) - CConfig::GetLastUpdate()) >= DaysBetweenChecks;
    if (m_busy || !(manual || due))
        return;

    QUrl url = m_service.url;
    QUrlQuery query(url);
    query.addQueryItem("version", QCoreApplication::applicationVersion());
    url.setQuery(query);
    m_busy = true;
    Get(url,
        [=, this](const QByteArray& body, const QString& error) { GetCheckForUpdateResponse(body, error, manual); });
}

QNetworkReply* UpdateCheck::Get(const QUrl& url, Receiver receive) {
    if (!m_network)
        m_network = new QNetworkAccessManager(this);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setTransferTimeout(StalledMs);
    QNetworkReply* reply = m_network->get(request);
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 read) {
        if (read > MaxDownloadBytes)
            reply->abort();
    });
    // Queued, so that no dialog opens while the reply is still inside its own signal.
    const auto finish = [reply, receive] {
        reply->deleteLater();
        if (reply->error() == QNetworkReply::NoError)
            receive(reply->readAll(), {});
        else
            receive({}, reply->errorString());
    };
    connect(reply, &QNetworkReply::finished, this, finish, Qt::QueuedConnection);
    return reply;
}

void UpdateCheck::GetCheckForUpdateResponse(const QByteArray& body, const QString& error, bool manual) {
    CConfig::SetLastUpdate(UpdateDayNumber(QDate::currentDate()));
    CConfig::SetLastUpdateDate(QDateTime::currentDateTimeUtc().toString("yyMMddHHmmss"));
    m_busy = false;

    const UpdateReply reply = ParseUpdateReply(QString::fromUtf8(body));
    if (reply.verdict == UpdateReply::Verdict::Invalid)
        Fail(tr("Invalid response received from the license server.  Update failed."), error);
    else if (reply.verdict == UpdateReply::Verdict::UpToDate && manual)
        ShowInformation(&m_parent, tr("No updates found."));
    else if (reply.verdict == UpdateReply::Verdict::Available &&
             AskYesNo(&m_parent, tr("An update package is available.  Do you want to download it?")))
        Download(QUrl(reply.location, QUrl::TolerantMode));
}

void UpdateCheck::Download(const QUrl& location) {
    if (location.scheme() != "https") {
        FailDownload(tr("The download's address is not an HTTPS one."));
        return;
    }
    m_busy = true;
    m_progress = new QProgressDialog(tr("Downloading installer..."), tr(" Cancel Download "), 0, 1, &m_parent);
    m_progress->setWindowTitle(kProductName);
    m_progress->setWindowModality(Qt::WindowModal);
    m_progress->show();

    QUrl signatureUrl = location;
    signatureUrl.setPath(location.path(QUrl::FullyEncoded) + ".sig", QUrl::TolerantMode);
    FetchPart(signatureUrl, [=, this](const QByteArray& signature) {
        FetchPart(location,
                  [=, this](const QByteArray& package) { OnDownloadUpdaterFinished(package, signature, location); });
    });
}

void UpdateCheck::OnDownloadUpdaterProgress(qint64 read, qint64 total) {
    // Not through the dialog, which would handle events, the download's end among them, in the middle of this call.
    auto* bar = m_progress->findChild<QProgressBar*>();
    bar->setMaximum(static_cast<int>(std::clamp<qint64>(total, 0, MaxDownloadBytes)));
    bar->setValue(static_cast<int>(std::min(read, MaxDownloadBytes)));
}

void UpdateCheck::OnDownloadUpdaterFinished(const QByteArray& package, const QByteArray& signature,
                                            const QUrl& location) {
    EndDownload();
    if (package.size() >= MinPackageBytes && IsSignedBy(package, signature, m_service.publicKeyPem))
        Install(package, location);
    else
        FailDownload(tr("The download does not bear the maker's signature."));
}

void UpdateCheck::FetchPart(const QUrl& url, std::function<void(const QByteArray&)> next) {
    QNetworkReply* reply = Get(url, [this, next](const QByteArray& body, const QString& error) {
        const bool cancelled = m_progress->wasCanceled();
        if (!cancelled && error.isEmpty()) {
            next(body);
            return;
        }
        EndDownload();
        if (!cancelled)
            FailDownload(error);
    });
    connect(m_progress, &QProgressDialog::canceled, reply, &QNetworkReply::abort);
    connect(reply, &QNetworkReply::downloadProgress, this, &UpdateCheck::OnDownloadUpdaterProgress);
}

void UpdateCheck::EndDownload() {
    m_progress->hide();
    m_progress->deleteLater();
    m_busy = false;
}

void UpdateCheck::Install(const QByteArray& package, const QUrl& location) {
    const QString path = MakeTempFileName("HalvernInstaller_", PackageExtension(location));
    if (path.isEmpty() || !WriteFileAtomically(path, package)) {
        Fail(tr("The download file could not be saved to your computer."));
    } else if (!m_saveModified || m_saveModified()) {
        if (QDesktopServices::openUrl(QUrl::fromLocalFile(path))) {
            DeleteAtNextStart(path);
            QCoreApplication::quit();
            return;
        }
        Fail(tr("An error occurred trying to run the update installer."));
    }
    if (!path.isEmpty())
        QFile::remove(path);
}

void UpdateCheck::FailDownload(const QString& error) {
    Fail(tr("Downloading the update installer failed."), error);
}

void UpdateCheck::Fail(const QString& text, const QString& error) {
    const QString detail = error.isEmpty() ? QString() : "\n\n" + tr("Error: %1").arg(error);
    ShowMessageBoxAt(&m_parent, kNoMessagePoint, text + detail, QMessageBox::Critical);
}
