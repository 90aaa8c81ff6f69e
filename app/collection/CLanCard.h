#pragma once

#include "app/collection/ScanSample.h"
#include "app/shell/base/Status.h"

#include <QStringList>

#include <memory>
#include <optional>
#include <stop_token>

/// The adapter's association. The counters are totals, and 0 where the driver has none.
struct LinkState {
    QString mac;
    int dataRateMbps = 0;
    quint32 transmitErrors = 0;
    quint32 receiveErrors = 0;
    quint32 collisions = 0;
    quint32 multipleCollisions = 0;
};

/// A wireless adapter, or something that stands in for one. Used on the collector's thread only.
class CLanCard {
public:
    virtual ~CLanCard() = default;

    virtual QString Name() const = 0;
    /// Scans once and gives the networks heard in this scan. Returns early, with any result, once `stop` is requested.
    virtual Status Scan(std::stop_token stop, std::vector<_APScanInfo>& heard) = 0;
    /// False when the scan that just failed would fail again: the adapter is gone, or we lack the right.
    virtual bool CanRetry() const { return false; }
    /// Nothing while not associated.
    virtual std::optional<LinkState> Link() { return {}; }
    /// To the gateway; nothing when it can't be measured.
    virtual std::optional<int> RoundTripMs(std::stop_token) { return {}; }
    /// For a source that also sweeps the spectrum. A band that was not swept stays empty.
    virtual void ReadSweeps(Sweep& /*band24*/, Sweep& /*band5*/) {}
    /// False for a recording, which has no link to report on.
    virtual bool IsLive() const { return false; }
};

/// Names the file of recorded scans that replaces the real adapter.
inline constexpr const char* kReplayVariable = "HALVERN_SCAN_REPLAY";
inline constexpr const char* kReplayAdapterName = "Replay (simulated)";

/// The names of the machine's Wi-Fi interfaces, such as "wlan0".
QStringList WirelessInterfaces();

/// The recording that `kReplayVariable` names, else that interface, or the first one for an empty name.
Status OpenLanCard(const QString& interfaceName, std::unique_ptr<CLanCard>& card);
