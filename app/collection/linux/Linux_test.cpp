#include "app/collection/linux/GatewayPing.h"
#include "app/collection/linux/NetworkManager.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QProcess>
#include <QTest>

#include <gmock/gmock.h>

#include <arpa/inet.h>

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";

struct Child : QProcess {
    ~Child() override {
        terminate();
        waitForFinished();
    }
};

} // namespace

TEST(NetworkManager, IsAskedToScanOnTheNamedDevice) {
    Child daemon, mock;
    daemon.start("dbus-daemon", {"--session", "--nofork", "--print-address"});
    ASSERT_TRUE(daemon.waitForReadyRead());
    const QString address = daemon.readLine().trimmed();
    const QDBusConnection bus = QDBusConnection::connectToBus(address, "test");
    bool accepted = false;
    EXPECT_FALSE(RequestScanFromNetworkManager(bus, "wlan0", {}, accepted)) << "nobody offers the service yet";

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DBUS_SYSTEM_BUS_ADDRESS", address);
    mock.setProcessEnvironment(environment);
    mock.start("/usr/bin/python3", {"-m", "dbusmock", "--system", "--template", "networkmanager"});
    QString device;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            constexpr int kActivated = 100;
            const QDBusMessage reply =
                bus.call(QDBusMessage::createMethodCall(kService, "/org/freedesktop", "org.freedesktop.DBus.Mock",
                                                        "AddWiFiDevice")
                         << "radio"
                         << "wlan0" << kActivated);
            device = reply.arguments().value(0).toString();
            return reply.type() == QDBusMessage::ReplyMessage;
        },
        60'000));

    const Status status = RequestScanFromNetworkManager(bus, "wlan0", {}, accepted);
    EXPECT_TRUE(status && accepted) << status.Message().toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [&, log = QByteArray()]() mutable { return (log += mock.readAllStandardOutput()).contains("RequestScan"); }));
    EXPECT_FALSE(RequestScanFromNetworkManager(bus, "wlan7", {}, accepted));
    QDBusConnection::disconnectFromBus("test");
}

TEST(GatewayPing, FindsTheInterfacesOwnDefaultGateway) {
    const QString table = "Iface\tDestination\tGateway \tFlags\n"
                          "eth0\t00000000\t0164A8C0\t0003\n"
                          "wlan0\t000200C0\t00000000\t0001\n"
                          "wlan0\t00000000\t010200C0\t0003\n";
    EXPECT_EQ(FindGateway(table, "wlan0"), inet_addr("192.0.2.1"));
    EXPECT_FALSE(FindGateway(table, "wlan1"));
}
