#include "app/collection/linux/Nl80211Card.h"

#include "app/collection/InformationElements.h"
#include "app/collection/Wait.h"
#include "app/collection/linux/GatewayPing.h"
#include "app/collection/linux/NetworkManager.h"
#include "app/collection/linux/Nl80211.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

#include <linux/nl80211.h>
#include <net/if.h>
#include <netlink/msg.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <set>

namespace {

constexpr int kLongestScanMs = 15'000;

QString MacText(const QByteArray& bytes) {
    return bytes.toHex(':');
}

/// The clock that the kernel stamps beacons with.
qint64 BootTimeMs() {
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return now.tv_sec * qint64{1000} + now.tv_nsec / 1'000'000;
}

std::optional<int> SignalDbm(const Attributes& bss) {
    if (const auto hundredths = bss.Get<qint32>(NL80211_BSS_SIGNAL_MBM))
        return qRound(*hundredths / 100.0);
    // A few drivers only know a quality of 0 to 100, which by convention spans -100 to -50 dBm.
    if (const auto quality = bss.Get<quint8>(NL80211_BSS_SIGNAL_UNSPEC))
        return *quality / 2 - 100;
    return {};
}

class Nl80211Card : public CLanCard {
public:
    Nl80211Card(WirelessInterface interface, std::unique_ptr<Nl80211> requests, std::unique_ptr<Nl80211> events)
        : m_interface(std::move(interface)), m_requests(std::move(requests)), m_events(std::move(events)) {}

    QString Name() const override { return m_interface.name; }
    bool IsLive() const override { return true; }
    bool CanRetry() const override { return m_canRetry; }

    Status Scan(std::stop_token stop, std::vector<_APScanInfo>& heard) override {
        m_canRetry = false;
        while (m_events->ReceiveEvents(0, {})) {
        }
        const qint64 startMs = BootTimeMs();
        const QDeadlineTimer deadline(kLongestScanMs);
        for (;;) {
            bool ours = false;
            if (const Status status = Trigger(stop, ours); !status)
                return status;
            if (const Status status = AwaitEnd(stop, deadline, ours); !status || stop.stop_requested())
                return status;
            // Somebody else's scan was well under way, or covered only a few channels; what it skipped would read as
            // silence. Now that the radio is free, have a whole one.
            if (ours)
                return ReadResults(startMs, heard);
        }
    }

    std::optional<LinkState> Link() override {
        std::optional<LinkState> link;
        m_requests->Request(
            NL80211_CMD_GET_STATION, NLM_F_DUMP, m_interface.index, [&](int, const Attributes& station) {
                if (link)
                    return;
                const Attributes info = station.Nested(NL80211_ATTR_STA_INFO);
                const Attributes rate = info.Nested(NL80211_STA_INFO_TX_BITRATE);
                link.emplace().mac = MacText(station.Bytes(NL80211_ATTR_MAC));
                link->dataRateMbps = qRound(rate.Get<quint32>(NL80211_RATE_INFO_BITRATE32).value_or(0) / 10.0);
                link->transmitErrors = info.Get<quint32>(NL80211_STA_INFO_TX_FAILED).value_or(0);
                link->receiveErrors =
                    static_cast<quint32>(info.Get<quint64>(NL80211_STA_INFO_RX_DROP_MISC).value_or(0));
                // A radio can't hear a collision; it sees a frame that had to be sent again.
                link->collisions = info.Get<quint32>(NL80211_STA_INFO_TX_RETRIES).value_or(0);
            });
        return link;
    }

    std::optional<int> RoundTripMs(std::stop_token stop) override {
        QFile routes("/proc/net/route");
        if (!routes.open(QIODevice::ReadOnly))
            return {};
        const auto gateway = FindGateway(routes.readAll(), m_interface.name);
        return gateway ? PingMs(*gateway, m_interface.name, stop) : std::nullopt;
    }

private:
    std::set<quint32> UsableFrequencies() {
        std::set<quint32> usable;
        const auto collect = [&](int, const Attributes& radio) {
            for (const Attributes& band : radio.List(NL80211_ATTR_WIPHY_BANDS)) {
                for (const Attributes& channel : band.List(NL80211_BAND_ATTR_FREQS)) {
                    const quint32 megahertz = channel.Get<quint32>(NL80211_FREQUENCY_ATTR_FREQ).value_or(0);
                    if (!channel.Has(NL80211_FREQUENCY_ATTR_DISABLED) && ChannelOfFrequency(int(megahertz)))
                        usable.insert(megahertz);
                }
            }
        };
        m_requests->Request(NL80211_CMD_GET_WIPHY, NLM_F_DUMP, m_interface.index, collect,
                            [](nl_msg* message) { nla_put_flag(message, NL80211_ATTR_SPLIT_WIPHY_DUMP); });
        return usable;
    }

