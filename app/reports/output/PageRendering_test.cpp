#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/output/HtmlFragments.h"
#include "app/reports/output/PictureRenderer.h"
#include "app/reports/output/ReportImage.h"
#include "app/reports/output/TitlePageLayout.h"
#include "app/reports/output/ValueChartRenderer.h"

namespace {

class PageRendering : public SmallSurvey {
protected:
    RptPageOutput Render(const ReportItem& item, int imageSize = 1000) {
        RptPageOutput page;
        page.imageSize = imageSize;
        const std::unique_ptr<ItemRenderer> renderer = CreateRenderer(context, item);
        EXPECT_TRUE(renderer && renderer->GenerateOutput(page));
        return page;
    }

    RenderContext context{survey};
};

} // namespace

TEST_F(PageRendering, PageFitsTheSquareAndShowsTheViewport) {
    SetPlan({2000, 1000});
    QImage plan = Picture({2000, 1000}, Qt::white);
    QPainter(&plan).fillRect(1000, 0, 1000, 500, Qt::red);
    survey.mapImage = CZubDoc::EncodePixmap(plan, "plan.png");

    const QImage whole = Render(AddItem("value_chart", {{"NumCols", "1"}})).image;
    EXPECT_EQ(whole.size(), QSize(1000, 500));
    EXPECT_EQ(whole.pixelColor(502, 247), Qt::red);
    EXPECT_EQ(whole.pixelColor(497, 247), Qt::white);

    const QImage zoomed =
        Render(AddItem("value_chart", {{"NumCols", "1"}, {"Viewport", "45000,35000,55000,15000"}})).image;
    EXPECT_EQ(zoomed.size(), QSize(500, 1000));
    EXPECT_EQ(zoomed.pixelColor(255, 495), Qt::red);
    EXPECT_EQ(zoomed.pixelColor(245, 495), Qt::white);
    EXPECT_EQ(zoomed.pixelColor(255, 505), Qt::white);
}

TEST_F(PageRendering, MarginBeyondThePlanIsHatchedInItsBackgroundColour) {
    SetPlan({100, 100}, QColor(10, 20, 30));
    AddPoint(-5000, 0);
    const QImage bitmap = BuildPageBitmap(survey).image;
    ASSERT_EQ(bitmap.size(), QSize(200, 100));
    std::set<QRgb> margin;
    for (int x = 0; x < 100; ++x)
        margin.insert(bitmap.pixel(x, 50));
    EXPECT_EQ(margin, (std::set{qRgb(10, 20, 30), qRgb(35, 45, 55)}));

    AddPoint(1'000'000'000, -1'000'000'000);
    EXPECT_LE(BuildPageBitmap(survey).image.width(), 10000);
}

TEST_F(PageRendering, EveryKindGivesAPageForAnEmptySurvey) {
    for (const ItemTypeSpec& type : ItemCatalogue()) {
        const RptPageOutput page = Render(AddItem(type.type, {{"APFilter", "All"}}));
        EXPECT_TRUE(!page.image.isNull() || page.tableRows || page.overview) << type.type.toStdString();
    }
}

TEST_F(PageRendering, ValueChartHandsOverTheCellsWhoseCornerIsInView) {
    SetPlan({400, 200});
    AddAP("a");
    AddPoint(100, 9900, {{0, -50}});
    AddPoint(19000, 100, {{0, -60}});
    ReportItem item = AddItem("value_chart", {{"APFilter", "0"}, {"ValuesShown", "Ave Signal"}});
    EXPECT_EQ(Render(item).valueCells->size(), 2u);
    item.Set("Viewport", "10000,5000,20000,0");
    const std::vector<ValueChartCell> cells = *Render(item).valueCells;
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_EQ(cells[0].text, "dBm: -60.0");
    EXPECT_TRUE(cells[0].rect.Contains(19000, 100));
}

TEST_F(PageRendering, ValueChartTextsStandClearOfThePlansOwnWords) {
    // A plan that is black all over stands for its room names: where the values are written, the letters have a halo
    // in the colour of the box on white, so that each letter is ringed by light pixels and not by the plan's black.
    SetPlan({400, 200});
    survey.mapImage = CZubDoc::EncodePixmap(Picture({400, 200}, Qt::black), "plan.png");
    AddAP("a");
    AddPoint(100, 9900, {{0, -50}});
    const QImage image = Render(AddItem("value_chart", {{"APFilter", "0"},
                                                        {"ValuesShown", "Ave Signal"},
                                                        {"NumCols", "1"},
                                                        {"BackgroundTransparency", "40"}}))
                             .image;
    int halo = 0;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 120; ++x)
            halo += qGray(image.pixel(x, y)) > 200;
    }
    EXPECT_GT(halo, 100);
}

TEST(CellText, ShrinksThenShortensThenDropsLines) {
    const QStringList lines = {"#: 3", "AP#: " + QString("12, ").repeated(40), "Ch: 6"};
    EXPECT_EQ(FitCellText(lines, {400, 400}, 9, 6).font.pixelSize(), 12);

    const FittedCellText shortened = FitCellText(lines, {80, 45}, 9, 6);
    EXPECT_EQ(shortened.font.pixelSize(), 8);
    ASSERT_EQ(shortened.lines.size(), 3u);
    EXPECT_EQ(shortened.lines[1].size(), 2);
    EXPECT_TRUE(shortened.lines[1].last().endsWith("..."));

    EXPECT_EQ(FitCellText(lines, {80, 13}, 9, 6).lines, std::vector{QStringList{"#: 3"}});
    EXPECT_LT(FitCellText({"Security: WPA2"}, {44, 400}, 9, 6).font.pixelSize(), 12) << "a word is wider than the cell";
    EXPECT_TRUE(FitCellText(lines, {0, 0}, 9, 6).lines.empty());
}

