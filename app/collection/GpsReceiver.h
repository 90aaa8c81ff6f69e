#pragma once

#include "app/document/Geodesy.h"
#include "app/shell/base/Status.h"

#include <QStringList>

#include <memory>
#include <optional>

class QSerialPort;

/// The position in a GGA or RMC sentence. Nothing for another sentence, a wrong checksum or a receiver without a fix.
std::optional<GeoPoint> ParseNmea(const QByteArray& sentence);

/// An NMEA receiver on a serial port. It needs no event loop, but stays on the thread that opened it.
class GpsReceiver {
public:
    GpsReceiver();
    ~GpsReceiver();

    static QStringList Ports();

    /// Opens the port that the settings name.
    Status OpenConfigured();
    /// Takes in all that has arrived, waiting that long at most for the first byte, and sets `fix` if a position was
    /// among it. Fails when the receiver has been unplugged.
    Status ReadFix(int waitMs, std::optional<GeoPoint>& fix);

private:
    std::unique_ptr<QSerialPort> m_port;
};
