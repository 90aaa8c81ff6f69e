#include "protocol/PlainXml.h"
#include "protocol/Samples_test.h"
#include "protocol/SystemWrapper.h"
#include "protocol/SystemXml.h"
#include "protocol/XmlReferences.h"
#include "tests/support/TestEnvironment.h"

#include <tinyxml2.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <random>
#include <thread>
#include <utility>

namespace {

SystemPtr ReadSystem(const std::string& element) {
    ClientServerMessage message;
    EXPECT_TRUE(message.FromString("<m>" + element + "</m>"));
    return message.TakeSystem();
}

TEST(Message, WritesTheAgreedBytesWhateverTheLocale) {
    const DecimalCommaLocale german;
    EXPECT_EQ(TextOf({MSGTYPE_STATUSQUERY, MSG_NONE}), "<libKestraneMessage type=\"7\" msg=\"0\" string=\"\"/>\n");
    EXPECT_EQ(MessageText(MSGTYPE_CONTROL, MSG_SYSTEM, SampleSystem().release()), sampleSystemMessage);

    ClientServerMessage read;
    ASSERT_TRUE(read.FromString(sampleSystemMessage));
    EXPECT_EQ(TextOf(read), sampleSystemMessage);
}

/// The text of a message as a document of it prints: the plain way that the message's own writer must match.
std::string DocumentTextOf(eMsgType type, eMsg code, const std::string& string, const std::vector<std::string>& items,
                           const e_System_* system) {
    tinyxml2::XMLDocument document;
    tinyxml2::XMLElement* root = NewRoot(document, "libKestraneMessage");
    WriteAttribute(root, "type", type);
    WriteAttribute(root, "msg", code);
    WriteAttribute(root, "string", string);
    if (!items.empty()) {
        tinyxml2::XMLElement* list = GetNewElement(root, "stringList");
        for (const std::string& item : items)
            WriteAttribute(GetNewElement(list, "string"), "val", item);
    }
    if (system)
        ObjToXML(system, GetNewElement(root, "System_"));
    return DocumentText(document);
}

TEST(Message, IsWrittenAsADocumentOfItWouldPrint) {
    // Every kind of record, lists of several and of none, chained locations, markup and numbers of every sort.
    const auto full = [] {
        SystemPtr system = SampleSystem();
        *NewBarrier(system.get()) = {NewVector(-0.0, 1e300, -4.9e-324), 0, 3, 0, MEDIUM_BRICK, true, true};
        system->barriers->next->points->next = NewVector(1.0 / 3, -2.5e-7, 12345678.9);
        system->barriers->next->points->next->next = NewVector(HUGE_VAL, -HUGE_VAL, 0.1);
        system->accessPoints->location.next = NewVector(9, 8, 7);
        *NewSamplePoint(system.get()) = {{1, 1, 1}, 0.5, 1, -1e-9, -0.000123, 0, -7};
        system->rayGap = std::nan("");
        return system;
    };
    const auto none = [] { return SystemPtr(); };
    const auto empty = [] { return SystemPtr(NewSystem()); };

    const std::string markup = "a \"b\" & <c> 'd'\n\te";
    const std::vector<std::pair<std::string, std::vector<std::string>>> texts = {
        {"", {}}, {markup, {}}, {"", {markup, "", " padded "}}, {"ok", {"one"}}};
    for (const auto& [string, items] : texts) {
        for (const std::function<SystemPtr()>& make : {std::function<SystemPtr()>(none), {empty}, {full}}) {
            ClientServerMessage message(MSGTYPE_CONTROL, MSG_SYSTEM);
            if (!string.empty())
                message.SetMsg(string);
            if (!items.empty())
                message.SetMsg(items);
            SystemPtr system = make();
            const e_System_* held = system.get();
            if (system)
                message.SetMsg(system.release());
            std::string text;
            ASSERT_TRUE(message.ToString(text));
            EXPECT_EQ(text, DocumentTextOf(MSGTYPE_CONTROL, MSG_SYSTEM, string, items, held))
                << string << " " << items.size() << " " << (held ? held->barriers != nullptr : false);
        }
    }
    // Whatever a text holds, it is escaped as the printer escapes it: a text with nothing to escape is written
    // without the printer.
    for (int byte = 1; byte < 256; ++byte) {
        const std::string string = "a" + std::string(1, static_cast<char>(byte)) + "b";
        ClientServerMessage message(MSGTYPE_GETREPLY, MSG_APNAMES);
        message.SetMsg(string);
        message.SetMsg(std::vector<std::string>{string});
        EXPECT_EQ(TextOf(message), DocumentTextOf(MSGTYPE_GETREPLY, MSG_APNAMES, string, {string}, nullptr)) << byte;
    }
}

TEST(Message, ManyNumbersThatRepeatAndCollideAreWrittenAsADocumentWouldPrintThem) {
    // Thousands of values, each met again among others, so that the kept texts of the printer are found, missed and
    // replaced, and values that differ only in their sign or their last bit.
    SystemPtr system(NewSystem());
    std::mt19937 random(5);
    std::uniform_int_distribution<int> some(0, 300);
    for (int i = 0; i < 3000; ++i) {
        const double value = i % 7 == 0 ? std::nextafter(1.0 / (1 + some(random)), 2.0) : 1.0 / (1 + some(random));
        *NewSamplePoint(system.get()) = {
            {value, -value, i % 2 ? 0.0 : -0.0}, value * 3, value, -value, value / 7, 0.0, i};
    }
    const e_System_* held = system.get();
    ClientServerMessage message(MSGTYPE_CONTROL, MSG_SYSTEM);
    message.SetMsg(system.release());
    std::string text;
    ASSERT_TRUE(message.ToString(text));
    EXPECT_EQ(text, DocumentTextOf(MSGTYPE_CONTROL, MSG_SYSTEM, "", {}, held));
}

TEST(Message, IsWrittenInPartsOnAnyThreadsAsItIsWrittenAlone) {
    // Lists of every kind, from none to far more records than parts, each record's points from none to three, and no
    // two numbers alike, so that a part taken in twice, left out or out of turn shows.
    const auto system = [](int records) {
        SystemPtr made(NewSystem());
        for (int i = 0; i < records; ++i) {
            const double value = 1.0 / (i + 3);
            e_Barrier_& wall = *NewBarrier(made.get());
            wall = {nullptr, value, 2 * value, value / 5, MEDIUM_BRICK, i % 2 == 0, i % 3 == 0};
            for (int point = 0; point < i % 4; ++point) {
                e_Vector_* corner = NewVector(value, -point, value * point);
                corner->next = std::exchange(wall.points, corner);
            }
            *NewSamplePoint(made.get()) = {{value, -value, 1}, 1, value, -value, value * 7, 0, 4 * i + 1};
            if (i % 5 == 0)
                *NewAccessPoint(made.get()) = {{value, 2, 3},     1 + i % 11, value, 0.25, 2,
                                               RADPATTERN_DIPOLE, 0,          0,     0,    0};
            if (i % 7 == 0)
                *NewFurniture(made.get()) = {i % 4, value, 1, 2, {value, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        }
        return made;
    };
    // Each part on a thread of its own, or all in the reverse order on this thread: neither may change the text.
    std::size_t mostParts = 0;
    const auto onThreads = [&](int threads) {
        return PrintingCrew{threads, [&mostParts](std::size_t parts, const std::function<void(std::size_t)>& work) {
                                mostParts = std::max(mostParts, parts);
                                std::vector<std::thread> started;
                                for (std::size_t part = 0; part < parts; ++part)
                                    started.emplace_back(work, part);
                                for (std::thread& thread : started)
                                    thread.join();
                            }};
    };
    const auto backwards = [&](int threads) {
        return PrintingCrew{threads, [&mostParts](std::size_t parts, const std::function<void(std::size_t)>& work) {
                                mostParts = std::max(mostParts, parts);
                                for (std::size_t part = parts; part-- > 0;)
                                    work(part);
                            }};
    };
    for (const int records : {0, 1, 15, 16, 31, 32, 33, 100, 1000}) {
        ClientServerMessage message(MSGTYPE_CONTROL, MSG_RESULTSYSTEM);
        SystemPtr held = system(records);
        const std::string document = DocumentTextOf(MSGTYPE_CONTROL, MSG_RESULTSYSTEM, "", {}, held.get());
        message.SetMsg(held.release());
        ASSERT_EQ(TextOf(message), document) << records;
        for (const int threads : {1, 2, 3, 8, 64}) {
            for (const PrintingCrew& crew : {onThreads(threads), backwards(threads)}) {
                mostParts = 0;
                std::string text;
                ASSERT_TRUE(message.ToString(text, &crew));
                EXPECT_EQ(text, document) << records << " records on " << threads << " threads";
                // A list of a thousand is shared among eight threads, and one of a handful is not worth waking them.
                if (threads == 8 && records == 1000) {
                    EXPECT_EQ(mostParts, 8U);
                }
                if (records <= 15 || threads == 1) {
                    EXPECT_EQ(mostParts, 0U);
                }
            }
        }
    }
}

TEST(Message, ListsAndOptionsSurviveMarkupInTheirTexts) {
    const std::vector<std::string> items{"a \"b\" & <c>", "", " padded "};
    ClientServerMessage message;
    ASSERT_TRUE(message.FromString(MessageText(MSGTYPE_GETREPLY, MSG_APNAMES, items)));
    std::vector<std::string> readItems{"stale"};
    message.GetMsg(readItems);
    EXPECT_EQ(readItems, items);

    message.Reset();
    message.FromString(MessageText(MSGTYPE_GETREPLY, MSG_APDETAILS, std::vector{SampleAccessPoint()}));
    std::vector<AccessPointOption> accessPoints;
    message.GetMsg(accessPoints);
    EXPECT_EQ(accessPoints, std::vector{SampleAccessPoint()});

    std::string text;
    const AntennaOption antenna = SampleAntenna();
    ObjToString(&antenna, text);
    EXPECT_EQ(text, R"(<ANT brand="Maker" name="Panel" description="Flat" link="">
    <frequency>
        <listValue val="2400"/>
    </frequency>
    <hBeamWidth>
        <listValue key="2400" val="-1"/>
    </hBeamWidth>
    <vBeamWidth>
        <listValue key="2400" val="30"/>
    </vBeamWidth>
</ANT>
)");
    AntennaOption readAntenna;
    EXPECT_TRUE(ObjFromString(&readAntenna, text));
    EXPECT_EQ(readAntenna, antenna);
    EXPECT_FALSE(ObjFromString(&readAntenna, "<ANT"));
}

TEST(Message, KeepsWhatATextDoesNotSay) {
    ClientServerMessage message(MSGTYPE_SET, MSG_THREADED);
    message.SetMsg("True");
    for (const char* broken : {"", "no xml", "<a type='1'", "<a type='1'></b>"}) {
        EXPECT_FALSE(message.FromString(broken)) << broken;
    }
    EXPECT_TRUE(message.FromString("<other type='x' msg='99'/>"));
    EXPECT_TRUE(message.TestType(MSGTYPE_SET));
    EXPECT_TRUE(message.TestMsg(eMsg(99)));
    bool flag = false;
    EXPECT_FALSE(message.GetMsg(flag));
    EXPECT_FALSE(message.TakeSystem());
}

/// ` a0="1" a1="1"` and so on.
std::string Attributes(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text;
}

TEST(Message, AnElementWithMoreAttributesThanAnyOfOursIsRefusedBeforeItIsParsed) {
    const std::string head = R"(<libKestraneMessage type="1" msg="3" string="s")";
    const struct {
        std::string text;
        bool read;       ///< the whole message
        bool headIsRead; ///< its type, code and string when the whole is refused
    } cases[] = {
        {head + "><System_><AP_" + Attributes(100) + "/></System_></libKestraneMessage>", true, true},
        {head + "><System_><AP_" + Attributes(101) + "/></System_></libKestraneMessage>", false, true},
        {head + Attributes(97) + "><System_/></libKestraneMessage>", true, true},
        {head + Attributes(98) + "><System_/></libKestraneMessage>", false, false},
        // What only looks like attributes counts for nothing.
        {head + "><System_ xMin='" + std::string(500, '=') + "'/></libKestraneMessage>", true, true},
        {head + "><!--" + Attributes(200) + " --><System_/></libKestraneMessage>", true, true},
        {head + "><![CDATA[<a " + Attributes(200) + ">]]><System_/></libKestraneMessage>", true, true},
    };
    for (const auto& [text, read, headIsRead] : cases) {
        ClientServerMessage message;
        EXPECT_EQ(message.FromString(text), read) << text.substr(0, 80);
        EXPECT_EQ(message.TestType(MSGTYPE_CONTROL) && message.TestMsg(MSG_SYSTEM) && message.TestMsg("s"), headIsRead);
        EXPECT_EQ(message.TakeSystem() != nullptr, read);
    }

    // The parser would take minutes over these.
    const auto start = std::chrono::steady_clock::now();
    ClientServerMessage message;
    EXPECT_FALSE(
        message.FromString(head + "><System_><AP_" + Attributes(160'000) + "/></System_></libKestraneMessage>"));
    System_ wrapper(NewSystem());
    EXPECT_FALSE(wrapper.FromXMLText("<System_" + Attributes(160'000) + "/>"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
}

TEST(SystemXml, MissingAndUnreadableValuesKeepTheirDefaults) {
    const SystemPtr system = ReadSystem(R"(<System_ height="tall" rayGap=" +2.5m" traceLimit="7.9" only2d="0">
        <SP_/><Barrier_ vertical="maybe"><Vector_ y="2"/></Barrier_><Unknown/>
        <SP_ size="3"><location x="1"/><location x="2"/></SP_><AP_/></System_>)");
    EXPECT_EQ(system->height, 3.0);
    EXPECT_EQ(system->rayGap, 2.5);
    EXPECT_EQ(system->traceLimit, 7);
    EXPECT_FALSE(system->only2d);
    EXPECT_EQ(system->failPowerValue, -100);
    EXPECT_TRUE(system->barriers->vertical);
    EXPECT_EQ(system->barriers->points->x, 0);
    EXPECT_EQ(system->barriers->points->y, 2);
    EXPECT_EQ(system->accessPoints->channel, 1);
    EXPECT_EQ(system->accessPoints->power, 0.1);
    EXPECT_EQ(system->samplePoints->simElementID, -1);
    ASSERT_TRUE(system->samplePoints->next);
    EXPECT_EQ(system->samplePoints->next->size, 3);
    EXPECT_EQ(system->samplePoints->next->location.next->x, 2);
}

TEST(SystemXml, AttributesInAnyOrderReadAsInTheOrderWritten) {
    // Written order, reversed, shuffled with strangers between, and with some missing.
    for (
        const char* barrier : {
            R"(<Barrier_ height_lower="0.5" height_upper="2.5" thickness="0.2" medium="3" vertical="0" thinBarrier="1"/>)",
            R"(<Barrier_ thinBarrier="1" vertical="0" medium="3" thickness="0.2" height_upper="2.5" height_lower="0.5"/>)",
            R"(<Barrier_ medium="3" a="1" height_upper="2.5" thinBarrier="1" b="" height_lower="0.5" vertical="0" )"
            R"(thickness="0.2"/>)",
            R"(<Barrier_ thickness="0.2" medium="3" height_lower="0.5" thinBarrier="1" vertical="0" height_upper="2.5"/>)",
        }) {
        const SystemPtr system = ReadSystem(std::string("<System_>") + barrier + "</System_>");
        ASSERT_TRUE(system->barriers) << barrier;
        const e_Barrier_& read = *system->barriers;
        EXPECT_EQ(read.height_lower, 0.5) << barrier;
        EXPECT_EQ(read.height_upper, 2.5) << barrier;
        EXPECT_EQ(read.thickness, 0.2) << barrier;
        EXPECT_EQ(read.medium, eMedium(3)) << barrier;
        EXPECT_FALSE(read.vertical) << barrier;
        EXPECT_TRUE(read.thinBarrier) << barrier;
    }
    const SystemPtr partial = ReadSystem(R"(<System_><Barrier_ thinBarrier="1" thickness="0.3"/></System_>)");
    const SystemPtr defaults = ReadSystem(R"(<System_><Barrier_/></System_>)");
    EXPECT_EQ(partial->barriers->thickness, 0.3);
    EXPECT_TRUE(partial->barriers->thinBarrier);
    EXPECT_EQ(partial->barriers->height_upper, defaults->barriers->height_upper);
    EXPECT_EQ(partial->barriers->vertical, defaults->barriers->vertical);
}

TEST(SystemXml, AbsurdNumbersStayAbsurdSoThatTheServerCanRefuseThem) {
    const SystemPtr system =
        ReadSystem(R"(<System_ xMax="1e999" yMax="nan" rayGap="1e-999"><AP_ channel="99999999999"/></System_>)");
    EXPECT_TRUE(std::isinf(system->xMax));
    EXPECT_TRUE(std::isnan(system->yMax));
    EXPECT_EQ(system->rayGap, 0);
    EXPECT_GT(system->accessPoints->channel, CHANNEL_LAST);
}

TEST(SystemXml, ReadsAFileInPlaceOfTheEarlierLists) {
    const ScratchFolder folder;
    std::ofstream(folder.File("system.xml")) << "<any xMax='4'><AP_ channel='6'/></any>";
    const SystemPtr system = SampleSystem();
    EXPECT_FALSE(SystemFromFile(system.get(), folder.File("missing.xml").c_str()));
    ASSERT_TRUE(SystemFromFile(system.get(), folder.File("system.xml").c_str()));
    EXPECT_EQ(system->xMax, 4);
    EXPECT_EQ(system->accessPoints->channel, 6);
    EXPECT_FALSE(system->accessPoints->next);
    EXPECT_FALSE(system->barriers);
}

TEST(SystemWrapper, HoldsItsRecordAndLeavesOutTheTracingSettings) {
    System_ wrapper(SampleSystem().release());
    EXPECT_EQ(MessageText(MSGTYPE_CONTROL, MSG_SYSTEM, wrapper.record), sampleSystemMessage);

    std::string text;
    wrapper.ToXMLText(text);
    EXPECT_EQ(text.find("rayGap"), std::string::npos);
    System_ copy(NewSystem());
    ASSERT_TRUE(copy.FromXMLText(text));
    EXPECT_EQ(copy.record->rayGap, 1.0);
    EXPECT_EQ(copy.record->furniture->up.z, 1);

    EXPECT_FALSE(copy.FromXMLText("<System_"));
    EXPECT_FALSE(copy.FromXMLText("<Other/>"));
    ASSERT_TRUE(copy.FromXMLText("<System_/>"));
    EXPECT_EQ(copy.record->height, 0);
    EXPECT_FALSE(copy.record->only2d);
}

std::string Mutated(std::string text, std::mt19937& random) {
    static const std::string fragments[] = {"<",    ">",         "/>",        "\"",          "&",      "&#x110000;",
                                            "nan",  "e999",      "-",         "<location/>", "<SP_/>", "<Vector_/>",
                                            "<!--", "<![CDATA[", "<System_>", "99999999999", {'\0'}};
    for (unsigned edits = 1 + random() % 3; edits > 0 && !text.empty(); --edits) {
        const std::size_t at = random() % text.size();
        const std::size_t span = random() % 40;
        switch (random() % 5) {
        case 0:
            text[at] = static_cast<char>(random());
            break;
        case 1:
            text.erase(at, span);
            break;
        case 2:
            text.insert(at, text.substr(random() % text.size(), span));
            break;
        case 3:
            text.insert(at, fragments[random() % std::size(fragments)]);
            break;
        default:
            // Between two elements, where the text most often stays well-formed.
            text.insert(text.find('>', at) + 1, fragments[random() % std::size(fragments)]);
        }
    }
    return text;
}

TEST(Mutation, ReadersSurviveAndWhatTheyAcceptIsStable) {
    Log::setLevel(OUTPUT_NONE);
    std::string wrapperText;
    System_(SampleSystem().release()).ToXMLText(wrapperText);
    const std::string seeds[] = {sampleSystemMessage, wrapperText,
                                 MessageText(MSGTYPE_GETREPLY, MSG_APDETAILS, std::vector{SampleAccessPoint()}),
                                 MessageText(MSGTYPE_GETREPLY, MSG_ANTDETAILS, std::vector{SampleAntenna()})};
    std::mt19937 random(20240607);
    System_ reused(NewSystem());
    int accepted = 0;
    for (int round = 0; round < 8000; ++round) {
        const std::string text = Mutated(seeds[round % std::size(seeds)], random);
        std::ignore = reused.FromXMLText(text);
        ClientServerMessage message;
        if (!message.FromString(text)) {
            continue;
        }
        ++accepted;
        std::vector<AccessPointOption> accessPoints;
        std::vector<AntennaOption> antennas;
        message.GetMsg(accessPoints);
        message.GetMsg(antennas);

        const std::string written = MessageText(message.Type(), message.Code(), message.TakeSystem().release());
        ClientServerMessage again;
        ASSERT_TRUE(again.FromString(written)) << text;
        ASSERT_EQ(TextOf(again), written) << text;
    }
    EXPECT_GT(accepted, 1000);
    Log::Reset();
}

/// The ways of reading a message: as FromString reads a text that it is lent, one that it is given, or through
/// TinyXML-2's document.
enum class Reading { Lent, Given, Document };

/// What a reader of a message made of the text: whether it read, and the message written again.
std::pair<bool, std::string> ReadBothWays(const std::string& text, Reading reading) {
    ClientServerMessage message;
    const bool read = reading == Reading::Lent    ? message.FromString(std::string_view(text))
                      : reading == Reading::Given ? message.FromString(std::string(text))
                                                  : message.FromDocument(text);
    std::vector<std::string> items;
    message.GetMsg(items);
    std::string string;
    message.GetMsg(string);
    SystemPtr system = message.TakeSystem();
    return {read, MessageText(message.Type(), message.Code(), system.release()) + "|" + string + "|" +
                      std::to_string(items.size()) + (items.empty() ? "" : items.front() + items.back())};
}

std::pair<bool, std::string> ReadBothWays(const std::string& text, bool plainly) {
    return ReadBothWays(text, plainly ? Reading::Lent : Reading::Document);
}

/// Whether a text given to the plain reader, which writes into it as it reads, is read as a copy of it is, and comes
/// back as it was when it is not plain.
::testing::AssertionResult ReadInPlaceAsCopied(const std::string& text) {
    std::string given = text;
    given.reserve(text.size() + PlainAttribute::namePadding);
    PlainDocument inPlace;
    const bool plain = inPlace.Parse(std::move(given));
    if (plain != PlainDocument().Parse(text))
        return ::testing::AssertionFailure() << "read in place " << plain << " but as a copy " << !plain;
    if (!plain && inPlace.Text() != text)
        return ::testing::AssertionFailure() << "came back as " << inPlace.Text();
    if (ReadBothWays(text, Reading::Given) != ReadBothWays(text, Reading::Lent))
        return ::testing::AssertionFailure() << "reads otherwise in place";
    return ::testing::AssertionSuccess();
}

TEST(PlainXml, TakesOnlyWhatTheParserReadsTheSameWay) {
    Log::setLevel(OUTPUT_NONE);
    const std::string quoted = R"(<m type="1" msg='3' string = "a > b" ><System_ xMin='-1' yMin="2"></System_ ></m>)";
    const struct {
        std::string text;
        bool plain;
    } cases[] = {
        {sampleSystemMessage, true},
        {quoted, true},
        {"\n\t <m type=\"5\"/> \r\n", true},
        {"<m><stringList><string val=\"1\"/><x><string val=\"no\"/></x><string val=\"2\"/></stringList></m>", true},
        {"<m><stringList/><stringList><string val=\"late\"/></stringList></m>", true},
        {"<m><System_><SP_/><Barrier_><Vector_ x=\"1\"/></Barrier_><SP_ size=\"3\"/></System_><System_/></m>", true},
        {"<m a=\"1\"b=\"2\"/>", true},
        // Names a field's name begins or ends, up against the end of the text.
        {"<m><System_ xMi=\"1\" xMinx=\"2\" xMax=\"3\"><SP_ siz=\"1\" gain=\"5\" size=\"2\"/></System_></m>", true},
        {"<m><System_ floorThickness=\"7\"/></m>", true},
        // Elements whose names a record's element begins or ends, which are skipped, before and after it.
        {"<m><stringLis/><stringList_><string val=\"no\"/></stringList_><stringList><strin val=\"no\"/>"
         "<string_ val=\"no\"/><string val=\"yes\"/></stringList><System><SP_ size=\"9\"/></System>"
         "<System_x/><System_><SP size=\"8\"/><SP__ size=\"7\"/><SP_ size=\"2\"><locatio x=\"4\"/>"
         "<location_ x=\"5\"/><location x=\"6\"/></SP_><Barrier_><Vector x=\"1\"/><Vector_ x=\"3\"/>"
         "<Vector_a x=\"2\"/></Barrier_></System_></m>",
         true},
        {"<m><System_ x=\"\"/></m>", true},
        // Siblings read against the names of the one before: in its order, after other space, with the other quote,
        // with a name that goes on, with more or fewer attributes, and with one of its names again.
        {"<m><SP_ size=\"1\" gain=\"2\"/><SP_ size=\"3\" gain=\"4\"/><SP_ size=\"5\"\tgain='6' /></m>", true},
        {"<m><SP_ size=\"1\" gain=\"2\"/><SP_ sizes=\"3\" gain=\"4\" size=\"5\"/><SP_ size=\"6\"/></m>", true},
        {"<m><SP_ size=\"1\"/><SP_ size=\"2\" gain=\"3\" x=\"4\"/><SP_ size=\"5\" gain=\"6\"/></m>", true},
        {"<m><SP_ size=\"1\" gain=\"2\"/><SP_ size=\"3\" gain=\"4\" size=\"5\"/></m>", false},
        {"<m><SP_ size=\"1\" gain=\"2\"/><SP_ size=\"3\" gain=\"4\" gain=\"5\"/></m>", false},
        {"<m><SP_ size=\"1\" gain=\"2\"/><SP_ size=\"3\" gain=\"&amp;\"/></m>", false},
        {"<m><SP_ size=\"1\" gain=\"2\"/><SP_ size=\"3\" gain=\"4/></m>", false},
        // Plain in form, but the parser refuses them.
        {"<m a=\"1\" a=\"2\"/>", false},
        {"<m ab=\"1\" c=\"2\" ad=\"3\" ab=\"4\"/>", false},
        {"<m ab=\"1\" ac=\"2\"/>", true},
        // The same first and last characters and length, or ones that add up to the same, do not make a name twice.
        {"<m aa=\"1\" b=\"2\" ab=\"3\"/>", true},
        {"<m aab=\"1\" acb=\"2\"/>", true},
        {"<m aa=\"1\" bv=\"2\"/>", true},
        {"<m b=\"1\" aa=\"2\" c=\"3\" aa=\"4\"/>", false},
        {"<m aab=\"1\" acb=\"2\" aab=\"3\"/>", false},
        {"<m><a></b></m>", false},
        {"<m><a></ab></a></m>", false},
        {"<m>", false},
        {"<m/><n/>", false},
        {"", false},
        {"</m>", false},
        // Not plain: the parser decides.
        {"<m string=\"&amp;\"/>", false},
        {"<m string=\"&bogus;\"/>", false},
        {"<m string=\"a\rb\"/>", false},
        {"<m string=\"a<b\"/>", false},
        {"<m>text</m>", false},
        {"<m><!-- note --></m>", false},
        {"<?xml version=\"1.0\"?><m type=\"1\"/>", false},
        {"\xEF\xBB\xBF<m type=\"1\"/>", false},
        {"<m\xC3\xA9 type=\"1\"/>", false},
        {"<m type=\"1\"/ >", false},
        {"<m type=1/>", false},
        {"<m\vtype=\"1\"/>", false},
        {std::string("<m type=\"1\"/>\0<n/>", 18), false},
        {std::string(40, '<') + "a", false},
    };
    for (const auto& [text, plain] : cases) {
        EXPECT_EQ(PlainDocument().Parse(text), plain) << text;
        EXPECT_EQ(ReadBothWays(text, true), ReadBothWays(text, false)) << text;
        EXPECT_TRUE(ReadInPlaceAsCopied(text)) << text;
    }

    // As deep as the plain reader goes, and one deeper.
    std::string open = "<m>";
    std::string close = "</m>";
    for (int level = 1; level < PlainDocument::maxDepth; ++level) {
        open += "<a>";
        close = "</a>" + close;
    }
    EXPECT_TRUE(PlainDocument().Parse(open + close));
    const std::string deeper = open + "<b/>" + close;
    EXPECT_FALSE(PlainDocument().Parse(deeper));
    EXPECT_EQ(ReadBothWays(deeper, true), ReadBothWays(deeper, false));

    std::string crowded = "<m";
    for (std::size_t i = 0; i <= maxAttributesPerElement; ++i)
        crowded += " a" + std::to_string(i) + "=\"\"";
    EXPECT_FALSE(PlainDocument().Parse(crowded + "/>"));
    EXPECT_EQ(ReadBothWays(crowded + "/>", true), ReadBothWays(crowded + "/>", false));
    Log::Reset();
}

TEST(PlainXml, PassesWhiteSpaceAndNamesOfEveryLength) {
    // White space is passed several characters at a time and names several at once: every length up to past two
    // such steps, with a tab, a line feed or nothing at each place, and up against the end of the text.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz_.-:0123456789";
    for (std::size_t length = 1; length <= 20; ++length) {
        const std::string name = letters.substr(0, 1) + letters.substr(letters.size() - length + 1);
        for (std::size_t other = 0; other <= length; ++other) {
            std::string gap(length, ' ');
            if (other < length)
                gap[other] = other % 2 ? '\t' : '\n';
            const std::string text = "<m" + gap + name + gap + "=" + gap + "\"v\"" + gap + ">" + gap + "<" + name +
                                     gap + "/>" + gap + "</m" + gap + ">" + gap;
            PlainDocument document;
            ASSERT_TRUE(document.Parse(text)) << text;
            const PlainElement* root = document.RootElement();
            ASSERT_STREQ(root->Name(), "m");
            ASSERT_STREQ(root->Attribute(name.c_str()), "v") << text;
            ASSERT_NE(root->FirstChildElement(name.c_str()), nullptr) << text;
            EXPECT_EQ(ReadBothWays(text, true), ReadBothWays(text, false)) << text;
            // A character that no name may hold, at any place of it or just after it, makes the text one for the
            // parser.
            std::string broken = text;
            broken[2 + gap.size() + other] = '!';
            EXPECT_FALSE(PlainDocument().Parse(broken)) << broken;
        }
    }
}

/// An element, its attributes and, for each of the names given, its children of that name, in a text that a plain
/// element and TinyXML-2's give alike.
template <typename Element>
std::string Tree(const Element* element, const std::vector<std::string>& names) {
    std::string text = std::string(element->Name()) + "(";
    for (const auto* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next())
        text += std::string(attribute->Name()) + "=" + attribute->Value() + ";";
    for (const std::string& name : names) {
        for (const Element* child = element->FirstChildElement(name.c_str()); child;
             child = child->NextSiblingElement(name.c_str()))
            text += Tree(child, names);
    }
    return text + ")";
}

TEST(PlainXml, ReadsTheNamesOfAnElementLikeTheOneBeforeAsThoseOfAnyOther) {
    // The reader expects an element to repeat the names of the one before it at the same depth, and an end tag to
    // name the element open there. Whether it does or differs anywhere, in a name's characters, its length, its order
    // or its form, the text reads as the parser reads it.
    std::vector<std::pair<std::string, bool>> cases = {
        {R"(<m><a x="1" y="2"/><a x="3" y="4"/><a x="5" y="6"/></m>)", true},
        {R"(<m><a x="1" y="2"/><a y="3" x="4"/></m>)", true},
        {R"(<m><a x="1" y="2"/><a x="3"/><a x="4" y="5" z="6"/><a/><a z="7"/></m>)", true},
        {R"(<m><a x="1" y="2"/><a x="3" x="4"/></m>)", false},
        {R"(<m><a x="1" y="2"/><a x="3" y="4" x="5"/></m>)", false},
        {R"(<m><a x="1" y="2"/><a x="3" z="4" x="5"/></m>)", false},
        {R"(<m><a xy="1"/><a x="2" xy="3"/><a xy="4" x="5"/><a xyz="6"/></m>)", true},
        {R"(<m><a x="1"/><a x ="2"/><a x= "3"/><a x='4'/><a x=""/><a x="1"y="2"/><a x="3"	y="4"/></m>)", true},
        {R"(<m><ab x="1"/><a x="2"/><abc x="3"/><ab x="4"/><ab_ x="5"/><ab/><ab></ab></m>)", true},
        {R"(<m><a><b x="1"/></a><a><b x="2"/><b y="3"/></a><c><b x="4"/></c></m>)", true},
        {R"(<m><a abcdefg="1"/><a abcdefh="2"/><a abcdefgh="3"/><a abcdefgi="4"/><a bbcdefgi="5"/></m>)", true},
        {R"(<m><a x="1"/><a x="2)", false},
        {R"(<m><a name="1"/><a name)", false},
        {R"(<m><a name="1"/><a na)", false},
        {R"(<m><a x="1"/><a x="&amp;"/></m>)", false},
    };
    // Names of every width that is compared at once, and longer, against the same name, one longer or shorter, and ones
    // that differ at the first, a middle or the last character, in a character that names hold or one that they
    // don't; some run up against the end of the text.
    const std::string letters = "abcdefghijklmnopqrstuvwxyz_.-:0123456789";
    for (std::size_t length : {1, 2, 3, 4, 7, 8, 9, 15, 16, 17, 24, 31, 32, 33, 40, 255, 256, 300}) {
        std::string name;
        for (std::size_t at = 0; at < length; ++at)
            name += letters[(at * 7) % letters.size()];
        name[0] = 'n';
        // Each with whether a text of it is plain: a character that no name holds makes it the parser's.
        std::vector<std::pair<std::string, bool>> others = {{name, true}, {name + "x", true}};
        if (length > 1)
            others.emplace_back(name.substr(0, length - 1), true);
        for (std::size_t at : {std::size_t{0}, length / 3, length / 2, length - 1}) {
            for (const char c : {at == 0 ? 'q' : '9', '!'}) {
                others.emplace_back(name, c != '!');
                others.back().first[at] = c;
            }
        }
        for (const auto& [other, plain] : others) {
            // As an attribute's name, then as an element's.
            const std::string attribute = "<m><a " + name + "=\"1\" k=\"2\"/>";
            cases.emplace_back(attribute + "<a " + other + "=\"3\" k=\"4\"/></m>", plain);
            cases.emplace_back(attribute + "<a " + other, false);
            const std::string element = "<m><" + name + " x=\"1\"/>";
            cases.emplace_back(element + "<" + other + " x=\"2\"/></m>", plain);
            cases.emplace_back(element + "<" + other, false);
            // And as the name that closes an element.
            cases.emplace_back("<m><" + name + "></" + other + "></m>", other == name);
            cases.emplace_back("<m><" + name + "></" + other, false);
        }
    }
    for (const auto& [text, plain] : cases) {
        PlainDocument document;
        ASSERT_EQ(document.Parse(text), plain) << text;
        EXPECT_TRUE(ReadInPlaceAsCopied(text)) << text;
        if (!plain)
            continue;
        tinyxml2::XMLDocument parsed;
        ASSERT_EQ(parsed.Parse(text.c_str()), tinyxml2::XML_SUCCESS) << text;
        std::vector<std::string> names = {"a", "ab", "abc", "ab_", "b", "c"};
        for (std::size_t at = 3; at < text.size(); at = text.find('<', at) + 1) {
            if (at == 0)
                break;
            const std::size_t end = text.find_first_of(" />", at);
            if (end != std::string::npos && text[at] != '/')
                names.push_back(text.substr(at, end - at));
        }
        EXPECT_EQ(Tree(document.RootElement(), names), Tree(parsed.RootElement(), names)) << text;
    }
}

TEST(PlainXml, CountsEveryMarkOfTextsOfAnyLengthAndAlignment) {
    // Past the 255 blocks that the counts of the lanes can take, and with every length of tail.
    std::mt19937 random(7);
    const std::string alphabet = "<=<=ab \"/>";
    constexpr std::size_t blockBytes = 16;
    for (std::size_t length : {0, 1, 15, 16, 17, 100, 4079, 4080, 4081, 9000, 70000}) {
        for (std::size_t round = 0; round < 2 * blockBytes; ++round) {
            // Marks at random, and in the last rounds nothing but marks.
            const bool allMarks = round >= blockBytes + blockBytes / 2;
            std::string text(length + blockBytes, ' ');
            for (char& c : text)
                c = allMarks ? '<' : alphabet[random() % alphabet.size()];
            // From every offset within a block, so that the blocks fall across every alignment.
            const std::string_view view = std::string_view(text).substr(round % blockBytes, length);
            const MarkCounts counts = CountMarks(view);
            EXPECT_EQ(counts.elements, static_cast<std::size_t>(std::ranges::count(view, '<')))
                << length << " from " << round % blockBytes;
            EXPECT_EQ(counts.attributes, static_cast<std::size_t>(std::ranges::count(view, '=')))
                << length << " from " << round % blockBytes;
        }
    }
}

TEST(PlainXml, PrintsNamesValuesAndIndentsOfEveryLengthAsTheParserPrintsThem) {
    // Short texts are copied in pieces that may overlap, longer ones whole: each length must come out whole.
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::vector<std::string> names;
    for (std::size_t length = 1; length <= 40; ++length)
        names.push_back(letters.substr(length % 7, length));
    std::string plain;
    tinyxml2::XMLPrinter reference;
    {
        PlainPrinter printer(plain);
        // Nested far enough for indents beyond every fixed width.
        for (std::size_t depth = 0; depth < 12; ++depth) {
            const std::string& element = names[depth * 3];
            printer.OpenElement(element.c_str());
            reference.OpenElement(element.c_str());
            for (std::size_t length = 0; length <= 40; length += depth + 1) {
                const std::string& name = names[(length + depth) % names.size()];
                const std::string value = letters.substr(depth, length);
                printer.PushAttribute(name + std::to_string(length), value);
                reference.PushAttribute((name + std::to_string(length)).c_str(), value.c_str());
            }
            // An empty element within each, which closes as it opened.
            const std::string& empty = names[depth * 3 + 1];
            printer.OpenElement(empty);
            reference.OpenElement(empty.c_str());
            printer.CloseElement();
            reference.CloseElement();
        }
        for (std::size_t depth = 0; depth < 12; ++depth) {
            printer.CloseElement();
            reference.CloseElement();
        }
    }
    EXPECT_EQ(plain, std::string(reference.CStr()));
}

TEST(PlainXml, PrintsAValueFromItsBlockAsTheParserPrintsItsText) {
    // A number's whole block is copied and only its length kept, at every length the block holds and wherever the
    // text happens to grow: the characters past the value must never show, nor those of the value before.
    std::string plain;
    tinyxml2::XMLPrinter reference;
    {
        PlainPrinter printer(plain);
        printer.OpenElement("e");
        reference.OpenElement("e");
        for (int round = 0; round < 400; ++round) {
            std::array<char, 32> block{};
            block.fill('#');
            const std::size_t length = round % block.size();
            for (std::size_t at = 0; at < length; ++at)
                block[at] = static_cast<char>('0' + (round + at) % 10);
            const std::string value(block.data(), length);
            if (round % 3 == 0) {
                printer.PushAttribute("x", block, length);
                reference.PushAttribute("x", value.c_str());
            } else {
                printer.PushAttribute("receivedPower_dBW", block, length);
                reference.PushAttribute("receivedPower_dBW", value.c_str());
            }
            if (round % 5 == 4) {
                printer.CloseElement();
                reference.CloseElement();
                printer.OpenElement("e");
                reference.OpenElement("e");
            }
        }
        printer.CloseElement();
        reference.CloseElement();
    }
    EXPECT_EQ(plain, std::string(reference.CStr()));
}

TEST(Mutation, WhatIsReadPlainlyIsWhatTheParserReads) {
    Log::setLevel(OUTPUT_NONE);
    const std::string seeds[] = {
        sampleSystemMessage,
        MessageText(MSGTYPE_GETREPLY, MSG_APNAMES, std::vector<std::string>{"one", "two", "three"}),
        R"(<m type='2' msg = "11" string="x"><stringList><string val="v"/><string/></stringList><System_/></m>)"};
    const std::string fragments[] = {
        " ",      "'",    "\"",      "=", "\r", "\t", "/", "</System_>", "</Barrier_ >", " x=\"1\"", "<SP_ size=\"1\">",
        "</SP_>", "<a/>", "\xC3\xA9"};
    std::mt19937 random(20260101);
    int plain = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text = Mutated(seeds[round % std::size(seeds)], random);
        if (random() % 2 && !text.empty())
            text.insert(random() % text.size(), fragments[random() % std::size(fragments)]);
        plain += PlainDocument().Parse(text);
        ASSERT_EQ(ReadBothWays(text, true), ReadBothWays(text, false)) << text;
        ASSERT_TRUE(ReadInPlaceAsCopied(text)) << text;
    }
    EXPECT_GT(plain, 500);
    Log::Reset();
}

} // namespace
