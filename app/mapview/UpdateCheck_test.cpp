#include "app/mapview/UpdateCheck.h"

#include "app/mapview/Desktop_test.h"
#include "app/mapview/HttpsServer_test.h"
#include "app/mapview/model/UpdatePackage.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QDirIterator>
#include <QNetworkProxyFactory>
#include <QTest>

namespace {

// Made with "openssl pkeyutl -sign -rawin" and an Ed25519 key that was then thrown away.
const QByteArray PublicKey = "-----BEGIN PUBLIC KEY-----\n"
                             "MCowBQYDK2VwAyEAn2zKBjfH8sKgFE5E/VKPWLvtriB/Y35bL2oaYYBIGH4=\n"
                             "-----END PUBLIC KEY-----\n";
const QByteArray Package(10'001, 'x');
const QByteArray Signature = QByteArray::fromHex("d324a50ce7e80cb8cc057ca64e22084c3d8ee99fb4d4f5df511fa3265704024c"
                                                 "1e49bebdf956563c6e041eb2936bc260298c041395f3345f63be5be8c993a604");

class Updates : public testing::Test {
protected:
    Updates() {
        CConfig::Clear();
        CConfig::SetTempDir(QString::fromStdString(folder.Path()));
        QCoreApplication::setApplicationVersion("1.2");
        QNetworkProxyFactory::setUseSystemConfiguration(false);
        server.SetTrusted(true);
    }

    void Check(bool manual) { Check(manual, {QUrl(server.Url("/check")), PublicKey}); }
    void Check(bool manual, const UpdateService& service) {
        UpdateCheck check(service, window);
        check.SetSaveQuery([this] { return mayQuit; });
        check.CheckForUpdates(manual);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !check.IsBusy(); }, 60'000));
    }

    void Offer(const QByteArray& location) {
        server.Serve("/check", "<NeedToBeUpdated>YES</NeedToBeUpdated><Version>2</Version>\n<Location>" + location +
                                   "</Location>");
        server.Serve("/new.deb", Package);
        server.Serve("/new.deb.sig", Signature);
        user.ExpectMessage("An update package is available.", QMessageBox::Yes);
    }

    bool AnyFileKept() const {
        return QDirIterator(CConfig::GetTempDir(), QDir::Files, QDirIterator::Subdirectories).hasNext();
    }

    ScratchFolder folder;
    QWidget window;
    HttpsServer server;
    Desktop desktop;
    DialogScript user;
    bool mayQuit = true;
};

} // namespace

TEST_F(Updates, NoRequestIsMadeWithoutAnHttpsAddressAndAKey) {
    for (const UpdateService& service : {UpdateService(), UpdateService{QUrl(server.Url("/check")), {}},
                                         UpdateService{QUrl(server.Url("/check", "http")), PublicKey}}) {
        Check(false, service);
        user.ExpectMessage("No update service is configured");
        Check(true, service);
    }
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(Updates, AnAutomaticCheckIsQuietAndNotRepeatedSoon) {
    server.Serve("/check", "<NeedToBeUpdated>no</NeedToBeUpdated>");
    Check(false);
    Check(false);
    EXPECT_EQ(server.requests, QByteArrayList{"/check?version=1.2"});
    EXPECT_EQ(UpdateDayNumber({2024, 3, 1}), 45320);

    user.ExpectMessage("No updates found.");
    Check(true);
    server.Serve("/check", "<NeedToBeUpdated>yes</NeedToBeUpdated><Version>2</Version>");
    user.ExpectMessage("Invalid response");
    Check(true);
    server.Remove("/check");
    user.ExpectMessage("Update failed.\n\nError: ");
    Check(true);
}

TEST_F(Updates, AServerWithAnUnknownCertificateIsNotAsked) {
    server.SetTrusted(false);
    user.ExpectMessage("Error: SSL handshake failed");
    Check(true);
    EXPECT_TRUE(server.requests.isEmpty());
}

TEST_F(Updates, AnUntrustedPackageIsNeitherKeptNorOpened) {
    Offer(server.Url("/new.deb", "http"));
    user.ExpectMessage("not an HTTPS one");
    Check(true);

    Offer(server.Url("/new.deb"));
    server.Redirect("/new.deb", server.Url("/mirror.deb", "http"));
    user.ExpectMessage("Insecure redirect");
    Check(true);

    Offer(server.Url("/new.deb"));
    server.Serve("/new.deb", Package + 'x');
    user.ExpectMessage("signature");
    Check(true);

    Offer(server.Url("/new.deb"));
    server.Remove("/new.deb.sig");
    user.ExpectMessage("Downloading the update installer failed.");
    Check(true);

    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(AnyFileKept());
}

TEST_F(Updates, ACancelledDownloadEndsSilently) {
    Offer(server.Url("/new.deb"));
    server.Serve("/new.deb", Package, Package.size());
    QTimer impatience;
    QObject::connect(&impatience, &QTimer::timeout, [this] {
        if (auto* progress = window.findChild<QProgressDialog*>(); progress && server.requests.contains("/new.deb"))
            progress->findChild<QPushButton*>()->click();
    });
    impatience.start(1);
    Check(true);
    EXPECT_EQ(server.requests.last(), "/new.deb");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_FALSE(AnyFileKept());
}

TEST_F(Updates, ASignedPackageIsOpenedOnceTheSurveyIsSafe) {
    mayQuit = false;
    Offer(server.Url("/new.deb"));
    Check(true);
    EXPECT_TRUE(desktop.opened.isEmpty());
    EXPECT_FALSE(AnyFileKept());

    mayQuit = true;
    Offer(server.Url("/2%2F0.deb?from=halvern"));
    server.Redirect("/2%2F0.deb", server.Url("/new.deb"));
    server.Redirect("/2%2F0.deb.sig", server.Url("/new.deb.sig"));
    Check(true);
    ASSERT_EQ(desktop.opened.size(), 1);
    QFile file(desktop.opened.first());
    EXPECT_TRUE(file.fileName().endsWith(".deb") && file.open(QIODevice::ReadOnly) && file.readAll() == Package);
    EXPECT_EQ(CConfig::GetTempFilesToDelete(), file.fileName());
}
