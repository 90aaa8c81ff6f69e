#include "protocol/Samples_test.h"
#include "protocol/SystemWrapper.h"

#include <gtest/gtest.h>

#include <random>

namespace {

/// The UTF-8 bytes of one character.
std::string Utf8(char32_t code) {
    std::string bytes;
    if (code < 0x80) {
        bytes += static_cast<char>(code);
    } else if (code < 0x800) {
        bytes += static_cast<char>(0xC0 | code >> 6);
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        bytes += static_cast<char>(0xE0 | code >> 12);
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        bytes += static_cast<char>(0xF0 | code >> 18);
        bytes += static_cast<char>(0x80 | (code >> 12 & 0x3F));
        bytes += static_cast<char>(0x80 | (code >> 6 & 0x3F));
        bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
    return bytes;
}

std::string Message(const std::string& string, const std::string& item) {
    return R"(<libKestraneMessage type="6" msg="18" string=")" + string + R"("><stringList><string val=")" + item +
           R"("/></stringList></libKestraneMessage>)";
}

TEST(XmlReferences, TheFiveEntitiesAndCharacterReferencesReadAsWhatTheyStandFor) {
    const std::pair<const char*, std::string> cases[] = {
        {"x&amp;y&lt;z&gt;&quot;&apos;", "x&y<z>\"'"},
        {"&#65;&#x42;&#x00000043;", "ABC"},
        {"&#x10FFFF;&#xe000;&#55295;", Utf8(0x10FFFF) + Utf8(0xE000) + Utf8(0xD7FF)},
        {"&#9;&#10;&#13;&#32;", "\t\n\r "},
    };
    for (const auto& [written, expected] : cases) {
        ClientServerMessage message;
        ASSERT_TRUE(message.FromString(Message(written, "&amp;"))) << written;
        std::string text;
        message.GetMsg(text);
        EXPECT_EQ(text, expected) << written;
        std::vector<std::string> items;
        message.GetMsg(items);
        EXPECT_EQ(items, std::vector<std::string>{"&"});
    }
}

TEST(XmlReferences, AnyOtherReferenceMakesTheTextMalformed) {
    const char* refused[] = {
        "x&amp;y&bogus;z &lt;&q", // was read as "x&ymbogus;z <;q"
        "&q",
        "a & b",
        "&amp",
        "&;",
        "&AMP;",
        "&nbsp;",
        "&#;",
        "&#x;",
        "&#12a;",
        "&#-1;",
        "&#X41;",
        "&#0;",
        "&#x0;",
        "&#8;",
        "&#xD800;",
        "&#xFFFE;",
        "&#xFFFF;",
        "&#x110000;",
        "&#99999999999999999999;",
    };
    for (const char* value : refused) {
        for (const bool inTheList : {false, true}) {
            ClientServerMessage message(MSGTYPE_SET, MSG_THREADED);
            message.SetMsg("kept");
            EXPECT_FALSE(message.FromString(inTheList ? Message("", value) : Message(value, ""))) << value;
            EXPECT_TRUE(message.TestType(MSGTYPE_SET) && message.TestMsg(MSG_THREADED) && message.TestMsg("kept"));
        }
        System_ wrapper(SampleSystem().release());
        EXPECT_FALSE(wrapper.FromXMLText(std::string("<System_ xMin='1'><AP_ x='") + value + "'/></System_>"));
        EXPECT_EQ(wrapper.record->xMin, -1) << value;
    }
    // What looks like a comment inside a value hides nothing.
    ClientServerMessage hidden;
    EXPECT_FALSE(hidden.FromString(R"(<m string="<!--" x="&bogus;" y="-->"/>)"));
    // Markup in which "&" is no reference at all.
    for (const char* text :
         {"<!-- & &bogus; --><m string='a'/>", "<m string='a'><![CDATA[&bogus; &]]></m>", "<?pi & ?><m string='a'/>"}) {
        ClientServerMessage message;
        EXPECT_TRUE(message.FromString(text)) << text;
        EXPECT_TRUE(message.TestMsg("a")) << text;
    }
}

/// A character chosen to catch faults: markup, white space, the edges of the ranges that XML allows, and plain text.
char32_t RandomCharacter(std::mt19937& random) {
    static const char32_t chosen[] = {'&',  '<',  '>',  '"',  '\'',  ';',   '#',    'x',    ' ',    '\t',    '\n',
                                      '\r', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0xD7FF, 0xE000, 0xFFFD, 0x10000, 0x10FFFF};
    if (random() % 2)
        return chosen[random() % std::size(chosen)];
    return 'a' + random() % 26;
}

