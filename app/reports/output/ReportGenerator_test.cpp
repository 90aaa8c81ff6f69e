#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/output/ReportGenerator.h"
#include "tests/support/FileSizeLimit.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {

using testing::HasSubstr;
using testing::Not;

QString Run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ReportGenerator : public SmallSurvey {
protected:
    Status Generate(ReportFormat format) {
        settings.format = format;
        settings.path = File("report") + ReportExtension(format);
        return GenReport(context, settings);
    }

    std::vector<std::string> PdfPages() {
        EXPECT_TRUE(Generate(ReportFormat::Pdf));
        std::vector<std::string> pages;
        for (const QString& page : ::Run("pdftotext", {"-layout", settings.path, "-"}).split('\f'))
            pages.push_back(page.simplified().toStdString());
        pages.pop_back();
        return pages;
    }

    QStringList Files() const { return QDir(File("")).entryList(QDir::Files | QDir::Hidden); }

    RenderContext context{survey};
    ReportSettings settings;
};

} // namespace

TEST_F(ReportGenerator, PdfPagesAndFooters) {
    const ReportItem title = AddItem("title_page", {{"ReportTitle", "Cover"}});
    AddItem("image", {{"ImageFile", AddPicture({1000, 500})}, {"Title", "Picture"}});
    AddItem("ap_list");
    AddItem("overview", {{"Checked", "0"}});

    std::vector<std::string> pages = PdfPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[0], "Cover");
    EXPECT_EQ(pages[1], "Halvern Site Survey Report Picture Figure 1 2 of 3");
    EXPECT_THAT(::Run("pdfinfo", {settings.path}).toStdString(), HasSubstr("595 x 841 pts"));
    // 1000 x 500 pixels on 523 x 261 points are 138 to the inch.
    EXPECT_THAT(::Run("pdfimages", {"-list", settings.path}).simplified().toStdString(),
                testing::ContainsRegex("1000 500 .* 138 138"));

    MoveReportItem(survey.report, title, 2);
    settings.landscape = true;
    pages = PdfPages();
    EXPECT_THAT(pages[0], HasSubstr("1 of 3"));
    EXPECT_THAT(pages[1], HasSubstr("2 of 3"));
    EXPECT_THAT(::Run("pdfinfo", {settings.path}).toStdString(), HasSubstr("841 x 595 pts"));

    MoveReportItem(survey.report, title, 0);
    SetProperty("StartingPageNumber", "5");
    EXPECT_THAT(PdfPages()[0], HasSubstr("5 of 3"));
}

TEST_F(ReportGenerator, LongTextsAndTablesRunOnOverPages) {
    QString text;
    for (int i = 1; i <= 150; ++i) {
        AddAP(QString(32, 'W'), QString("Tab\tname%1.").arg(i));
        text += QString("line%1.\n").arg(i);
    }
    survey.props.notes = QString(text).replace("line", "note");
    AddItem("ap_list", {{"Description", text}});
    AddItem("overview");
    AddItem("image", {{"ImageFile", AddPicture({100, 3000})}, {"Caption", QString(text).replace("line", "word")}});

    const std::vector<std::string> pages = PdfPages();
    const std::string all = std::accumulate(pages.begin(), pages.end(), std::string());
    for (int i = 1; i <= 150; ++i) {
        for (const char* word : {"name", "line", "note", "word"})
            ASSERT_THAT(all, HasSubstr(word + std::to_string(i) + '.'));
    }
    EXPECT_THAT(pages.back(), HasSubstr(QString("%1 of %1").arg(pages.size()).toStdString()));

    // Nothing reaches into the right margin.
    const QString boxes = ::Run("pdftotext", {"-bbox", settings.path, "-"});
    for (auto words = QRegularExpression("xMax=\"([0-9.]+)").globalMatch(boxes); words.hasNext();)
        ASSERT_LE(words.next().captured(1).toDouble(), 595 - 36);
}

