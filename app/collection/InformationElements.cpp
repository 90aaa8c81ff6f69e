#include "app/collection/InformationElements.h"

#include "app/shell/base/Text.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>

// Layouts and numbers are those of IEEE 802.11-2020, clause 9.4.2.

namespace {

using Bytes = std::span<const std::uint8_t>;

enum ElementId {
    Ssid = 0,
    Rates = 1,
    HtCapabilities = 45,
    Rsn = 48,
    ExtendedRates = 50,
    HtOperation = 61,
    Wapi = 68,
    VhtCapabilities = 191,
    VhtOperation = 192,
    VendorSpecific = 221,
    Extension = 255,
};

constexpr int kCapabilityAdHoc = 0x02;
constexpr int kCapabilityPrivacy = 0x10;
constexpr int kHeCapabilities = 35;
constexpr int kHighest24GhzChannel = 14;

class Elements {
public:
    explicit Elements(const QByteArray& raw) {
        Bytes rest(reinterpret_cast<const std::uint8_t*>(raw.constData()), raw.size());
        while (rest.size() >= 2 && rest.size() - 2 >= rest[1]) {
            m_bodies.emplace(rest[0], rest.subspan(2, rest[1]));
            rest = rest.subspan(2 + rest[1]);
        }
    }

    /// The first body of that kind that is long enough; empty when there is none.
    Bytes Find(ElementId id, std::size_t leastSize = 1, std::initializer_list<std::uint8_t> prefix = {}) const {
        for (auto [found, end] = m_bodies.equal_range(id); found != end; ++found) {
            const Bytes body = found->second;
            if (body.size() >= std::max(leastSize, prefix.size()) &&
                std::ranges::equal(prefix, body.first(prefix.size())))
                return body;
        }
        return {};
    }

private:
    std::multimap<int, Bytes> m_bodies;
};

int Word(Bytes bytes, std::size_t offset) {
    return bytes[offset] | bytes[offset + 1] << 8;
}

/// WPA2 if it offers any key management that WPA2 has. A network that only speaks WPA3 or OWE has no code of its own.
Security RsnSecurity(Bytes rsn) {
    constexpr std::size_t kPairwiseCountAt = 6, kSuiteSize = 4;
    if (rsn.size() < kPairwiseCountAt + 2)
        return Security::WPA2; // the lists are optional, and default to WPA2's
    std::size_t offset = kPairwiseCountAt + 2 + kSuiteSize * Word(rsn, kPairwiseCountAt);
    if (offset == rsn.size())
        return Security::WPA2;
    if (offset + 2 > rsn.size())
        return Security::Unknown;
    int count = Word(rsn, offset);
    for (offset += 2; count > 0 && offset + kSuiteSize <= rsn.size(); --count, offset += kSuiteSize) {
        const bool standard = rsn[offset] == 0x00 && rsn[offset + 1] == 0x0f && rsn[offset + 2] == 0xac;
        constexpr int kLastWpa2Suite = 6; // 802.1X and PSK, plain, with fast transition and with SHA-256
        if (standard && rsn[offset + 3] >= 1 && rsn[offset + 3] <= kLastWpa2Suite)
            return Security::WPA2;
    }
    return Security::Unknown;
}

Security SecurityOf(const Elements& elements, int capability) {
    if (const Bytes rsn = elements.Find(Rsn); !rsn.empty())
        return RsnSecurity(rsn);
    if (!elements.Find(VendorSpecific, 4, {0x00, 0x50, 0xf2, 0x01}).empty())
        return Security::WPA;
    if (!elements.Find(Wapi).empty())
        return Security::Unknown;
    return capability & kCapabilityPrivacy ? Security::WEP : Security::Clear;
}

void ReadWidth(const Elements& elements, _APDetails& ap) {
    constexpr int kSecondaryOffset = 0x03, kAnyWidth = 0x04;
    const Bytes ht = elements.Find(HtOperation, 2);
    if (!ht.empty() && (ht[1] & kSecondaryOffset) && (ht[1] & kAnyWidth))
        ap.width = ChannelWidth::Mhz40;

    enum VhtWidth { Narrow, Wide, Old160, Old80Plus80 };
    const Bytes vht = elements.Find(VhtOperation, 3);
    if (vht.empty() || vht[0] == Narrow || vht[0] > Old80Plus80 || ap.channel <= kHighest24GhzChannel)
        return;
    constexpr int kCentresOf160 = 8, kCentreAboveFirst = 6;
    const int centreGap = vht[2] == 0 ? 0 : std::abs(vht[2] - vht[1]);
    if (vht[0] == Old160 || centreGap == kCentresOf160) {
        ap.width = ChannelWidth::Mhz160;
    } else if (centreGap > 2 * kCentresOf160) {
        ap.width = ChannelWidth::Mhz80Plus80;
        // Surveys name a segment by a channel within it, and the centre's number is none.
        ap.secondaryChannel = std::max(0, vht[2] - kCentreAboveFirst);
    } else {
        ap.width = ChannelWidth::Mhz80;
    }
}

double LegacyRateMbps(const Elements& elements) {
    constexpr int kFastest = 108; // in half Mbit/s; higher numbers are membership selectors, not rates
    int fastest = 0;
    for (const ElementId id : {Rates, ExtendedRates})
        for (const int rate : elements.Find(id))
            if ((rate & 0x7f) <= kFastest)
                fastest = std::max(fastest, rate & 0x7f);
    return fastest / 2.0;
}

double OfdmRateMbps(ChannelWidth width, int mcs, int streams, bool shortGuard) {
    constexpr int kSubcarriers[] = {52, 52, 108, 234, 468, 468};
    constexpr double kBitsPerSubcarrier[] = {0.5, 1, 1.5, 2, 3, 4, 4.5, 5, 6, 20.0 / 3};
    return kSubcarriers[static_cast<int>(width)] * kBitsPerSubcarrier[mcs] * streams / (shortGuard ? 3.6 : 4.0);
}

bool HasShortGuard(Bytes ht, Bytes vht, ChannelWidth width) {
    if (width <= ChannelWidth::Mhz40)
        return !ht.empty() && ht[0] & (width == ChannelWidth::Mhz40 ? 0x40 : 0x20);
    return !vht.empty() && vht[0] & (width == ChannelWidth::Mhz80 ? 0x20 : 0x40);
}

double HtRateMbps(Bytes ht, ChannelWidth width) {
    constexpr int kMcsSetAt = 3, kMcsPerStream = 8;
    width = std::min(width, ChannelWidth::Mhz40);
    for (int mcs = 4 * kMcsPerStream - 1; mcs >= 0; --mcs)
        if (ht[kMcsSetAt + mcs / 8] >> mcs % 8 & 1)
            return OfdmRateMbps(width, mcs % kMcsPerStream, mcs / kMcsPerStream + 1, HasShortGuard(ht, {}, width));
    return 0;
}

/// The few combinations that the standard leaves out, because their bits don't divide among the encoders.
bool IsVhtMcsExcluded(ChannelWidth width, int mcs, int streams) {
    if (mcs != 9)
        return false;
    if (width == ChannelWidth::Mhz20)
        return streams % 3 != 0;
    return width == ChannelWidth::Mhz80 ? streams == 6 : width > ChannelWidth::Mhz80 && streams == 3;
}

double VhtRateMbps(Bytes ht, Bytes vht, ChannelWidth width) {
    constexpr int kMcsMapAt = 4, kUnsupported = 3, kLowestTopMcs = 7;
    double fastest = 0;
    for (int streams = 1; streams <= 8; ++streams) {
        const int code = Word(vht, kMcsMapAt) >> 2 * (streams - 1) & 3;
        if (code == kUnsupported)
            continue;
        const int mcs = kLowestTopMcs + code - IsVhtMcsExcluded(width, kLowestTopMcs + code, streams);
        fastest = std::max(fastest, OfdmRateMbps(width, mcs, streams, HasShortGuard(ht, vht, width)));
    }
    return fastest;
}

} // namespace

