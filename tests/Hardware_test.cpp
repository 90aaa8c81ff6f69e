// Scans with the machine's real adapter, and prints what it heard for comparison with another tool.

#include "app/collection/Collector.h"
#include "app/document/CZubDoc.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>

TEST(Hardware, TheCollectorHearsTheNetworksAround) {
    if (WirelessInterfaces().isEmpty())
        GTEST_SKIP() << "This machine has no wireless adapter.";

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
    for (const auto& [ap, signalDbm, noiseDbm] : sample->accessPoints) {
        const bool associated = ap.mac == sample->associatedMac;
        heardOwnNetwork |= associated;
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
    if (!sample->associatedMac.isEmpty() && !heardOwnNetwork)
        std::printf("The associated network %s was not among them.\n", qPrintable(sample->associatedMac));
}