TEST_F(ReportGenerator, AFigureTooTallForWhatIsLeftShrinksOrStartsANewPage) {
    // On A4 the image is 523 points wide and so 1046 high, more than the 769 that the margins leave.
    ReportItem item = AddItem("image", {{"ImageFile", AddPicture({1000, 2000})}, {"DescriptionPos", "Top"}});
    const auto pagesAndPageOfImage = [&](int descriptionLines) {
        QStringList lines;
        for (int line = 1; line <= descriptionLines; ++line)
            lines << QString("Line %1.").arg(line);
        item.Set("Description", lines.join('\n'));
        const int pages = static_cast<int>(PdfPages().size());
        // Two lines of headings, then one line per image, which starts with its page.
        const QStringList images = ::Run("pdfimages", {"-list", settings.path}).split('\n', Qt::SkipEmptyParts);
        return std::pair(pages, images.size() == 3 ? images[2].simplified().section(' ', 0, 0).toInt() : 0);
    };
    EXPECT_EQ(pagesAndPageOfImage(1), std::pair(1, 1)) << "with two thirds of the page left, it shrinks to fit";
    EXPECT_EQ(pagesAndPageOfImage(40), std::pair(2, 2)) << "below the 40 lines less than two thirds are left";
}

TEST_F(ReportGenerator, NarrowPageKeepsTheAPListsValuesWhole) {
    _APDetails& ap = AddAP("Warehouse-Scanners-North", "Loading bay, above the second door", 149);
    ap.width = ChannelWidth::Mhz80;
    ap.maxRateMbps = 1300;
    AddItem("ap_list");
    SetProperty("LeftMargin", "400");
    SetProperty("RightMargin", "400");
    EXPECT_THAT(PdfPages()[0], HasSubstr("149/80MHz 1300 WPA2"));
}

TEST_F(ReportGenerator, HeaderAndFooterAreNeverCutByThePapersEdge) {
    AddItem("no_such_type", {{"Title", "Page"}});
    SetProperty("IncludeFigureNumbers", "No");
    SetProperty("TopMargin", "60");
    SetProperty("BottomMargin", "60");
    EXPECT_EQ(PdfPages()[0], "Halvern Site Survey Report Page 1 of 1");
    SetProperty("TopMargin", "50");
    SetProperty("BottomMargin", "50");
    EXPECT_EQ(PdfPages()[0], "Page");
}

TEST_F(ReportGenerator, PaperSizes) {
    AddItem("ap_list");
    for (const auto& [paper, points] :
         {std::pair(PaperSize::A3, "841 x 1190"), std::pair(PaperSize::Letter, "612 x 792"),
          std::pair(PaperSize::Legal, "612 x 1008"), std::pair(PaperSize::Ledger, "1224 x 792")}) {
        settings.paper = paper;
        ASSERT_TRUE(Generate(ReportFormat::Pdf));
        EXPECT_THAT(::Run("pdfinfo", {settings.path}).toStdString(), HasSubstr(points));
    }
}

TEST_F(ReportGenerator, CoverPhotographFollowsTheImageResolution) {
    // Half of the 790 pixels inside the page's border, at twice that resolution.
    AddItem("title_page", {{"ImageFile", AddPicture({2400, 1200})}, {"ImageWidth", "50"}});
    ASSERT_TRUE(Generate(ReportFormat::Pdf));
    EXPECT_THAT(::Run("pdfimages", {"-list", settings.path}).simplified().toStdString(), HasSubstr("image 790 396"));
}