/// One way of writing the character in a double-quoted attribute, picked at random among those that XML allows.
std::string Encoded(char32_t code, std::mt19937& random) {
    static const std::pair<char32_t, const char*> entities[] = {
        {'&', "&amp;"}, {'<', "&lt;"}, {'>', "&gt;"}, {'"', "&quot;"}, {'\'', "&apos;"}};
    // Attribute values have their line ends and, in XML, their white space normalised; references keep them.
    const bool literalAllowed =
        code != '&' && code != '<' && code != '"' && code != '\t' && code != '\n' && code != '\r';
    for (;;) {
        switch (random() % 4) {
        case 0:
            if (literalAllowed)
                return Utf8(code);
            break;
        case 1:
            for (const auto& [character, entity] : entities) {
                if (character == code)
                    return entity;
            }
            break;
        case 2:
            return "&#" + std::to_string(static_cast<std::uint32_t>(code)) + ";";
        default: {
            char hex[16];
            std::snprintf(hex, sizeof hex, random() % 2 ? "&#x%X;" : "&#x%04x;", static_cast<unsigned>(code));
            return hex;
        }
        }
    }
}

TEST(Mutation, ReferencesReadBackAsWhatWasWrittenAndUndefinedOnesAreRefused) {
    Log::setLevel(OUTPUT_NONE);
    // Each is refused on its own, and leaves any reference that it lands in unfinished.
    const char* undefined[] = {"&bogus;", "& ", "&AMP;", "&#0;", "&#xD800;", "&#x110000;", "&#;"};
    std::mt19937 random(18);
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        std::string values[2];
        std::string written[2];
        for (int which = 0; which < 2; ++which) {
            for (unsigned length = random() % 12; length > 0; --length) {
                const char32_t code = RandomCharacter(random);
                values[which] += Utf8(code);
                written[which] += Encoded(code, random);
            }
        }
        const bool spoilt = random() % 4 == 0;
        if (spoilt) {
            std::string& target = written[random() % 2];
            target.insert(random() % (target.size() + 1), undefined[random() % std::size(undefined)]);
        }
        const std::string text = Message(written[0], written[1]);
        ClientServerMessage message;
        message.SetMsg("before");
        if (spoilt) {
            EXPECT_FALSE(message.FromString(text)) << text;
            EXPECT_TRUE(message.TestMsg("before")) << text;
            ++refused;
            continue;
        }
        ASSERT_TRUE(message.FromString(text)) << text;
        std::string string;
        std::vector<std::string> items;
        message.GetMsg(string);
        message.GetMsg(items);
        ASSERT_EQ(string, values[0]) << text;
        ASSERT_EQ(items, std::vector<std::string>{values[1]}) << text;
    }
    EXPECT_GT(refused, 500);
    Log::Reset();
}

TEST(Mutation, EveryMessageOurWritersProduceReadsBackByteForByte) {
    // Every byte but NUL, which ends a C string, and CR, which XML turns into a line feed.
    std::string alphabet;
    for (int byte = 1; byte < 256; ++byte) {
        if (byte != '\r')
            alphabet += static_cast<char>(byte);
    }
    std::mt19937 random(1802);
    const auto text = [&] {
        std::string made;
        for (unsigned length = random() % 24; length > 0; --length)
            made += alphabet[random() % alphabet.size()];
        return made;
    };
    for (int round = 0; round < 2000; ++round) {
        const std::string string = text();
        const std::vector<std::string> items{text(), text(), "&amp;" + text()};
        ClientServerMessage message(MSGTYPE_GETREPLY, MSG_APNAMES);
        message.SetMsg(string);
        message.SetMsg(items);
        ClientServerMessage read;
        ASSERT_TRUE(read.FromString(TextOf(message))) << TextOf(message);
        EXPECT_TRUE(read.TestMsg(string));
        std::vector<std::string> readItems;
        read.GetMsg(readItems);
        ASSERT_EQ(readItems, items);

        // An option travels as XML inside an attribute, and so is escaped twice.
        const std::vector options{SampleAccessPoint(text()), SampleAccessPoint(text())};
        ClientServerMessage optionsRead;
        ASSERT_TRUE(optionsRead.FromString(MessageText(MSGTYPE_GETREPLY, MSG_APDETAILS, options)));
        std::vector<AccessPointOption> readOptions;
        optionsRead.GetMsg(readOptions);
        ASSERT_EQ(readOptions, options);
    }
}

} // namespace
