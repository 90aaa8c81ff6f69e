#include "app/collection/InformationElements.h"

#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <random>

namespace {

QByteArray Element(int id, const char* hex) {
    const QByteArray body = QByteArray::fromHex(hex);
    return QByteArray(1, char(id)) + char(body.size()) + body;
}

const QByteArray kRatesB = Element(1, "82 84 8b 96");
const QByteArray kRatesOfdm = Element(1, "8c 12 98 24 b0 48 60 6c");
const QByteArray kHtTwoStreams = Element(45, "6200 00 ffff0000"); // short guard at 20 and 40 MHz
const QByteArray kHt40 = Element(61, "24 05");
const QByteArray kVhtThreeStreams = Element(191, "60000000 eaff"); // MCS 0-9, short guard at 80 and 160 MHz
const QByteArray kVht = kRatesOfdm + kHtTwoStreams + kHt40 + kVhtThreeStreams;

} // namespace

// The rates are those of the MCS tables in IEEE 802.11.
TEST(InformationElements, GiveProtocolWidthAndHighestRate) {
    using enum ChannelWidth;
    const struct {
        int channel;
        QByteArray elements;
        Protocol protocol;
        ChannelWidth width;
        int rate;
        int secondary = 0;
    } cases[] = {
        {1, kRatesB, Protocol::B, Mhz20, 11},
        {1, kRatesB + Element(50, "30 48 60 6c ff"), Protocol::G, Mhz20, 54},
        {36, kRatesOfdm, Protocol::A, Mhz20, 54},
        {6, kHtTwoStreams, Protocol::N, Mhz20, 144},
        {6, Element(45, "0000 00 ff000000"), Protocol::N, Mhz20, 65},
        {36, kHtTwoStreams + kHt40, Protocol::N, Mhz40, 300},
        {36, kHtTwoStreams + Element(191, "00000000 feff"), Protocol::AC, Mhz20, 144},
        {36, Element(191, "00000000 feff"), Protocol::AC, Mhz20, 78},
        {36, kVht + Element(192, "00 00 00"), Protocol::AC, Mhz40, 600},
        {36, kVht + Element(192, "01 2a 00"), Protocol::AC, Mhz80, 1300},
        {36, kVht + Element(192, "01 2a 32"), Protocol::AC, Mhz160, 2340},
        {36, kVht + Element(192, "02 32 00"), Protocol::AC, Mhz160, 2340},
        {36, kVht + Element(192, "01 2a 9b"), Protocol::AC, Mhz80Plus80, 2340, 149},
        {6, kHtTwoStreams + Element(255, "23 00"), Protocol::AC, Mhz20, 144},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.elements.toHex(' ').toStdString());
        const _APDetails ap = DescribeNetwork(c.channel, 1, c.elements);
        EXPECT_EQ(ap.protocol, c.protocol);
        EXPECT_EQ(ap.width, c.width);
        EXPECT_EQ(ap.maxRateMbps, c.rate);
        EXPECT_EQ(ap.secondaryChannel, c.secondary);
    }
}

TEST(InformationElements, NeverCallAnEncryptedNetworkClear) {
    constexpr int kOpen = 0x01, kPrivacy = 0x11;
    const std::tuple<int, QByteArray, Security> cases[] = {
        {kOpen, Element(221, "0050f202 0101"), Security::Clear},
        {kPrivacy, {}, Security::WEP},
        {kPrivacy, Element(221, "0050f202") + Element(221, "0050f201 0100"), Security::WPA},
        {kPrivacy, Element(48, "0100 000fac04 0100 000fac04 0100 000fac02"), Security::WPA2},
        {kPrivacy, Element(48, "0100 000fac04 0100 000fac04 0200 000fac08 000fac02"), Security::WPA2},
        {kPrivacy, Element(48, "0100 000fac04 0100 000fac04 0100 000fac08"), Security::Unknown}, // WPA3
        {kOpen, Element(48, "0100 000fac04 0100 000fac04 0100 000fac12"), Security::Unknown},    // OWE
        {kOpen, Element(48, "0100 000fac04 ffff"), Security::Unknown},
    };
    for (const auto& [capability, elements, security] : cases)
        EXPECT_EQ(DescribeNetwork(1, capability, elements).security, security) << elements.toHex(' ').data();
    EXPECT_FALSE(DescribeNetwork(1, 0x02, {}).infrastructure);
}

TEST(InformationElements, NamesAreMadeSafeAndOtherBandsHaveNoChannel) {
    EXPECT_EQ(DescribeNetwork(1, 1, Element(0, "000000")).ssid, "");
    EXPECT_EQ(DescribeNetwork(1, 1, Element(0, "61 00 c3bc ff 0a 62")).ssid, "a\uFFFDü\uFFFD\uFFFDb");
    for (const auto& [megahertz, channel] :
         {std::pair{2412, 1}, {2484, 14}, {5180, 36}, {5825, 165}, {5955, 0}, {58320, 0}})
        EXPECT_EQ(ChannelOfFrequency(megahertz), channel);
}

TEST(InformationElements, SurviveAnyDamage) {
    const QByteArray sound = Element(0, "6162") + kVht + Element(192, "01 2a 9b") +
                             Element(48, "0100 000fac04 0100 000fac04 0100 000fac02") + Element(221, "0050f201");
    std::mt19937 random(1);
    for (int round = 0; round < 20'000; ++round) {
        QByteArray damaged = sound.left(1 + int(random() % sound.size()));
        for (int flips = 0; flips < 3; ++flips)
            damaged[int(random() % damaged.size())] = char(random() % (round % 2 ? 256 : 8));
        damaged.squeeze();
        ASSERT_LE(DescribeNetwork(36, 0x11, damaged).maxRateMbps, 6933);
    }
}
