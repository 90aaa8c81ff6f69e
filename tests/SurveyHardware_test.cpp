// Records a point with the machine's real adapter by a click in the real window, and prints what it holds.

#include "tests/support/Surveyor.h"

#include <cstdio>

using SurveyHardware = Surveyor;

TEST_F(SurveyHardware, AClickRecordsTheNetworksAround) {
    if (WirelessInterfaces().isEmpty())
        GTEST_SKIP() << "This machine has no wireless adapter.";
    Open(EmptyFloor());
    Press(Qt::Key_1, Qt::AltModifier);
    Click({5000, 2500});
    ASSERT_TRUE(WaitFor([this] { return map.IsIdle(); }));
    ASSERT_EQ(Positions(), std::vector{QPoint(5000, 2500)});

    QStringList networks;
    for (const _APStats& reading : survey.entries.front().readings) {
        const _APDetails& ap = survey.accessPoints.at(reading.apIndex);
        std::printf("%s  %-16s %d dBm\n", qPrintable(ap.mac), qPrintable(ap.ssid), reading.signalDbm);
        networks << ap.ssid;
    }
    // Where the networks are known, name them: HALVERN_TEST_NETWORKS=office,guest
    for (const QString& expected : qEnvironmentVariable("HALVERN_TEST_NETWORKS").split(',', Qt::SkipEmptyParts))
        EXPECT_TRUE(networks.contains(expected)) << expected.toStdString();
}
