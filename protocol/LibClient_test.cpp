#include "protocol/LibClient.h"
#include "protocol/Samples_test.h"
#include "tests/support/TestEnvironment.h"

#include <gmock/gmock.h>

#include <csignal>
#include <fstream>
#include <future>

using namespace std::chrono_literals;
using Received = FrameConnection::Received;

namespace {

bool Eventually(const std::function<bool()>& condition) {
    for (int tries = 0; tries < 30000 && !condition(); ++tries) {
        std::this_thread::sleep_for(1ms);
    }
    return condition();
}

/// The test itself plays the server.
class ClientTest : public testing::Test {
protected:
    void SetUp() override {
        m_client.AddConnectionLostCallback([this] { ++m_losses; });
        Connect();
    }

    void Connect() {
        ASSERT_TRUE(m_client.ConnectToServer(LocalPort(m_listener)));
        m_server.emplace(AcceptConnection(m_listener));
    }

    void Reply(const std::string& text) { ASSERT_EQ(m_server->Send(text), FrameConnection::Sent::Whole); }

    std::string NextRequest() {
        std::string text;
        return m_server->Receive(text, 30s) == Received::Frame ? text : "none";
    }

    Descriptor m_listener = ListenOnAnyLoopbackPort().socket;
    std::optional<FrameConnection> m_server;
    std::atomic<int> m_losses = 0;
    LibClient m_client;
};

TEST_F(ClientTest, SendsASystemAndHandsTheResultToTheCallback) {
    std::promise<SystemPtr> result;
    m_client.AddReceiveMesageCallback([&](ClientServerMessage& message) {
        EXPECT_EQ(message.serverPort, LocalPort(m_listener));
        if (message.TestMsg(MSG_RESULTSYSTEM)) {
            result.set_value(message.TakeSystem());
        }
    });
    ASSERT_TRUE(m_client.SendSystem(SampleSystem().release()));
    EXPECT_EQ(NextRequest(), sampleSystemMessage);
    EXPECT_TRUE(m_client.IsProcessing());

    Reply("not a message");
    Reply(TextOf({MSGTYPE_STATEUPDATE, MSG_UPDATESUCCESS}));
    Reply(MessageText(MSGTYPE_CONTROL, MSG_RESULTSYSTEM, SampleSystem().release()));
    EXPECT_EQ(result.get_future().get()->samplePoints->receivedPower_dBm, -25.5);
    EXPECT_TRUE(m_client.UpdateComplete() && m_client.UpdateSuccessful() && !m_client.IsProcessing());
    m_client.Disconnect();
    EXPECT_EQ(NextRequest(), TextOf({MSGTYPE_CONTROL, MSG_DISCONNECT}));
    EXPECT_EQ(m_losses, 0);
}

TEST_F(ClientTest, StoresRepliesAndFindsOptionsByName) {
    ASSERT_TRUE(m_client.RequestResources());
    for (int code : {14, 16, 17, 18, 19, 20, 21, 22, 23, 25, 27, 28}) {
        EXPECT_EQ(NextRequest(), TextOf({MSGTYPE_GET, eMsg(code)}));
    }
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_APDETAILS, std::vector{SampleAccessPoint("first")}));
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_APDETAILS, std::vector{SampleAccessPoint("second")}));
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_MATERIALNAMES, std::vector<std::string>{"old"}));
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_MATERIALNAMES, std::vector<std::string>{"new"}));
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_VERSION, "beta"));
    ASSERT_TRUE(Eventually([&] { return m_client.GetLibVersion() == "beta"; }));
    EXPECT_EQ(m_client.GetMaterialNames(), std::vector<std::string>{"new"});
    EXPECT_EQ(m_client.GetAPOptions().size(), 2u);
    EXPECT_EQ(m_client.GetAPFromName("second"), SampleAccessPoint("second"));
    EXPECT_FALSE(m_client.GetAPFromName("third"));
}

TEST_F(ClientTest, ADeadServerIsAFailureAndTheClientCanConnectAgain) {
    m_client.SendSystem(NewSystem());
    m_server.reset();
    ASSERT_TRUE(Eventually([&] { return m_losses == 1; }));
    EXPECT_FALSE(m_client.IsConnected());
    EXPECT_FALSE(m_client.GetState());
    EXPECT_TRUE(m_client.UpdateComplete() && !m_client.UpdateSuccessful() && !m_client.IsProcessing());
    EXPECT_FALSE(m_client.SendSystem(NewSystem()));
    EXPECT_FALSE(m_client.IsProcessing());

    Connect();
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_VERSION, "again"));
    EXPECT_TRUE(Eventually([&] { return m_client.GetLibVersion() == "again"; }));
}

