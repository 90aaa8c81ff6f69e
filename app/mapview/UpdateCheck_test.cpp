#include "app/mapview/UpdateCheck.h"

#include "app/mapview/Desktop_test.h"
#include "app/mapview/model/UpdatePackage.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>

namespace {

// Made with "openssl pkeyutl -sign -rawin" and an Ed25519 key that was then thrown away.
const QByteArray PublicKey = "-----BEGIN PUBLIC KEY-----\n"
                             "MCowBQYDK2VwAyEAn2zKBjfH8sKgFE5E/VKPWLvtriB/Y35bL2oaYYBIGH4=\n"
                             "-----END PUBLIC KEY-----\n";
const QByteArray Package(10'001, 'x');
const QByteArray Signature = QByteArray::fromHex("d324a50ce7e80cb8cc057ca64e22084c3d8ee99fb4d4f5df511fa3265704024c"
                                                 "1e49bebdf956563c6e041eb2936bc260298c041395f3345f63be5be8c993a604");

/// Serves files from memory, by path.
class Network : public QNetworkAccessManager {
public:
    QMap<QString, QByteArray> files;
    QStringList requests;

protected:
    QNetworkReply* createRequest(Operation operation, const QNetworkRequest& request, QIODevice*) override {
        requests << request.url().toString();
        EXPECT_EQ(request.attribute(QNetworkRequest::RedirectPolicyAttribute),
                  QNetworkRequest::NoLessSafeRedirectPolicy);
        const QString path = request.url().path();
        const QUrl served(files.contains(path) ? "data:;base64," + files[path].toBase64() : "qrc:/missing");
        return QNetworkAccessManager::createRequest(operation, QNetworkRequest(served));
    }
};

class Updates : public testing::Test {
protected:
    Updates() {
        CConfig::Clear();
        CConfig::SetTempDir(QString::fromStdString(folder.Path()));
        QCoreApplication::setApplicationVersion("1.2");
    }

    void Check(bool manual, UpdateService service = {QUrl("https://updates.example/check"), PublicKey}) {
        UpdateCheck check(service, window, &network);
        check.SetSaveQuery([this] { return mayQuit; });
        check.CheckForUpdates(manual);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !check.IsBusy(); }, 60'000));
    }

    void Offer(const QByteArray& location, const QByteArray& package = Package) {
        network.files = {{"/check", "<NeedToBeUpdated>YES</NeedToBeUpdated><Version>2</Version>\n<Location>" +
                                        location + "</Location>"},
                         {"/new.deb", package},
                         {"/new.deb.sig", Signature}};
        user.ExpectMessage("An update package is available.", QMessageBox::Yes);
    }

    bool AnyFileKept() const {
        return QDirIterator(CConfig::GetTempDir(), QDir::Files, QDirIterator::Subdirectories).hasNext();
    }

    ScratchFolder folder;
    QWidget window;
    Network network;
    Desktop desktop;
    DialogScript user;
    bool mayQuit = false;
};

} // namespace

TEST_F(Updates, NoRequestIsMadeWithoutAnHttpsAddressAndAKey) {
    for (const UpdateService& service : {UpdateService(), UpdateService{QUrl("https://updates.example/"), {}},
                                         UpdateService{QUrl("http://updates.example/"), PublicKey}}) {
        Check(false, service);
        user.ExpectMessage("No update service is configured");
        Check(true, service);
    }
    EXPECT_TRUE(network.requests.isEmpty());
}

TEST_F(Updates, AnAutomaticCheckIsQuietAndNotRepeatedSoon) {
    network.files["/check"] = "<NeedToBeUpdated>no</NeedToBeUpdated>";
    Check(false);
    Check(false);
    EXPECT_EQ(network.requests, QStringList("https://updates.example/check?version=1.2"));
    EXPECT_EQ(UpdateDayNumber({2024, 3, 1}), 45320);

    user.ExpectMessage("No updates found.");
    Check(true);
    network.files["/check"] = "<NeedToBeUpdated>yes</NeedToBeUpdated><Version>2</Version>";
    user.ExpectMessage("Invalid response");
    Check(true);
    network.files.clear();
    user.ExpectMessage("Update failed.\n\nError: ");
    Check(true);
}

TEST_F(Updates, AnUntrustedPackageIsNeitherKeptNorOpened) {
    mayQuit = true;
    Offer("http://updates.example/new.deb");
    user.ExpectMessage("not an HTTPS one");
    Check(true);
    EXPECT_EQ(network.requests.size(), 1);

    Offer("https://updates.example/new.deb", Package + 'x');
    user.ExpectMessage("signature");
    Check(true);

    Offer("https://updates.example/new.deb");
    network.files.remove("/new.deb.sig");
    user.ExpectMessage("Downloading the update installer failed.");
    Check(true);

    EXPECT_FALSE(IsSignedBy(Package, Signature, "not a key"));
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(AnyFileKept());
}

TEST_F(Updates, ASignedPackageIsOpenedOnceTheSurveyIsSafe) {
    Offer("https://updates.example/new.deb");
    Check(true);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(AnyFileKept());

    mayQuit = true;
    Offer("https://updates.example/new.deb");
    Check(true);
    ASSERT_EQ(desktop.opened.size(), 1);
    QFile file(desktop.opened.first());
    EXPECT_TRUE(file.fileName().endsWith(".deb") && file.open(QIODevice::ReadOnly) && file.readAll() == Package);
    EXPECT_EQ(CConfig::GetTempFilesToDelete(), file.fileName());
}
