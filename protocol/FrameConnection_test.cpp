#include "protocol/FrameConnection.h"

#include <sys/socket.h>

using namespace std::chrono_literals;
using Received = FrameConnection::Received;
using Sent = FrameConnection::Sent;

namespace {

std::string Length(std::int32_t length) {
    return {reinterpret_cast<const char*>(&length), sizeof length};
}

class FrameTest : public testing::Test {
protected:
    void Write(const std::string& bytes) {
        ASSERT_EQ(send(m_peer.Number(), bytes.data(), bytes.size(), 0), std::ssize(bytes));
    }

    Descriptor m_listener = ListenOnAnyLoopbackPort().socket;
    Descriptor m_peer = ConnectToLoopback(LocalPort(m_listener)).socket;
    FrameConnection m_connection{AcceptConnection(m_listener)};
    std::string m_text;
};

TEST_F(FrameTest, AFrameThatArrivesAByteAtATimeIsDeliveredWhole) {
    for (char byte : Length(3) + "abc") {
        EXPECT_EQ(m_connection.Receive(m_text, 2ms), Received::TimedOut);
        Write({byte});
    }
    EXPECT_EQ(m_connection.Receive(m_text, waitForever), Received::Frame);
    EXPECT_EQ(m_text, "abc");
}

TEST_F(FrameTest, EmptyAndNegativeLengthsAreSkippedAndAbsurdOnesRefused) {
    Write(Length(0) + Length(-7) + Length(1) + "x" + Length(FrameConnection::maxFrameBytes + 1));
    EXPECT_EQ(m_connection.Receive(m_text, waitForever), Received::Frame);
    EXPECT_EQ(m_text, "x");
    EXPECT_EQ(m_connection.Receive(m_text, waitForever), Received::TooLong);
}

TEST_F(FrameTest, WhatAVanishedPeerSentIsStillReadAndSendingRaisesNoSignal) {
    Write(Length(3) + "bye" + Length(9) + "cut");
    m_peer.Close();
    while (m_connection.Send("anyone there?") == Sent::Whole) {
    }
    EXPECT_EQ(m_connection.Receive(m_text, 0ms), Received::Frame);
    EXPECT_EQ(m_text, "bye");
    EXPECT_EQ(m_connection.Receive(m_text, 0ms), Received::Closed);
}

TEST_F(FrameTest, AFrameLargerThanTheSocketBuffersArrivesIntact) {
    std::string large;
    for (int i = 0; large.size() < (12u << 20); ++i) {
        large += std::to_string(i);
    }
    FrameConnection peer(std::move(m_peer));
    const std::jthread sender([&] { EXPECT_EQ(peer.Send(large), Sent::Whole); });
    EXPECT_EQ(m_connection.Receive(m_text, waitForever), Received::Frame);
    EXPECT_TRUE(m_text == large);
}

TEST_F(FrameTest, AWakeEventEndsEveryKindOfWait) {
    const WakeEvent wake;
    wake.Raise();
    EXPECT_EQ(m_connection.Receive(m_text, waitForever, &wake), Received::Woken);
    EXPECT_FALSE(AcceptConnection(m_listener, &wake));
    const std::string unread(1 << 20, 'x');
    while (m_connection.Send(unread, &wake) == Sent::Whole) {
    }
    wake.Clear();
    EXPECT_EQ(m_connection.Receive(m_text, 1ms, &wake), Received::TimedOut);
}

TEST_F(FrameTest, PortsOutOfRangeOrInUseFailToListen) {
    for (int port : {0, -1, 65536 + 12000, LocalPort(m_listener)}) {
        const OpenedSocket opened = ListenOnLoopback(port);
        EXPECT_FALSE(opened.socket) << port;
        EXPECT_STREQ(opened.failedCall, "bind");
    }
}

} // namespace