TEST_F(ClientTest, TheListenerCanDisconnectItsOwnClient) {
    for (const std::string& text :
         {TextOf({MSGTYPE_CONTROL, MSG_DISCONNECT}), TextOf({MSGTYPE_STATUSREPLY, MSG_SVR_CALCSUCCESS})}) {
        Reply(text);
        EXPECT_EQ(NextRequest(), TextOf({MSGTYPE_CONTROL, MSG_DISCONNECT}));
        EXPECT_TRUE(Eventually([&] { return !m_client.IsConnected(); }));
        Connect();
    }
}

TEST_F(ClientTest, StopServerHalfClosesAndReturnsWhetherOrNotTheServerCloses) {
    {
        const std::jthread server([&] {
            EXPECT_EQ(NextRequest(), TextOf({MSGTYPE_CONTROL, MSG_SHUTDOWN}));
            EXPECT_EQ(NextRequest(), "none");
            m_server.reset();
        });
        m_client.StopServer();
    }
    Connect();
    m_client.StopServer();
    EXPECT_FALSE(m_client.IsConnected());
    EXPECT_EQ(m_losses, 0);
}

TEST_F(ClientTest, FramesOfSeveralThreadsDoNotInterleave) {
    const std::string location(1 << 20, 'x');
    const auto send = [&] {
        for (int i = 0; i < 5; ++i) {
            m_client.SetDataLocation(location);
        }
    };
    const std::jthread first(send);
    const std::jthread second(send);
    const std::string expected = MessageText(MSGTYPE_SET, MSG_DATALOCATION, location);
    for (int i = 0; i < 10; ++i) {
        EXPECT_TRUE(NextRequest() == expected);
    }
}

// What the servers report of their errors stays with the client until it is cleared.
TEST_F(ClientTest, KnowsOfTheLastErrorUntilTheErrorsAreCleared) {
    EXPECT_FALSE(m_client.TestLastError());
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_ERRORLOG, std::vector<std::string>{"first", "second"}));
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_LASTERROR, "second"));
    ASSERT_TRUE(Eventually([&] { return m_client.TestLastError(); }));
    EXPECT_EQ(m_client.GetErrorList(), (std::vector<std::string>{"first", "second"}));

    EXPECT_TRUE(m_client.ClearErrorList());
    EXPECT_FALSE(m_client.TestLastError());
    EXPECT_TRUE(m_client.GetErrorList().empty());
    // A later report is known again.
    Reply(MessageText(MSGTYPE_GETREPLY, MSG_LASTERROR, "third"));
    EXPECT_TRUE(Eventually([&] { return m_client.TestLastError(); }));
}

// The server has no online update: asking for one is refused with a line that says so, never reported as done.
TEST(ClientOperations, AnOnlineUpdateIsRefusedAndLogged) {
    LibClient client;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(client.UpdateOnline());
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("LibClient::UpdateOnline() - the server offers no online update\n"));
}

TEST(ClientProcess, StartsTheProgramWithoutAShellAndEndsOnlyThatProcess) {
    const ScratchFolder folder;
    const std::string program = folder.File("a server; with $odd name");
    std::ofstream(program) << "#!/bin/sh\necho $$ $1 > \"$0.new\"; mv \"$0.new\" \"$0.out\"\nexec sleep 60\n";
    std::filesystem::permissions(program, std::filesystem::perms::owner_all);

    LibClient client;
    EXPECT_FALSE(client.StartTheServerProcess(12001, folder.File("missing")));
    ASSERT_TRUE(client.StartTheServerProcess(12001, program));
    ASSERT_TRUE(Eventually([&] { return std::filesystem::exists(program + ".out"); }));
    pid_t id = 0;
    std::string argument;
    std::ifstream(program + ".out") >> id >> argument;
    EXPECT_EQ(argument, "-p12001");

    LibClient().KillTheServerProcess();
    EXPECT_EQ(kill(id, 0), 0);
    client.KillTheServerProcess();
    EXPECT_NE(kill(id, 0), 0);
}

} // namespace
