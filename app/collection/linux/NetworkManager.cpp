#include "app/collection/linux/NetworkManager.h"

#include "app/collection/Wait.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>

namespace {

constexpr const char* kService = "org.freedesktop.NetworkManager";
/// The desktop may ask the user for a password first.
constexpr int kAnswerMs = 60'000;

QDBusMessage Call(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& method,
                  const QVariant& argument, std::stop_token stop) {
    const QDBusPendingCall call =
        bus.asyncCall(QDBusMessage::createMethodCall(kService, path, interface, method) << argument, kAnswerMs);
    while (!call.isFinished()) {
        if (stop.stop_requested())
            return QDBusMessage::createError(QDBusError::NoReply, "stopped");
        SleepUnlessStopped(stop, std::chrono::milliseconds(kStopCheckMs));
    }
    return call.reply();
}

} // namespace

Status RequestScanFromNetworkManager(const QDBusConnection& bus, const QString& interfaceName, std::stop_token stop,
                                     bool& accepted) {
    if (!bus.isConnected())
        return Status::Failure(QObject::tr("the system bus is not running"));
    QDBusMessage reply =
        Call(bus, "/org/freedesktop/NetworkManager", kService, "GetDeviceByIpIface", interfaceName, stop);
    if (reply.type() == QDBusMessage::ReplyMessage)
        reply = Call(bus, reply.arguments().value(0).value<QDBusObjectPath>().path(),
                     QString(kService) + ".Device.Wireless", "RequestScan", QVariantMap(), stop);
    accepted = reply.type() == QDBusMessage::ReplyMessage;
    if (accepted || reply.errorMessage().contains("already scanning"))
        return Status::Ok();
    return Status::Failure(reply.errorMessage());
}
