// Scans with the machine's real adapter, prints what it heard, and holds that against what `iw` lists where that tool
// is installed.

#include "app/collection/Collector.h"
#include "app/document/CZubDoc.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <map>

namespace {

/// What `iw` says of one network, in the terms of the survey.
struct Listed {
    QString ssid;
    int channel = 0;
    ChannelWidth width = ChannelWidth::Mhz20;
    bool encrypted = false;
};

int ChannelOfMegahertz(double megahertz) {
    if (megahertz == 2484)
        return 14;
    if (megahertz >= 2412 && megahertz < 2484)
        return int(megahertz - 2407) / 5;
    if (megahertz >= 5000 && megahertz < 5925)
        return int(megahertz - 5000) / 5;
    return 0; // 6 GHz and beyond, which the survey skips
}

/// The networks of `iw dev ADAPTER scan dump` heard within the last `withinMs`, by MAC, or nothing without the tool.
std::optional<std::map<QString, Listed>> ListedByIw(const QString& adapter, qint64 withinMs) {
    const QString iw = QStandardPaths::findExecutable("iw", {"/usr/sbin", "/sbin", "/usr/bin"});
    if (iw.isEmpty())
        return std::nullopt;
    QProcess process;
    process.start(iw, {"dev", adapter, "scan", "dump"});
    if (!process.waitForFinished(10'000) || process.exitCode() != 0)
        return std::nullopt;

    std::map<QString, Listed> listed;
    const QRegularExpression bss(R"(^BSS ([0-9a-f:]{17}))"), frequency(R"(^\s*freq: ([0-9.]+))"),
        seen(R"(^\s*last seen: (\d+) ms ago)"), ssid(R"(^\s*SSID: (.*)$)"), vhtWidth(R"(^\s*\* channel width: (\d))"),
        htOffset(R"(^\s*\* secondary channel offset: (above|below))"), htWide(R"(^\s*\* STA channel width: any)");
    QString mac;
    bool keep = false, vht = false, offset = false;
    const auto close = [&] {
        if (!mac.isEmpty() && (!keep || listed[mac].channel == 0))
            listed.erase(mac);
    };
    for (const QString& line : QString::fromUtf8(process.readAllStandardOutput()).split('\n')) {
        QRegularExpressionMatch match;
        if ((match = bss.match(line)).hasMatch()) {
            close();
            mac = match.captured(1);
            listed[mac] = {};
            keep = true;
            vht = offset = false;
        } else if (mac.isEmpty()) {
            continue;
        } else if ((match = frequency.match(line)).hasMatch()) {
            listed[mac].channel = ChannelOfMegahertz(match.captured(1).toDouble());
        } else if ((match = seen.match(line)).hasMatch()) {
            keep = match.captured(1).toLongLong() <= withinMs;
        } else if (line.contains("capability:")) {
            listed[mac].encrypted = line.contains("Privacy");
        } else if ((match = ssid.match(line)).hasMatch()) {
            listed[mac].ssid = match.captured(1);
        } else if (line.contains("VHT operation:")) {
            vht = true;
        } else if (htOffset.match(line).hasMatch()) {
            offset = true;
        } else if (htWide.match(line).hasMatch() && offset && listed[mac].width == ChannelWidth::Mhz20) {
            listed[mac].width = ChannelWidth::Mhz40;
        } else if ((match = vhtWidth.match(line)).hasMatch() && vht) {
            // 1 covers 80, 160 and 80+80 MHz in newer access points; the centre segments tell them apart, which this
            // comparison leaves to the unit tests of the parser.
            if (match.captured(1) != "0")
                listed[mac].width = ChannelWidth::Mhz80;
        }
    }
    close();
    return listed;
}

} // namespace

TEST(Hardware, TheCollectorHearsTheNetworksAround) {
    if (WirelessInterfaces().isEmpty())
        GTEST_SKIP() << "This machine has no wireless adapter.";

    QElapsedTimer sinceStart;
    sinceStart.start();
    Collector collector;
    std::optional<_ScanSample> sample;
    QString failure;
    QObject::connect(&collector, &Collector::ScanSampled, [&](const _ScanSample& scanned) { sample = scanned; });
    QObject::connect(&collector, &Collector::Failed, [&](const QString& message) { failure = message; });
    collector.StartCollector();
    collector.SetCollectorScan(ScanRequest::Scan);
    collector.SetCollectorMode(CaptureMode::SinglePoint);
    collector.PulseCollector();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sample || !failure.isEmpty(); }, 90'000));
    ASSERT_TRUE(sample) << failure.toStdString();

    bool heardOwnNetwork = false;
    std::map<QString, const _APDetails*> heard;
    for (const auto& [ap, signalDbm, noiseDbm] : sample->accessPoints) {
        const bool associated = ap.mac == sample->associatedMac;
        heardOwnNetwork |= associated;
        heard[ap.mac] = &ap;
        std::printf("%s  %-16s channel %-9s 802.11%-2s %-7s %4d Mbps  signal %d dBm  noise %d dBm%s\n",
                    qPrintable(ap.mac), qPrintable(ap.ssid), qPrintable(CZubDoc::FormatChannel(ap)),
                    qPrintable(CZubDoc::FormatProtocol(ap.protocol, ap.infrastructure)),
                    qPrintable(CZubDoc::FormatSecurity(ap.security)), ap.maxRateMbps, signalDbm, noiseDbm,
                    associated ? "  associated" : "");
        EXPECT_GT(ap.channel, 0);
        EXPECT_LT(signalDbm, 0);
    }
    std::printf("%s: link %d Mbps, round trip %d ms\n", qPrintable(sample->adapterName), sample->link.dataRateMbps,
                sample->link.roundTripMs);
    if (!sample->associatedMac.isEmpty()) {
        EXPECT_TRUE(heardOwnNetwork) << "the associated network " << qPrintable(sample->associatedMac);
    }

    const auto listed = ListedByIw(sample->adapterName, sinceStart.elapsed());
    if (!listed) {
        std::printf("Without iw, nothing to compare with.\n");
        return;
    }
    for (const auto& [mac, network] : *listed) {
        SCOPED_TRACE(qPrintable(mac));
        ASSERT_TRUE(heard.contains(mac)) << "iw lists " << qPrintable(network.ssid);
        const _APDetails& ap = *heard.at(mac);
        if (!network.ssid.contains("\\x")) { // iw escapes what is not printable; the scanner replaces it
            EXPECT_EQ(ap.ssid, network.ssid);
        }
        EXPECT_EQ(ap.channel, network.channel);
        EXPECT_EQ(ap.width == ChannelWidth::Mhz160 || ap.width == ChannelWidth::Mhz80Plus80 ? ChannelWidth::Mhz80
                                                                                            : ap.width,
                  network.width);
        EXPECT_EQ(ap.security != Security::Clear, network.encrypted);
    }
    std::printf("iw lists %zu networks of this scan, and each was heard alike.\n", listed->size());
}