    /// `ours` is false when another scan is running instead.
    Status Trigger(std::stop_token stop, bool& ours) {
        const std::set<quint32> frequencies = UsableFrequencies();
        const int error = m_requests->Request(NL80211_CMD_TRIGGER_SCAN, 0, m_interface.index, {}, [&](nl_msg* message) {
            // The empty name makes the scan active where that is allowed, which is much faster.
            nlattr* list = nla_nest_start(message, NL80211_ATTR_SCAN_SSIDS);
            nla_put(message, 1, 0, "");
            nla_nest_end(message, list);
            if (frequencies.empty())
                return;
            list = nla_nest_start(message, NL80211_ATTR_SCAN_FREQUENCIES);
            int number = 0;
            for (const quint32 megahertz : frequencies)
                nla_put_u32(message, ++number, megahertz);
            nla_nest_end(message, list);
        });
        ours = error != EBUSY;
        if (error == 0 || error == EBUSY)
            return Status::Ok();
        if (error != EPERM)
            return Failure(error);

        const Status status = RequestScanFromNetworkManager(QDBusConnection::systemBus(), m_interface.name, stop, ours);
        if (status)
            return status;
        return Status::Failure(
            QObject::tr("You don't have the right to start a scan on %1, and NetworkManager did not start one either "
                        "(%2).\n\nLet NetworkManager manage %1, or have an administrator grant the right once with:\n"
                        "setcap cap_net_admin+ep \"%3\"")
                .arg(m_interface.name, status.Message(), QCoreApplication::applicationFilePath()));
    }

    /// With `fromStart`, a scan counts only if its start was seen too. NetworkManager accepts a request in the middle
    /// of a scan of its own and serves it afterwards, and the channels that scan had passed would read as silence.
    Status AwaitEnd(std::stop_token stop, const QDeadlineTimer& deadline, bool fromStart) {
        bool counts = !fromStart;
        int outcome = 0;
        while (!outcome && !deadline.hasExpired() && !stop.stop_requested()) {
            m_events->ReceiveEvents(kStopCheckMs, [&](int command, const Attributes& event) {
                if (event.Get<qint32>(NL80211_ATTR_IFINDEX) != m_interface.index)
                    return;
                counts |= command == NL80211_CMD_TRIGGER_SCAN;
                if (counts && (command == NL80211_CMD_NEW_SCAN_RESULTS || command == NL80211_CMD_SCAN_ABORTED))
                    outcome = command;
            });
        }
        if (outcome == NL80211_CMD_NEW_SCAN_RESULTS || stop.stop_requested())
            return Status::Ok();
        if (if_nametoindex(qPrintable(m_interface.name)) == 0)
            return Failure(ENODEV);
        m_canRetry = true;
        return Status::Failure((outcome ? QObject::tr("The scan on %1 was broken off, so no point was recorded.")
                                        : QObject::tr("The scan on %1 did not end in time, so no point was recorded."))
                                   .arg(m_interface.name));
    }

    std::map<quint32, int> NoiseByFrequency() {
        std::map<quint32, int> noise;
        m_requests->Request(NL80211_CMD_GET_SURVEY, NLM_F_DUMP, m_interface.index, [&](int, const Attributes& answer) {
            const Attributes channel = answer.Nested(NL80211_ATTR_SURVEY_INFO);
            if (const auto level = channel.Get<qint8>(NL80211_SURVEY_INFO_NOISE); level && *level < 0)
                noise[channel.Get<quint32>(NL80211_SURVEY_INFO_FREQUENCY).value_or(0)] = *level;
        });
        return noise;
    }

