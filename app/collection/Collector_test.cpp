#include "app/collection/Collector.h"

#include "app/collection/GpsReceiver.h"
#include "app/collection/Wait.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace {

using namespace std::chrono_literals;

/// An adapter whose n-th scan does what the script says. Its error counter rises by 3 between scans.
class ScriptedCard : public CLanCard {
public:
    using Script = std::function<Status(int scan, std::stop_token)>;
    explicit ScriptedCard(Script script) : m_script(std::move(script)) {}

    QString Name() const override { return "scripted"; }
    bool IsLive() const override { return true; }
    bool CanRetry() const override { return true; }
    std::optional<LinkState> Link() override { return LinkState{"aa", 54, m_errors += 3}; }
    Status Scan(std::stop_token stop, std::vector<_APScanInfo>& heard) override {
        SleepUnlessStopped(stop, 5ms);
        heard.emplace_back().signalDbm = -m_scans;
        return m_script(m_scans++, stop);
    }

private:
    Script m_script;
    int m_scans = 0;
    quint32 m_errors = 1000;
};

class Collecting : public testing::Test {
protected:
    Collecting() {
        QObject::connect(&collector, &Collector::ScanSampled, [this](const auto& s) { samples.push_back(s); });
        QObject::connect(&collector, &Collector::Failed, [this](const QString& text) { failure = text; });
    }
    ~Collecting() override {
        qunsetenv(kReplayVariable);
        CConfig::Clear();
    }

    void Use(ScriptedCard::Script script) {
        collector.SetCardSource([script](std::unique_ptr<CLanCard>& card) {
            card = std::make_unique<ScriptedCard>(script);
            return Status::Ok();
        });
    }
    void Begin(CaptureMode mode) {
        collector.StartCollector();
        collector.SetCollectorScan(mode == CaptureMode::GPS ? ScanRequest::ScanWithGPS : ScanRequest::Scan);
        collector.SetCollectorMode(mode);
        collector.PulseCollector();
    }
    void Stop() {
        collector.SetCollectorScan(ScanRequest::Idle);
        collector.PulseCollector();
    }
    static bool Eventually(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 30'000); }

    std::atomic<int> scansBegun = 0;
    Collector collector;
    std::vector<_ScanSample> samples;
    QString failure;
};

} // namespace

TEST_F(Collecting, SinglePointsPlayTheRecordingScanByScan) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("scans.csv"));
    ASSERT_TRUE(WriteFileAtomically(path, "scan,mac,ssid,channel,signal_dbm\n1,AA:00:00:00:00:01,\"a,\"\"b\",6,-50\n"
                                          "1,aa:00:00:00:00:02,,36,-70\n2,aa:00:00:00:00:01,x,6,-55\n"));
    qputenv(kReplayVariable, path.toUtf8());
    for (const std::size_t count : {1, 2}) {
        collector.SetCollectorPosition(int(count) * 100, -5);
        Begin(CaptureMode::SinglePoint);
        ASSERT_TRUE(Eventually([&] { return samples.size() == count; }));
        Stop();
    }
    EXPECT_EQ(samples[0].adapterName, "Replay (simulated)");
    ASSERT_EQ(samples[0].accessPoints.size(), 2u);
    EXPECT_EQ(samples[0].accessPoints[0].details.ssid, "a,\"b");
    EXPECT_EQ(samples[0].accessPoints[0].details.mac, "aa:00:00:00:00:01");
    EXPECT_EQ(samples[1].accessPoints.at(0).signalDbm, -55);
    EXPECT_EQ(samples[1].x, 200);
    EXPECT_EQ(samples[1].content, ContentWiFi);

    ASSERT_TRUE(WriteFileAtomically(path, "1,aa,x,6,loud\n"));
    Begin(CaptureMode::SinglePoint);
    ASSERT_TRUE(Eventually([&] { return failure.contains("line 1"); }));
    EXPECT_EQ(collector.GetCollectorScan(), ScanRequest::Idle);
}

TEST_F(Collecting, AWalkSkipsAFailedScanAndEndsWhenTheyKeepFailing) {
    Use([](int scan, std::stop_token) { return scan == 1 || scan >= 3 ? Status::Failure("gone") : Status::Ok(); });
    std::vector<int> masks;
    QObject::connect(&collector, &Collector::MissingPropertiesChanged, [&](int mask) { masks.push_back(mask); });
    Begin(CaptureMode::Continuous);
    ASSERT_TRUE(Eventually([&] { return failure == "gone"; }));
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[1].accessPoints.at(0).signalDbm, -2);
    EXPECT_EQ(samples[0].link.transmitErrors, 3);
    EXPECT_EQ(samples[0].associatedMac, "aa");
    EXPECT_EQ(masks, std::vector<int>{MissingRoundTrip});
}

