#include "app/collection/GpsReceiver.h"

#include "app/shell/base/CConfig.h"

#include <QSerialPort>
#include <QSerialPortInfo>

#include <poll.h>

#include <cmath>

namespace {

constexpr int kLongestSentence = 1024;

/// From "ddmm.mmm" and a compass letter.
std::optional<double> Degrees(const QByteArray& number, const QByteArray& side, const char* plus, const char* minus,
                              double limit) {
    bool ok = false;
    const double value = number.toDouble(&ok);
    const double minutes = std::fmod(value, 100);
    const double degrees = std::floor(value / 100) + minutes / 60;
    if (!ok || !(value >= 0 && minutes < 60 && degrees <= limit) || (side != plus && side != minus))
        return {};
    return side == plus ? degrees : -degrees;
}

bool HasValidChecksum(const QByteArray& body, const QByteArray& hex) {
    int sum = 0;
    for (const unsigned char c : body)
        sum ^= c;
    bool ok = false;
    return hex.size() == 2 && hex.toInt(&ok, 16) == sum && ok;
}

bool IsHungUp(int descriptor) {
    pollfd state{descriptor, 0, 0};
    return poll(&state, 1, 0) > 0;
}

} // namespace

std::optional<GeoPoint> ParseNmea(const QByteArray& sentence) {
    const int start = sentence.lastIndexOf('$') + 1, star = sentence.lastIndexOf('*');
    if (start == 0 || star < start)
        return {};
    const QByteArray body = sentence.mid(start, star - start);
    if (!HasValidChecksum(body, sentence.mid(star + 1).trimmed()))
        return {};

    // The first two letters only tell the satellite system.
    const QList<QByteArray> fields = body.split(',');
    const QByteArray kind = fields[0].mid(2);
    int first = 0;
    if (kind == "GGA" && fields.value(6).toInt() > 0)
        first = 2;
    else if (kind == "RMC" && fields.value(2) == "A")
        first = 3;
    else
        return {};
    const auto latitude = Degrees(fields.value(first), fields.value(first + 1), "N", "S", 90);
    const auto longitude = Degrees(fields.value(first + 2), fields.value(first + 3), "E", "W", 180);
    if (!latitude || !longitude)
        return {};
    return GeoPoint{*longitude, *latitude};
}

GpsReceiver::GpsReceiver() = default;
GpsReceiver::~GpsReceiver() = default;

QStringList GpsReceiver::Ports() {
    QStringList paths;
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        paths << port.systemLocation();
    return paths;
}

Status GpsReceiver::OpenConfigured() {
    const QString path = CConfig::GetGPSPort();
    if (path.isEmpty())
        return Status::Failure(QObject::tr("No GPS receiver is set up. Choose its port under Edit > Options."));
    m_port = std::make_unique<QSerialPort>(path);
    m_port->setBaudRate(CConfig::GetGPSBaudRate());
    if (m_port->open(QIODevice::ReadOnly))
        return Status::Ok();
    const QString advice = m_port->error() == QSerialPort::PermissionError
                               ? QObject::tr("Close other programs that use it, and see that you are in the group "
                                             "\"dialout\".")
                               : QObject::tr("Plug it in, or choose its port under Edit > Options.");
    return Status::Failure(
        QObject::tr("The GPS receiver on %1 could not be opened: %2.\n%3").arg(path, m_port->errorString(), advice));
}

Status GpsReceiver::ReadFix(int waitMs, std::optional<GeoPoint>& fix) {
    if (IsHungUp(m_port->handle()))
        return Status::Failure(QObject::tr("The GPS receiver on %1 was disconnected.").arg(m_port->portName()));
    for (int wait = waitMs; m_port->waitForReadyRead(wait) && m_port->bytesAvailable() < 64 * kLongestSentence;)
        wait = 0;
    while (m_port->canReadLine())
        if (const auto position = ParseNmea(m_port->readLine()))
            fix = position;
    // At a wrong baud rate no line ever ends.
    if (m_port->bytesAvailable() > kLongestSentence)
        m_port->readAll();
    return Status::Ok();
}