    Status ReadResults(qint64 startMs, std::vector<_APScanInfo>& heard) {
        const std::map<quint32, int> noise = NoiseByFrequency();
        const auto take = [&](int, const Attributes& answer) {
            const Attributes bss = answer.Nested(NL80211_ATTR_BSS);
            const quint32 megahertz = bss.Get<quint32>(NL80211_BSS_FREQUENCY).value_or(0);
            const int channel = ChannelOfFrequency(int(megahertz));
            const std::optional<int> signal = SignalDbm(bss);
            // The kernel lists a network for half a minute after it was last heard, which is somewhere else by now.
            const qint64 heardMs = BootTimeMs() - bss.Get<quint32>(NL80211_BSS_SEEN_MS_AGO).value_or(0);
            if (!channel || !signal || heardMs < startMs)
                return;

            const bool answered = bss.Has(NL80211_BSS_INFORMATION_ELEMENTS);
            _APScanInfo network{
                DescribeNetwork(channel, bss.Get<quint16>(NL80211_BSS_CAPABILITY).value_or(0),
                                bss.Bytes(answered ? NL80211_BSS_INFORMATION_ELEMENTS : NL80211_BSS_BEACON_IES)),
                *signal, noise.contains(megahertz) ? noise.at(megahertz) : kNoNoiseDbm};
            network.details.mac = MacText(bss.Bytes(NL80211_BSS_BSSID));

            // A hidden network is listed once for its beacon and again, by name, for its answer to a probe.
            const auto twin = std::ranges::find(heard, network.details.mac, [](auto& n) { return n.details.mac; });
            if (twin == heard.end())
                heard.push_back(network);
            else if (twin->details.ssid.isEmpty())
                *twin = network;
        };
        const int error = m_requests->Request(NL80211_CMD_GET_SCAN, NLM_F_DUMP, m_interface.index, take);
        return error ? Failure(error) : Status::Ok();
    }

    Status Failure(int error) const {
        if (error == ENODEV)
            return Status::Failure(QObject::tr("The wireless adapter %1 was removed.").arg(m_interface.name));
        if (error == ENETDOWN || error == ERFKILL)
            return Status::Failure(
                QObject::tr("The wireless adapter %1 is switched off. Turn Wi-Fi on.").arg(m_interface.name));
        return Status::Failure(QObject::tr("The scan on %1 failed: %2.").arg(m_interface.name, qt_error_string(error)));
    }

    WirelessInterface m_interface;
    std::unique_ptr<Nl80211> m_requests;
    std::unique_ptr<Nl80211> m_events;
    bool m_canRetry = false;
};

} // namespace

std::vector<WirelessInterface> ListWirelessInterfaces() {
    std::vector<WirelessInterface> interfaces;
    if (const auto kernel = Nl80211::Open()) {
        kernel->Request(NL80211_CMD_GET_INTERFACE, NLM_F_DUMP, 0, [&](int, const Attributes& interface) {
            const quint32 type = interface.Get<quint32>(NL80211_ATTR_IFTYPE).value_or(0);
            if (type == NL80211_IFTYPE_STATION || type == NL80211_IFTYPE_ADHOC)
                interfaces.push_back({QString::fromLocal8Bit(interface.Bytes(NL80211_ATTR_IFNAME).constData()),
                                      interface.Get<qint32>(NL80211_ATTR_IFINDEX).value_or(0)});
        });
    }
    std::ranges::sort(interfaces, {}, &WirelessInterface::name);
    return interfaces;
}

Status OpenNl80211Card(const QString& interfaceName, std::unique_ptr<CLanCard>& card) {
    const std::vector<WirelessInterface> interfaces = ListWirelessInterfaces();
    if (interfaces.empty())
        return Status::Failure(QObject::tr("No wireless adapter was found. Plug one in, and check that its driver and "
                                           "firmware are installed."));
    const auto chosen = interfaceName.isEmpty()
                            ? interfaces.begin()
                            : std::ranges::find(interfaces, interfaceName, &WirelessInterface::name);
    if (chosen == interfaces.end())
        return Status::Failure(QObject::tr("The wireless adapter %1 was not found. Plug it in, or choose another under "
                                           "Edit > Options.")
                                   .arg(interfaceName));
    auto requests = Nl80211::Open();
    auto events = Nl80211::OpenForScanEvents();
    if (!requests || !events)
        return Status::Failure(QObject::tr("The kernel's Wi-Fi interface could not be opened."));
    card = std::make_unique<Nl80211Card>(*chosen, std::move(requests), std::move(events));
    return Status::Ok();
}