TEST_F(Collecting, StopEndsTheWaitAndDropsWhatWasOnItsWay) {
    Use([this](int scan, std::stop_token stop) {
        ++scansBegun;
        if (scan > 0)
            SleepUnlessStopped(stop, 1h);
        return Status::Ok();
    });
    collector.SetCollectorPosition(1, 0);
    Begin(CaptureMode::Continuous);
    while (scansBegun < 2) // without running the event loop, so the first record stays queued
        std::this_thread::sleep_for(1ms);
    Stop();

    collector.SetCollectorPosition(2, 0);
    Begin(CaptureMode::SinglePoint);
    ASSERT_TRUE(Eventually([&] { return !samples.empty(); }));
    EXPECT_EQ(samples[0].x, 2);
}

TEST(Nmea, OnlyCheckedSentencesWithAFixGiveAPosition) {
    const auto munich = ParseNmea("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n");
    ASSERT_TRUE(munich);
    EXPECT_NEAR(munich->latitude, 48.1173, 1e-9);
    EXPECT_NEAR(munich->longitude, 11 + 31 / 60.0, 1e-9);
    const auto vancouver = ParseNmea("noise$GPRMC,225446,A,4916.45,N,12311.12,W,000.5,054.7,191194,020.3,E*68");
    ASSERT_TRUE(vancouver);
    EXPECT_NEAR(vancouver->longitude, -(123 + 11.12 / 60), 1e-9);

    for (const char* sentence : {"$GPGGA,123519,4807.039,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47",
                                 "$GPGGA,123519,4807.038,N,01131.000,E,0,08,0.9,545.4,M,46.9,M,,*46",
                                 "$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", "$*00", "*$", ""})
        EXPECT_FALSE(ParseNmea(sentence)) << sentence;
}

TEST_F(Collecting, AGpsWalkAnchorsAtItsFirstFixAndNoticesTheReceiverGo) {
    const int receiver = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_TRUE(receiver >= 0 && grantpt(receiver) == 0 && unlockpt(receiver) == 0);
    CConfig::SetGPSPort(ptsname(receiver));
    GpsReference found;
    QObject::connect(&collector, &Collector::GpsReferenceFound, [&](const GpsReference& r) { found = r; });
    Use([](int, std::stop_token) { return Status::Ok(); });
    collector.SetCollectorPosition(500, 700);
    Begin(CaptureMode::GPS);

    const auto sendUntil = [&](const std::string& sentence, const std::function<bool()>& done) {
        return Eventually([&] { return write(receiver, sentence.data(), sentence.size()) > 0 && done(); });
    };
    ASSERT_TRUE(sendUntil("$GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*47\r\n",
                          [&] { return !samples.empty(); }));
    EXPECT_EQ(QPoint(samples[0].x, samples[0].y), QPoint(500, 700));
    EXPECT_NEAR(found.gpsPosition.latitude, 48.1173, 1e-9);

    // A thousandth of a minute of latitude is a thousandth of a nautical mile.
    ASSERT_TRUE(sendUntil("$GPGGA,123519,4807.039,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,*46\r\n",
                          [&] { return samples.back().y != 700; }));
    EXPECT_NEAR(samples.back().y, 700 + 1852, 3);

    close(receiver);
    EXPECT_TRUE(Eventually([&] { return failure.contains("disconnected"); }));
}

TEST_F(Collecting, HeldScansFollowInOrder) {
    Use([this](int, std::stop_token) {
        ++scansBegun;
        return Status::Ok();
    });
    {
        const Collector::Hold hold(collector);
        Begin(CaptureMode::Continuous);
        ASSERT_TRUE(Eventually([&] { return scansBegun > 3; }));
        EXPECT_TRUE(samples.empty());
    }
    ASSERT_TRUE(Eventually([&] { return samples.size() >= 3; }));
    for (int scan = 0; scan < 3; ++scan)
        EXPECT_EQ(samples[scan].accessPoints.at(0).signalDbm, -scan);
}
