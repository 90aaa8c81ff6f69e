#include "engine/base/Document.h"
#include "engine/base/ElementStackMap.h"
#include "engine/base/ErrorLog_test.h"
#include "engine/base/XmlLoader.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

namespace {

std::string TextOf(const Document& document) {
    std::string text;
    document.writeToString(text);
    return text;
}

std::string Repeat(const std::string& piece, int times) {
    std::string text;
    for (int count = 0; count < times; ++count)
        text += piece;
    return text;
}

} // namespace

TEST(Document, WritesChildrenByTagAndKnownAttributesById) {
    Document document;
    ASSERT_TRUE(document.readFromCharArray(
        R"(<r A_X="1" name="x" A_UNK="y" A_NAME="a &lt; b > c"><b A_X="1"/><a/><b A_X="2"/></r>)"));
    EXPECT_EQ(TextOf(document), "<?xml version=\"1.0\" ?>\n"
                                "<r A_NAME=\"a &lt; b &gt; c\" A_X=\"1\">\n"
                                "\t<a />\n\t<b A_X=\"1\" />\n\t<b A_X=\"2\" />\n</r>\n");
    EXPECT_EQ(document.findElementp("a")->getParent(), &document);
}

TEST(Document, CommentsAndTextsStayWhatTheyWereAlsoInACopy) {
    Document document;
    ASSERT_TRUE(document.readFromCharArray("<r><!-- a <note> --><?skip me?><t>x &amp; y</t></r>"));
    Document copy;
    copy.duplicate(&document);
    EXPECT_EQ(TextOf(copy), "<?xml version=\"1.0\" ?>\n<r>\n\t<!-- a <note> -->\n\t<t>x &amp; y</t>\n</r>\n");
    EXPECT_EQ(copy.getParent(), &copy);
}