TEST_F(ReportGenerator, MarginsThatLeaveNoRoomAreRefused) {
    AddItem("ap_list", {{"Description", "text"}});
    SetProperty("TopMargin", "2000000000");
    EXPECT_THAT(Generate(ReportFormat::Pdf).Message().toStdString(), HasSubstr("margins"));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(ReportGenerator, TextsFromTheSurveyShowLiterally) {
    survey.props.surveyName = "R&D <1>";
    survey.props.company = "<i>%HEADER%";
    SetProperty("PageFooter", "<b>@TITLE</b>");
    AddAP("<script>%FOOTER%", "a&b\"");
    AddPoint(0, 0, {{0, -50}});
    AddItem("ap_list", {{"Title", "<u>"}, {"Description", "]]>"}});
    AddItem("overview");
    AddItem("image", {{"ImageFile", AddPicture({8, 8})}, {"Caption", "<s>%1"}});

    ASSERT_TRUE(Generate(ReportFormat::SelfContainedHtml));
    EXPECT_EQ(Files(), QStringList{"report.html"});
    const std::string html = Contents(settings.path).toStdString();
    for (const char* escaped : {"<title>R&amp;D &lt;1&gt;<", ">R&amp;D &lt;1&gt;</div>",
                                "&lt;b&gt;R&amp;D &lt;1&gt;&lt;/b&gt;", "&lt;script&gt;%FOOTER%", "&lt;i&gt;%HEADER%",
                                "a&amp;b\"", "&lt;u&gt;", "]]&gt;", "&lt;Unknown&gt;", "<b>Figure 1:</b> &lt;s&gt;%1"})
        EXPECT_THAT(html, HasSubstr(escaped));
    EXPECT_THAT(html, Not(HasSubstr("<script")));
    EXPECT_EQ(Contents(settings.path).count("page-break-after:auto"), 1);

    const std::vector<std::string> pages = PdfPages();
    for (const char* literal : {"<b>R&D <1></b>", "<script>%FOOTER%", "a&b\"", "<u>", "]]>"})
        EXPECT_THAT(pages[0], HasSubstr(literal));
}

TEST_F(ReportGenerator, HtmlPagesNumberOnlyTheirFigures) {
    AddItem("ap_list", {{"Caption", "Not a figure"}});
    AddItem("image", {{"ImageFile", AddPicture({8, 8})}, {"Title", "First"}});
    AddItem("image", {{"ImageFile", AddPicture({8, 8})},
                      {"Title", "Second"},
                      {"Caption", "Hall"},
                      {"Description", "Above"},
                      {"DescriptionPos", "Top"}});
    const auto captions = [&] {
        EXPECT_TRUE(Generate(ReportFormat::SelfContainedHtml));
        const QString html = QString::fromUtf8(Contents(settings.path));
        QStringList found;
        for (auto blocks =
                 QRegularExpression("<div class=\"caption\" style=\"width:\\d+px\">(.*)</div>\n").globalMatch(html);
             blocks.hasNext();)
            found << blocks.next().captured(1);
        return found.join('|').toStdString();
    };
    EXPECT_EQ(captions(), "<b>Figure 1</b> |<b>Figure 2:</b> Hall");
    SetProperty("IncludeFigureNumbers", "No");
    EXPECT_EQ(captions(), "Hall");

    // Title, description, picture and caption, and the description only once.
    const QString html = QString::fromUtf8(Contents(settings.path));
    const QString page = html.mid(html.indexOf("<h1>Second</h1>"));
    EXPECT_TRUE(QRegularExpression("^<h1>Second</h1></div>\n\t+<p class=\"description\">Above</p>\n\t+<img src=\"data:"
                                   "[^\n]+\n\t+<div class=\"caption\"[^\n]+Hall</div>\n$")
                    .match(page.left(page.indexOf("\n\t\t\t</td>")))
                    .hasMatch())
        << page.left(400).toStdString();
}

TEST_F(ReportGenerator, PlainHtmlNumbersItsImagesOn) {
    AddItem("image", {{"ImageFile", AddPicture({8, 8})}});
    AddItem("ap_list");
    AddItem("no_such_type", {{"Title", "Still a page"}});
    AddItem("title_page");
    ASSERT_TRUE(Generate(ReportFormat::Html));
    ASSERT_TRUE(Generate(ReportFormat::Html));
    EXPECT_EQ(Files().filter("Graph").size(), 10);
    const QStringList pageImages = Files().filter(QRegularExpression("report\\d"));
    ASSERT_EQ(pageImages.size(), 4);
    EXPECT_THAT(Contents(settings.path).toStdString(),
                testing::AllOf(HasSubstr(pageImages[3].toStdString()), HasSubstr("Still a page"), HasSubstr("4 of 4")));
}

TEST_F(ReportGenerator, AnHtmlPageNamesEachIdOnceAndSaysWhatItsPicturesShow) {
    AddItem("overview");
    AddItem("ap_list");
    AddItem("ap_list", {{"Title", "Second \"list\""}});
    AddItem("image", {{"Title", ""}, {"Caption", "The <front> door"}, {"ImageFile", AddPicture({8, 8})}});
    for (const ReportFormat format : {ReportFormat::Html, ReportFormat::SelfContainedHtml}) {
        ASSERT_TRUE(Generate(format));
        const QString html = QString::fromUtf8(Contents(settings.path));
        QStringList ids;
        for (auto found = QRegularExpression(" id=\"([^\"]*)\"").globalMatch(html); found.hasNext();)
            ids << found.next().captured(1);
        EXPECT_EQ(ids.size(), QSet<QString>(ids.begin(), ids.end()).size()) << ids.join(' ').toStdString();
        EXPECT_EQ(html.count("class=\"ReportTable\""), 3);

        QStringList alts;
        for (auto found = QRegularExpression("<img src=[^>]* alt=\"([^\"]*)\"").globalMatch(html); found.hasNext();)
            alts << found.next().captured(1);
        // The page's frame is drawn of pictures that show nothing, and say so with an empty text.
        EXPECT_EQ(html.count("<img src="), alts.size()) << "a picture without words";
        alts.removeAll("");
        EXPECT_EQ(alts.join('|'), "The &lt;front&gt; door");
    }
}

TEST_F(ReportGenerator, CancelAndFailureLeaveTheEarlierReportWhole) {
    SetPlan({400, 200});
    survey.SetGPSReference(10, 50, 0, 0);
    AddItem("image", {{"ImageFile", AddPicture({8, 8})}});
    ReportItem last = AddItem("title_page", {{"ReportTitle", "Text"}});

    for (const ReportFormat format :
         {ReportFormat::Pdf, ReportFormat::Html, ReportFormat::SelfContainedHtml, ReportFormat::Kmz}) {
        SCOPED_TRACE(static_cast<int>(format));
        ASSERT_TRUE(Generate(format));
        const QByteArray earlier = Contents(settings.path);
        const QStringList files = Files();
        const auto expectUntouched = [&](const Status& status, bool hasMessage) {
            EXPECT_FALSE(status);
            EXPECT_EQ(status.Message().isEmpty(), !hasMessage);
            EXPECT_EQ(Contents(settings.path), earlier);
            EXPECT_EQ(Files(), files);
        };

        for (const int cancelAfter : {1, 2}) {
            int done = 0;
            context.isCancelled = [&] { return done == cancelAfter; };
            expectUntouched(GenReport(context, settings, [&](int count) { done = count; }), false);
        }
        context.isCancelled = [] { return false; };

        last.Set("ImageFile", "missing.png");
        expectUntouched(Generate(format), false);
        last.Remove("ImageFile");

        for (const int room : {100, earlier.size() - 200}) {
            const Status status = [&] {
                const FileSizeLimit fullDisk(room);
                return Generate(format);
            }();
            expectUntouched(status, true);
        }

        settings.path = File("missing/report");
        EXPECT_THAT(GenReport(context, settings).Message().toStdString(), HasSubstr("could not be created"));
    }
}

TEST(ReportPath, NameAsTyped) {
    EXPECT_EQ(ResolveReportPath(" report ", ReportFormat::Pdf, "/sites/a.hqs"), "/sites/report.pdf");
    EXPECT_EQ(ResolveReportPath("v1.0/report", ReportFormat::Kmz, "/sites/a.hqs"), "/sites/v1.0/report.kmz");
    EXPECT_EQ(ResolveReportPath("/out/r.htm", ReportFormat::Html, "/sites/a.hqs"), "/out/r.htm");
    EXPECT_EQ(ResolveReportPath("/out/r.", ReportFormat::Html, ""), "/out/r.");
    EXPECT_TRUE(ResolveReportPath("report", ReportFormat::Html, "").startsWith(QDir::homePath()));

    // A survey among hidden folders, as the sample in the program's data, has its report proposed in the documents.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString proposed = QDir(documents).exists() ? documents : QDir::homePath();
    for (const QString& hiddenSurvey :
         {QString("/home/u/.local/share/halvern/Sample Office.hqs"), QString("/sites/.snapshot/a.hqs")})
        EXPECT_EQ(ResolveReportPath("report", ReportFormat::Pdf, hiddenSurvey), proposed + "/report.pdf");
    EXPECT_EQ(ResolveReportPath("/home/u/.cache/r", ReportFormat::Pdf, "/home/u/.local/a.hqs"), "/home/u/.cache/r.pdf");
    EXPECT_EQ(ResolveReportPath("report", ReportFormat::Pdf, "/sites/v.2/a.hqs"), "/sites/v.2/report.pdf");
}
