#include "protocol/SystemMessageReader.h"

#include "protocol/PlainXml.h"
#include "protocol/Samples_test.h"

#include <gtest/gtest.h>

namespace {

/// The message that the general readers make of the text, written again.
std::string ThroughTheDocument(const std::string& text) {
    ClientServerMessage message;
    if (!message.FromDocument(text))
        return "unread";
    return TextOf(message);
}

/// The same, read as FromString reads it.
std::string AsRead(const std::string& text) {
    ClientServerMessage message;
    if (!message.FromString(std::string(text)))
        return "unread";
    return TextOf(message);
}

/// The sample message with `from` replaced by `to`, once.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = sampleSystemMessage;
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(SystemMessageReader, ReadsWhatOurWritersPrintAsTheDocumentDoes) {
    SystemPtr bare(NewSystem());
    NewBarrier(bare.get());
    const std::string texts[] = {
        sampleSystemMessage,
        // No records at all, and a wall without points: elements closed in their start tags.
        MessageText(MSGTYPE_CONTROL, MSG_RESULTSYSTEM, NewSystem()),
        MessageText(MSGTYPE_CONTROL, MSG_SYSTEM, bare.release()),
        // What the plain document's reader passes too: other white space between elements and in end tags, an
        // apostrophe within a value, an end tag of an element without children.
        Edited("</Barrier_>", "</Barrier_\t >"),
        Edited("\n        <AP_", "\r\n \t<AP_"),
        Edited(R"(string="")", R"(string="it's")"),
        Edited(R"(z="0"/>)", R"(z="0"></Vector_>)"),
    };
    for (const std::string& text : texts) {
        std::string given = text;
        std::optional<WrittenSystemMessage> read = ReadWrittenSystemMessage(given);
        ASSERT_TRUE(read) << text;
        ClientServerMessage message(eMsgType(read->type), eMsg(read->code));
        message.SetMsg(read->string);
        message.SetMsg(read->system.release());
        EXPECT_EQ(TextOf(message), ThroughTheDocument(text)) << text;
        EXPECT_EQ(AsRead(text), ThroughTheDocument(text)) << text;
    }
    std::string sample = sampleSystemMessage;
    const std::optional<WrittenSystemMessage> read = ReadWrittenSystemMessage(sample);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type, MSGTYPE_CONTROL);
    EXPECT_EQ(read->code, MSG_SYSTEM);
    ASSERT_TRUE(read->system && read->system->furniture);
    EXPECT_EQ(read->system->furniture->up.z, 1);
}

TEST(SystemMessageReader, LeavesAnyOtherLayoutAsItCameToTheGeneralReaders) {
    Log::setLevel(OUTPUT_NONE);
    const std::string texts[] = {
        Edited(R"(x="5" y="-10")", R"(y="-10" x="5")"),
        Edited(R"( thickness="0.10000000000000001")", ""),
        Edited(R"(<SP_ size="2")", R"(<SP_ extra="1" size="2")"),
        Edited(R"( gain="2")", R"(  gain="2")"),
        Edited(R"(x="7")", R"(x='7')"),
        Edited(R"(z="0"/>)", R"(z="0" />)"),
        Edited("<location x=\"1\" y=\"2\" z=\"3\"/>\n            <forward x=\"0\" y=\"1\" z=\"0\"/>",
               "<forward x=\"0\" y=\"1\" z=\"0\"/>\n            <location x=\"1\" y=\"2\" z=\"3\"/>"),
        Edited("</Barrier_>", "<Other/></Barrier_>"),
        Edited("</System_>", "</System_><System_/>"),
        Edited("<System_", "<stringList><string val=\"a\"/></stringList><System_"),
        Edited(R"(type="1")", R"(type="one")"),
        Edited(R"(string="")", R"(string="a &amp; b")"),
        Edited(R"(receivedPower_dBW="-55.5")", "receivedPower_dBW=\"-55\r.5\""),
        Edited(R"(medium="5")", std::string("medium=\"5\0\"", 11)),
        Edited("</Barrier_>", "</Barrier_x>"),
        Edited("<AP_", "<AP_x"),
        sampleSystemMessage + "<a/>",
        sampleSystemMessage.substr(0, sampleSystemMessage.size() - 30),
    };
    for (const std::string& text : texts) {
        std::string given = text;
        given.reserve(text.size() + PlainAttribute::namePadding);
        EXPECT_FALSE(ReadWrittenSystemMessage(given)) << text;
        EXPECT_EQ(given, text);
        EXPECT_EQ(AsRead(text), ThroughTheDocument(text)) << text;
    }
    Log::Reset();
}

} // namespace
