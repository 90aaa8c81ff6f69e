#include "app/collection/ReplayCard.h"

#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

/// The networks of each scan of a recording, or the failure to open it.
struct Played {
    std::vector<std::vector<QString>> ssids;
    QString failure;
};

/// Every byte of the literal, NULs included.
template <std::size_t N>
QByteArray Bytes(const char (&text)[N]) {
    return QByteArray(text, N - 1);
}

Played Play(const ScratchFolder& folder, const char* name, const QByteArray& bytes, int scans) {
    const QString path = QString::fromStdString(folder.File(name));
    EXPECT_TRUE(WriteFileAtomically(path, bytes));
    Played played;
    std::unique_ptr<CLanCard> card;
    if (const Status opened = OpenReplayCard(path, card); !opened) {
        played.failure = opened.Message();
        return played;
    }
    for (int scan = 0; scan < scans; ++scan) {
        std::vector<_APScanInfo> heard;
        EXPECT_TRUE(card->Scan({}, heard));
        auto& ssids = played.ssids.emplace_back();
        for (const _APScanInfo& network : heard)
            ssids.push_back(network.details.ssid);
    }
    return played;
}

TEST(ReplayCard, ReadsEveryByteOfTheRecording) {
    const ScratchFolder folder;
    // A NUL is a control character, which the scanner shows as the replacement character.
    const Played inName =
        Play(folder, "in-name.csv", Bytes("scan,mac,ssid,channel,signal_dbm\n1,aa:01,a\0b,6,-50\n"), 1);
    EXPECT_EQ(inName.failure, "");
    EXPECT_EQ(inName.ssids, (std::vector<std::vector<QString>>{{QString("a") + QChar(0xFFFD) + "b"}}));

    const Played later = Play(folder, "later.csv", Bytes("1,aa:01,a\0,6,-50\n1,aa:02,b,6,-60\n2,aa:01,c,6,-55\n"), 2);
    EXPECT_EQ(later.failure, "");
    EXPECT_EQ(later.ssids, (std::vector<std::vector<QString>>{{QString("a") + QChar(0xFFFD), "b"}, {"c"}}));

    const Played broken = Play(folder, "broken.csv", Bytes("1,aa:01,a,6,-50\n1,aa\0:02,b,six,-60\n"), 1);
    EXPECT_TRUE(broken.failure.contains("line 2 is not")) << broken.failure.toStdString();
}

} // namespace