QString SsidText(const QByteArray& bytes) {
    if (bytes.count('\0') == bytes.size())
        return {};
    // The pointer form, because the QByteArray one stops at a NUL.
    QString text = XmlSafe(QString::fromUtf8(bytes.constData(), bytes.size()));
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control)
            c = QChar::ReplacementCharacter;
    return text;
}

int ChannelOfFrequency(int megahertz) {
    if (megahertz == 2484)
        return kHighest24GhzChannel;
    if (megahertz >= 2412 && megahertz <= 2472)
        return (megahertz - 2407) / 5;
    if (megahertz >= 4910 && megahertz <= 4980)
        return (megahertz - 4000) / 5;
    if (megahertz >= 5160 && megahertz <= 5885)
        return (megahertz - 5000) / 5;
    return 0;
}

_APDetails DescribeNetwork(int channel, int capability, const QByteArray& raw) {
    const Elements elements(raw);
    const Bytes ssid = elements.Find(Ssid);
    _APDetails ap;
    ap.ssid = SsidText(QByteArray(reinterpret_cast<const char*>(ssid.data()), static_cast<int>(ssid.size())));
    ap.channel = channel;
    ap.infrastructure = !(capability & kCapabilityAdHoc);
    ap.security = SecurityOf(elements, capability);
    ReadWidth(elements, ap);

    const Bytes ht = elements.Find(HtCapabilities, 7);
    const Bytes vht = elements.Find(VhtCapabilities, 6);
    const double legacy = LegacyRateMbps(elements);
    ap.maxRateMbps = static_cast<int>(std::lround(std::max(
        {legacy, ht.empty() ? 0 : HtRateMbps(ht, ap.width), vht.empty() ? 0 : VhtRateMbps(ht, vht, ap.width)})));

    constexpr double kFastestB = 11;
    if (!vht.empty() || !elements.Find(Extension, 1, {kHeCapabilities}).empty())
        ap.protocol = Protocol::AC;
    else if (!ht.empty())
        ap.protocol = Protocol::N;
    else if (channel > kHighest24GhzChannel)
        ap.protocol = Protocol::A;
    else
        ap.protocol = legacy > kFastestB ? Protocol::G : Protocol::B;
    return ap;
}
