#pragma once

#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;
class QProgressDialog;

/// Where updates come from, and whose signature they must bear.
struct UpdateService {
    QUrl url;
    QByteArray publicKeyPem;

    /// The build settings HALVERN_UPDATE_URL and HALVERN_UPDATE_PUBLIC_KEY, which are empty by default.
    static UpdateService OfThisBuild();
    bool IsConfigured() const { return url.scheme() == "https" && !publicKeyPem.isEmpty(); }
};

/// Asks the update service for a newer version and, if the user wants it, downloads it, verifies its signature, opens
/// it and ends the program. Nothing is fetched except over HTTPS, and nothing unverified is written to disk.
class UpdateCheck : public QObject {
    Q_OBJECT

public:
    UpdateCheck(UpdateService service, QWidget& parent);

    /// An automatic check is made only if it is switched on and a week has passed.
    void CheckForUpdates(bool manual);
    /// Asked before the update is opened; false keeps the program running.
    void SetSaveQuery(std::function<bool()> saveModified) { m_saveModified = std::move(saveModified); }
    bool IsBusy() const { return m_busy; }

private:
    /// Called with the body, or with the text of the error.
    using Receiver = std::function<void(const QByteArray& body, const QString& error)>;

    QNetworkReply* Get(const QUrl& url, Receiver receive);
    void GetCheckForUpdateResponse(const QByteArray& body, const QString& error, bool manual);
    void Download(const QUrl& location);
    void OnDownloadUpdaterProgress(qint64 read, qint64 total);
    void OnDownloadUpdaterFinished(const QByteArray& package, const QByteArray& signature, const QUrl& location);
    void FetchPart(const QUrl& url, std::function<void(const QByteArray&)> next);
    void Install(const QByteArray& package, const QUrl& location);
    void EndDownload();
    void FailDownload(const QString& error);
    void Fail(const QString& text, const QString& error = {});

    UpdateService m_service;
    QWidget& m_parent;
    QNetworkAccessManager* m_network = nullptr; ///< Made for the first request.
    std::function<bool()> m_saveModified;
    QPointer<QProgressDialog> m_progress;
    bool m_busy = false;
};