TEST(Document, AnyTextComesBackAsText) {
    const std::pair<const char*, const char*> cases[] = {
        {"a&#x41;b", "a&#x41;b"},
        {"&#x\"'/><injected/>;", "&#x\"'/><injected/>;"},
        {"&#65; &amp; \xC3\xA4\xF0\x9F\x93\xB6", "&#65; &amp; \xC3\xA4\xF0\x9F\x93\xB6"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\xB5<\xF0", "\xC2\xB5<\xC3\xB0"},
    };
    for (const auto& [saved, expected] : cases) {
        Document document;
        document.setName("r");
        document.setAttribute(A_NAME, saved);
        Document loaded;
        ASSERT_TRUE(loaded.readFromCharArray(TextOf(document).c_str())) << saved;
        EXPECT_STREQ(loaded.findAttributep(A_NAME)->getValue(), expected);
    }
}

TEST(Document, TellsWhereTheXmlEnds) {
    const char* text = "<r><a/></r><next/>";
    const char* end = nullptr;
    EXPECT_TRUE(Document().readFromCharArray(text, &end));
    EXPECT_STREQ(end, "<next/>");
}

TEST(Document, RefusesBadXmlWithALogLineAndStaysAsItWas) {
    const std::string whole = R"(<r A_X="1"><a A_Y="2">text</a><b/></r>)";
    std::vector<std::string> cases = {"plain",
                                      "<r></s>",
                                      "<r A_X=></r>",
                                      "</r>",
                                      "<r><a></r></a>",
                                      Repeat("<a>", 100000) + Repeat("</a>", 100000),
                                      "<r>" + Repeat("<a b='/>'>", 100000),
                                      "<r><a b=c' >" + Repeat("<a>", 100000) + "'/></r>"};
    for (const char* hidingItsEnd : {"<a>\xF0</a>", "<a>&#</a>#1;"})
        cases.push_back("<?xml version='1.0'?><r>" + Repeat(hidingItsEnd, 100000) + "</r>");
    for (std::size_t length = 0; length < whole.size(); ++length)
        cases.push_back(whole.substr(0, length));

    Document document;
    ASSERT_TRUE(document.readFromCharArray(whole.c_str()));
    const std::string before = TextOf(document);
    for (const std::string& text : cases) {
        const CapturedErrors errors;
        EXPECT_FALSE(document.readFromCharArray(text.c_str())) << text.substr(0, 50);
        EXPECT_NE(errors.Text(), "") << text.substr(0, 50);
    }
    EXPECT_EQ(TextOf(document), before);
}

TEST(Document, SurvivesMutatedXml) {
    const std::string whole =
        "<?xml version=\"1.0\" ?><r A_X='1'><!-- c --><a A_Y=\"&#x41;\">\xC3\xA4</a><![CDATA[<]]></r>";
    const std::string_view alphabet = "<>/?!-'\"=&#; a\xF0";
    const CapturedErrors errors;
    std::mt19937 random(2);
    for (int trial = 0; trial < 5000; ++trial) {
        std::string text = whole;
        for (int edit = 0; edit <= trial % 3; ++edit)
            text[random() % text.size()] = alphabet[random() % alphabet.size()];
        if (Document document; document.readFromCharArray(text.c_str())) {
            EXPECT_NE(TextOf(document), "");
        }
    }
}

TEST(Document, ReplacesAFileWholeOrNotAtAll) {
    const ScratchFolder folder;
    const std::string path = folder.File("outx.xml");
    std::ofstream(path) << "older and much longer content than the document has, so that a rest would show";
    Document document;
    document.setName("r");
    document.findElementp("a", true)->setAttribute(A_NAME, "two\nlines");
    ASSERT_TRUE(document.write("x.xml", folder.File("out")));

    Document loaded;
    ASSERT_TRUE(loaded.read(path));
    EXPECT_EQ(TextOf(loaded), TextOf(document));
    ASSERT_TRUE(loaded.read(path));
    EXPECT_EQ(loaded.Children().size(), 2U);

    const CapturedErrors errors;
    loaded.findElementp("no tag", true);
    EXPECT_FALSE(loaded.write(path));
    EXPECT_TRUE(Document().read(path));
    std::filesystem::create_directory(folder.File("taken"));
    EXPECT_FALSE(document.write(folder.File("taken")));
    EXPECT_FALSE(document.write(folder.File("missing/x.xml")));
    EXPECT_FALSE(loaded.read(folder.File("taken")));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 2) << "no temporary file is left";
}

TEST(XmlLoader, PicksValuesAndReportsFailure) {
    const ScratchFolder folder;
    const CapturedErrors errors;
    XmlLoader loader;
    EXPECT_FALSE(loader.loadFile(folder.File("a.xml")));
    std::ofstream(folder.File("a.xml")) << R"(<r><p A_X="1.5" A_Z="3"/></r>)";
    ASSERT_TRUE(loader.loadFile(folder.File("a.xml")));

    double x = 0, y = 0, z = 0;
    EXPECT_FALSE(loader.loadXYZ("p", x, y, z));
    EXPECT_EQ(std::tuple(x, y, z), std::tuple(1.5, 0.0, 0.0));
    EXPECT_TRUE(loader.gotoParent());
    EXPECT_FALSE(loader.gotoParent());
}

TEST(ElementStackMap, KeepsTheLevelsOfANestedWalkApart) {
    CElement first, second, inner;
    ElementStackMap index;
    index.SetElement("a", &first);
    index.SetElement("a", &second);
    index.PushDown();
    index.SetElement("a", &inner);
    EXPECT_EQ(index.GetElement("a"), &inner);
    EXPECT_EQ(index.GetElement("a"), nullptr);
    index.PullUp();
    EXPECT_EQ(index.GetElement("a"), &first);

    index.LoadingElement("a");
    index.PushDown();
    index.PullUp();
    EXPECT_TRUE(index.FinishedElement("a"));
    EXPECT_FALSE(index.FinishedElement("a"));
    EXPECT_EQ(index.GetElement("a"), &second);
    EXPECT_EQ(index.GetElementDepth("b"), -1);
}