TEST_F(PageRendering, PictureSizes) {
    const QString picture = AddPicture({800, 600});
    EXPECT_EQ(Render(AddItem("image", {{"ImageFile", picture}})).image.size(), QSize(800, 600));
    EXPECT_EQ(Render(AddItem("image", {{"ImageFile", picture}}), 700).image.size(), QSize(700, 525));
    EXPECT_EQ(Render(AddItem("image", {{"ImageFile", picture}, {"Maximize", "Yes"}})).image.size(), QSize(1000, 750));
    EXPECT_EQ(Render(AddItem("title_page")).image.size(), QSize(800, 1035));
}

TEST_F(PageRendering, ANameInTheSurveyNeverPullsInALocalFile) {
    ASSERT_TRUE(Picture({30, 20}, Qt::green).save(File("private.png")));
    const ReportItem item = AddItem("image", {{"ImageFile", File("private.png")}});
    RptPageOutput page;
    page.imageSize = 1000;
    EXPECT_FALSE(CreateRenderer(context, item)->GenerateOutput(page));

    context.confirm = [](const QString&) { return true; };
    EXPECT_EQ(Render(item).image.size(), QSize(400, 400));
}

TEST_F(PageRendering, TitlePageKeepsTextAndPictureApartInEveryLayout) {
    const QRectF page(0, 0, 800, 1035);
    TitlePageContent content{Picture({300, 200}, Qt::blue),     50,           {},
                             "A Rather Long Title of a Report", "By Someone", "Today"};
    for (const QString& name : FindItemType("title_page").Option("Layout")->choices) {
        SCOPED_TRACE(name.toStdString());
        content.layout = name;
        const TitlePageLayout layout = LayOutTitlePage(content, {800, 1035});
        EXPECT_EQ(layout.pictureRect.size(), QSize(395, 263));
        EXPECT_TRUE(page.contains(layout.textRect));
        EXPECT_FALSE(layout.textRect.intersects(layout.pictureRect));
        EXPECT_EQ(layout.pictureRect.left() == 5, name.contains("left", Qt::CaseInsensitive));
        EXPECT_EQ(layout.pictureRect.top() == 5, name.startsWith("Upper") || name.startsWith("Top"));
    }
    content.title = QString(500, 'W');
    EXPECT_TRUE(LayOutTitlePage(content, {800, 1035}).textRect.isEmpty());
}

TEST_F(PageRendering, ImageFiles) {
    QImage image = Picture({301, 200}, Qt::red);
    for (int x = 0; x < 301; ++x)
        image.setPixel(x, 199, qRgb(0, x % 256, x / 2));
    ASSERT_TRUE(SaveBitmapToFile(image, File("a.PNG"), false));
    EXPECT_EQ(QImage(File("a.PNG")).convertToFormat(image.format()), image);
    for (const char* name : {"b.png", "b.jpeg", "b.bmp"}) {
        ASSERT_TRUE(SaveBitmapToFile(image, File(name), true)) << name;
        EXPECT_GT(QImage(File(name)).pixelColor(5, 5).red(), 240) << name;
    }
    EXPECT_EQ(QImage(File("b.png")).format(), QImage::Format_Indexed8);
    EXPECT_EQ(ReduceColors(image).pixelColor(5, 5), Qt::red);
    EXPECT_FALSE(SaveBitmapToFile(image, File("c.tiff"), false));
    EXPECT_FALSE(SaveBitmapToFile(image, File("missing/c.png"), false));

    EXPECT_EQ(GetImageSrc("a b\"#.png", {}, false), "\"a%20b%22%23.png\"");
    EXPECT_EQ(GetImageSrc("a.png", "abc", true), "\"data:image/png;base64,YWJj\"");
    EXPECT_FALSE(GetImageSrc("a.png", QByteArray(30000, 'x'), true).contains("\r\n"));
    EXPECT_TRUE(GetImageSrc("a.png", QByteArray(40000, 'x'), true).contains("\r\n"));
    EXPECT_EQ(GetImageSrc("a.jpeg", "abc", true), "");
}

TEST(HtmlLegend, NumbersAreRoundAndCarryTheUnit) {
    const DecimalCommaLocale german;
    const auto legend = [](double minimum, double maximum, int bands, const QString& unit = "dBm") {
        PageLegend scale;
        scale.minimum = minimum;
        scale.maximum = maximum;
        scale.colors.assign(bands, QColor(1, 2, 171));
        scale.unit = unit;
        return BuildHtmlLegend(scale, 700, "\"w\"");
    };
    const QString signal = legend(-95, -20, 20);
    EXPECT_EQ(signal.count("#0102AB\"><img src=\"w\" width=\"35\"/>"), 20);
    for (const char* number : {">-95<", ">-90<", ">-50<", ">-20<", ">dBm<"})
        EXPECT_TRUE(signal.contains(number)) << number;
    EXPECT_FALSE(signal.contains(".5<") || signal.contains(",5<"));

    const QString difference = legend(-30, 30, 20, "dB");
    EXPECT_TRUE(difference.contains(">0<") && difference.contains(">-30<") && difference.contains(">30<"));
    EXPECT_FALSE(difference.contains("27.1"));
    // Many bands thin the numbers out rather than shrink them below a readable size.
    EXPECT_FALSE(legend(-95, -20, 99).contains("font-size:9"));
}
