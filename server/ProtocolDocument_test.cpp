// docs/protocol.md is all that another client has to go by, so it is held to the bytes that the server exchanges.

#include "protocol/ClientServerMessage.h"
#include "protocol/FrameConnection.h"
#include "protocol/SystemXml.h"
#include "tests/support/RunningServer.h"
#include "tests/support/SampleSystems.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <array>
#include <cstdio>
#include <optional>
#include <regex>
#include <tuple>

using namespace std::chrono_literals;

namespace {

std::string Document() {
    std::ifstream file(HALVERN_PROTOCOL_DOCUMENT);
    if (!file)
        throw std::runtime_error("cannot read " HALVERN_PROTOCOL_DOCUMENT);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

/// The text from a heading of the second level to the next one.
std::string Section(const std::string& document, const std::string& heading) {
    const std::size_t start = document.find("\n## " + heading + "\n");
    if (start == std::string::npos)
        throw std::runtime_error("protocol.md has no section " + heading);
    const std::size_t end = document.find("\n## ", start + 1);
    return document.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::vector<std::string> XmlBlocks(const std::string& section) {
    std::vector<std::string> blocks;
    const std::regex block("```xml\n([^`]*)```");
    for (auto match = std::sregex_iterator(section.begin(), section.end(), block); match != std::sregex_iterator();
         ++match)
        blocks.push_back((*match)[1]);
    return blocks;
}

std::vector<std::string> Matches(const std::string& text, const std::string& pattern) {
    std::vector<std::string> found;
    const std::regex expression(pattern);
    for (auto match = std::sregex_iterator(text.begin(), text.end(), expression); match != std::sregex_iterator();
         ++match)
        found.push_back((*match)[1]);
    return found;
}

/// The attribute names of a table's first column, in their order, from the table after the line that starts so.
std::vector<std::string> TableAttributes(const std::string& section, const std::string& introduction) {
    std::size_t at = section.find("\n" + introduction);
    if (at == std::string::npos)
        throw std::runtime_error("protocol.md does not say " + introduction);
    at = section.find("\n| Attribute", at);
    std::vector<std::string> names;
    for (at = section.find('\n', section.find('\n', at + 1) + 1); at + 1 < section.size() && section[at + 1] == '|';
         at = section.find('\n', at + 1)) {
        const std::string line = section.substr(at + 1, section.find('|', at + 2) - at);
        for (const std::string& name : Matches(line, "`(\\w+)`"))
            names.push_back(name);
    }
    return names;
}

/// The names of an element's attributes as written, in their order.
std::vector<std::string> WrittenAttributes(const std::string& text, const std::string& element) {
    const std::size_t start = text.find("<" + element + " ");
    if (start == std::string::npos)
        return {};
    return Matches(text.substr(start, text.find('>', start) - start), " (\\w+)=\"");
}

TEST(ProtocolDocument, ListsTheAttributesInTheOrderInWhichTheyAreWritten) {
    SystemPtr system(NewSystem());
    MakeWall(*NewBarrier(system.get()), 0, 0, 1, 0, MEDIUM_BRICK, 0.1);
    NewAccessPoint(system.get());
    NewSamplePoint(system.get());
    NewFurniture(system.get());
    ClientServerMessage message(MSGTYPE_CONTROL, MSG_RESULTSYSTEM);
    message.SetMsg(system.release());
    std::string text;
    ASSERT_TRUE(message.ToString(text));

    const std::string section = Section(Document(), "The system");
    for (const auto& [introduction, element, count] : {std::tuple{"`System_` has", "System_", 15U},
                                                       {"`Barrier_` is", "Barrier_", 6U},
                                                       {"`AP_` is", "AP_", 9U},
                                                       {"`SP_` is", "SP_", 6U}}) {
        const std::vector<std::string> listed = TableAttributes(section, introduction);
        EXPECT_EQ(listed.size(), count) << element;
        EXPECT_EQ(listed, WrittenAttributes(text, element));
    }

    const std::size_t furniture = section.find("\n`Furniture_` (");
    ASSERT_NE(furniture, std::string::npos);
    const std::vector<std::string> named =
        Matches(section.substr(furniture, section.find(')', furniture) - furniture), "`(\\w+)`");
    ASSERT_EQ(named.size(), 8U);
    EXPECT_EQ(std::vector(named.begin() + 1, named.begin() + 5), WrittenAttributes(text, "Furniture_"));
    for (std::size_t child = 5; child < named.size(); ++child)
        EXPECT_NE(text.find("<" + named[child] + " ", text.find("<Furniture_")), std::string::npos) << named[child];

    const std::vector<std::string> children = Matches(text, "\n        <(\\w+)");
    EXPECT_EQ(children, (std::vector<std::string>{"Barrier_", "AP_", "SP_", "Furniture_"}));
    EXPECT_NE(section.find("`System_` has the children `Barrier_`, `AP_`, `SP_` and `Furniture_`"), std::string::npos);
}

TEST(ProtocolDocument, TheWorkedExchangeHappensByteForByte) {
    const std::string section = Section(Document(), "One exchange");
    const std::vector<std::string> blocks = XmlBlocks(section);
    ASSERT_EQ(blocks.size(), 3U);
    const std::vector<std::string> lengthBytes = Matches(section, "bytes `([0-9a-f ]+)`");
    ASSERT_EQ(lengthBytes.size(), 1U);
    const std::vector<std::string> closing = Matches(section, "`(<libKestraneMessage[^`]*/>)`");
    ASSERT_EQ(closing.size(), 1U);

    RunningServer server;
    Descriptor socket;
    server.Await([&](int port) { return static_cast<bool>(socket = ConnectToLoopback(port).socket); });

    // The greeting, as raw bytes.
    std::string greeting(4 + blocks[0].size(), '\0');
    ASSERT_EQ(recv(socket.Number(), greeting.data(), greeting.size(), MSG_WAITALL), std::ssize(greeting));
    std::string hex;
    for (std::size_t i = 0; i < 4; ++i) {
        std::array<char, 4> digits{};
        std::snprintf(digits.data(), digits.size(), "%02x", static_cast<unsigned char>(greeting[i]));
        hex += (i == 0 ? "" : " ") + std::string(digits.data());
    }
    EXPECT_EQ(hex, lengthBytes[0]);
    EXPECT_EQ(greeting.substr(4), blocks[0]);

    // The document's system, framed as the document says.
    const std::string& request = blocks[1];
    const auto length = static_cast<std::int32_t>(request.size());
    const std::string frame = std::string(reinterpret_cast<const char*>(&length), sizeof length) + request;
    ASSERT_EQ(send(socket.Number(), frame.data(), frame.size(), MSG_NOSIGNAL), std::ssize(frame));

    FrameConnection connection(std::move(socket));
    std::string received;
    std::string text;
    ClientServerMessage message;
    do {
        ASSERT_EQ(connection.Receive(text, 2min), FrameConnection::Received::Frame);
        ASSERT_TRUE(message.FromString(text));
        if (!message.TestType(MSGTYPE_STATUSREPLY))
            received += text;
    } while (!message.TestMsg(MSG_RESULTSYSTEM) && !message.TestMsg(MSG_UPDATEFAILED));

    // Every line of the shortened answer, up to where it was cut, is what came.
    std::istringstream answer(blocks[2]);
    for (std::string line; std::getline(answer, line);)
        EXPECT_NE(received.find(line.substr(0, line.find("..."))), std::string::npos) << line;
    EXPECT_TRUE(received.starts_with(blocks[2].substr(0, blocks[2].find('\n') + 1)));

    ASSERT_EQ(connection.Send(closing[0]), FrameConnection::Sent::Whole);
    connection.ShutdownSending();
    while (connection.Receive(text, 10s) == FrameConnection::Received::Frame) {
    }
    EXPECT_EQ(server.WaitForExit(), 0) << server.Output();
}

/// A system's message as a document of it prints, the plain way that the writers of both ends must match.
std::string DocumentTextOf(eMsg code, const e_System_& system) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = NewRoot(document, "libKestraneMessage");
    WriteAttribute(root, "type", MSGTYPE_CONTROL);
    WriteAttribute(root, "msg", code);
    WriteAttribute(root, "string", std::string());
    ObjToXML(&system, GetNewElement(root, "System_"));
    return DocumentText(document);
}

TEST(ProtocolDocument, SystemsAndTheirResultsAreWrittenAndReadAsTheirDocumentsHaveThem) {
    // Offices of a few rooms and of a thousand walls, as the planner sends them and as a server on one thread and on
    // several answers them: each text is the one that the document of the same records prints, and reads, in place
    // or through TinyXML-2, into records that print it again.
    const auto readsBack = [](const std::string& text, eMsg code) {
        ClientServerMessage inPlace;
        ClientServerMessage throughDocument;
        if (!inPlace.FromString(std::string(text)) || !throughDocument.FromDocument(text))
            return ::testing::AssertionFailure() << "not read";
        const SystemPtr read = inPlace.TakeSystem();
        const SystemPtr readByDocument = throughDocument.TakeSystem();
        if (!read || !readByDocument || DocumentTextOf(code, *read) != text ||
            DocumentTextOf(code, *readByDocument) != text)
            return ::testing::AssertionFailure() << "read otherwise";
        return ::testing::AssertionSuccess();
    };
    for (const auto& [columns, rows] : {std::pair{3, 2}, {10, 6}, {32, 20}}) {
        SystemPtr sent = OfficeFloor(columns, rows, 10);
        const std::string document = DocumentTextOf(MSG_SYSTEM, *sent);
        ClientServerMessage request(MSGTYPE_CONTROL, MSG_SYSTEM);
        request.SetMsg(sent.release());
        std::string text;
        ASSERT_TRUE(request.ToString(text));
        EXPECT_EQ(text, document) << columns << " x " << rows;
        EXPECT_TRUE(readsBack(text, MSG_SYSTEM)) << columns << " x " << rows;

        for (const char* threads : {"-t1", "-t8"}) {
            RunningServer server({threads});
            std::optional<FrameConnection> connection;
            server.Await([&](int port) {
                OpenedSocket opened = ConnectToLoopback(port);
                if (!opened.socket)
                    return false;
                connection.emplace(std::move(opened.socket));
                return true;
            });
            ASSERT_TRUE(connection);
            ASSERT_EQ(connection->Send(text), FrameConnection::Sent::Whole);
            std::string answer;
            ClientServerMessage message;
            do {
                ASSERT_EQ(connection->Receive(answer, 2min), FrameConnection::Received::Frame);
                message.Reset();
                ASSERT_TRUE(message.FromString(answer));
            } while (!message.TestMsg(MSG_RESULTSYSTEM) && !message.TestMsg(MSG_UPDATEFAILED));
            ASSERT_TRUE(message.TestMsg(MSG_RESULTSYSTEM)) << columns << " x " << rows << " " << threads;
            EXPECT_TRUE(readsBack(answer, MSG_RESULTSYSTEM)) << columns << " x " << rows << " " << threads;
        }
    }
}

} // namespace
