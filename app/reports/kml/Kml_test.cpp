#include "app/document/Spectrum.h"
#include "app/document/file/Zip.h"
#include "app/document/sample/SampleReport.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/reports/kml/KmlHeatmap.h"
#include "app/reports/kml/RegionPolygons.h"
#include "app/reports/model/SmallSurvey_test.h"
#include "app/reports/output/ReportGenerator.h"

#include <QProcess>
#include <QRegularExpression>

#include <random>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

QString OutputOf(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0) << program.toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<QDomElement> Below(const QDomElement& parent, const QString& tag) {
    std::vector<QDomElement> elements;
    const QDomNodeList list = parent.elementsByTagName(tag);
    for (int i = 0, count = list.size(); i < count; ++i)
        elements.push_back(list.at(i).toElement());
    return elements;
}

QString Text(const QDomElement& parent, const QString& tag) {
    return CXMarkup::GetKeyValue(parent, tag);
}

/// A floor of 100 m x 60 m with its lower left corner at 10 degrees east, 50 degrees north.
class Kmz : public SmallSurvey {
protected:
    Kmz() {
        SetPlan({2000, 1200});
        survey.SetGPSReference(10, 50, 0, 0);
    }

    void Generate() {
        for (const _DataEntry& entry : survey.entries)
            survey.NoteHeardAPs(entry);
        RenderContext context(survey);
        const Status status = GenReport(context, {.path = path, .format = ReportFormat::Kmz, .imageSize = 200});
        ASSERT_TRUE(status) << status.Message().toStdString();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        entries.clear();
        ASSERT_TRUE(Unzip(file.readAll(), entries));
        ASSERT_TRUE(document.setContent(entries["HalvernReport.kml"]));
    }

    std::vector<QDomElement> All(const QString& tag) const { return Below(document.documentElement(), tag); }

    QDomElement Named(const QString& name) const {
        for (const QDomElement& element : All("name")) {
            if (element.text() == name)
                return element.parentNode().toElement();
        }
        ADD_FAILURE() << "nothing is named " << name.toStdString();
        return {};
    }

    QStringList PlacemarkNames(const QDomElement& parent) const {
        QStringList names;
        for (const QDomElement& placemark : Below(parent, "Placemark"))
            names << Text(placemark, "name");
        return names;
    }

    /// The document on its own, for programs that don't unpack.
    QString KmlFile() {
        QFile file(File("doc.kml"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(entries["HalvernReport.kml"]);
        return file.fileName();
    }

    const QString path = File("plan.kmz");
    ZipEntries entries;
    QDomDocument document;
};

} // namespace

TEST_F(Kmz, EveryKindMakesOneSoundArchiveWhateverTheNames) {
    SurveyData sample = MakeSampleSurvey();
    AddOneItemOfEachKind(sample);
    survey.Replace(sample);
    const QString hostile = "<b>&]]>\x01" + QString(QChar(0xFFFF));
    survey.accessPoints[0].ssid = survey.accessPoints[0].name = survey.props.surveyName = hostile;
    survey.adapterNames = QStringList{hostile};
    survey.markers.NewEntry(1000, 1000, kNoAP, hostile);
    survey.props.imageFilenameOriginal = "C:\\plans\\plan4.pdf";
    SetProperty("LevelOfDetail", "Low");
    for (ReportItem item : ReportItems(survey.report)) {
        for (const auto& [key, value] : Options{{"ShowAPMarkers", "Yes"}, {"Title", hostile}, {"Description", hostile}})
            item.Set(key, value);
    }
    AddItem("survey_map", {{"OverlayDataPoints", "All"}, {"APFilter", "0"}});
    ASSERT_NO_FATAL_FAILURE(Generate());

    OutputOf("xmllint", {"--noout", KmlFile()});
    const QStringList packed = OutputOf("unzip", {"-Z1", path}).split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(packed.value(0), "HalvernReport.kml");
    EXPECT_EQ(packed.size(), std::ssize(entries)) << "two entries have one name";
    EXPECT_EQ(entries["plan4.png"], survey.mapImage);
    for (const QDomElement& href : All("href"))
        EXPECT_FALSE(QImage::fromData(entries[href.text()]).isNull()) << href.text().toStdString();

    std::set<QString> styles;
    for (const char* tag : {"Style", "StyleMap"}) {
        for (const QDomElement& style : All(tag))
            styles.insert('#' + style.attribute("id"));
    }
    EXPECT_EQ(styles.size(), 40u + 1) << "and those without an id";
    for (const QDomElement& url : All("styleUrl"))
        ASSERT_TRUE(styles.contains(url.text())) << url.text().toStdString();
    for (const char* tag : {"name", "description"}) {
        for (const QDomElement& element : All(tag))
            ASSERT_FALSE(element.text().contains("<b>&")) << element.text().toStdString();
    }
    EXPECT_TRUE(Text(document.documentElement(), "name").startsWith("&lt;b&gt;&amp;]]&gt;"));
}

TEST_F(Kmz, EachItemIsAFolderNamedByItsTitleAndCaption) {
    AddItem("title_page", {{"Title", "Cover"}, {"Caption", "Front"}});
    AddItem("ap_list", {{"Title", "Rooms"}, {"Caption", "East wing"}, {"Description", "Seen & heard"}});
    AddItem("ap_list", {{"Caption", "Caption alone"}});
    AddItem("ap_list");
    ASSERT_NO_FATAL_FAILURE(Generate());

    QStringList folders;
    for (const QDomElement& folder : All("Folder")) {
        if (folder.parentNode().nodeName() == "Document")
            folders << Text(folder, "name") + '/' + Text(folder, "open") + '/' + Text(folder, "description");
    }
    EXPECT_EQ(folders.join('|'), "Title Page/0/|Rooms (East wing)/0/Seen &amp; heard|Caption alone/0/|AP List/0/");
}

TEST_F(Kmz, AnOutsideReaderFindsThingsWhereTheyAreOnTheGlobe) {
    const DecimalCommaLocale locale;
    survey.markers.NewEntry(100000, 0, kNoAP, "Corner");
    AddItem("survey_map", {{"ShowAPMarkers", "Yes"}});
    // At this latitude a degree is 111,036 m northwards and 71,372 m eastwards. Turning north 30 degrees clockwise on
    // the plan makes its x axis point 30 degrees north of east.
    for (auto [north, eastM, northM] : {std::tuple{0, 100.0, 0.0}, {30, 86.60, 50.0}}) {
        survey.gps.mapNorth = north;
        ASSERT_NO_FATAL_FAILURE(Generate());
        const QString listing = OutputOf("ogrinfo", {"-ro", "-al", "-q", KmlFile()});
        const auto point = QRegularExpression(R"(= Corner\n[\s\S]*?POINT Z \((\S+) (\S+))").match(listing);
        ASSERT_TRUE(point.hasMatch()) << listing.toStdString();
        EXPECT_NEAR(point.captured(1).toDouble(), 10 + eastM / 71372, 1e-6);
        EXPECT_NEAR(point.captured(2).toDouble(), 50 + northM / 111036, 1e-6);

        // A viewer turns the plan's box counter-clockwise about its middle; that must bring its corner to the marker.
        const auto side = [&](const char* name) { return Text(All("LatLonBox").at(0), name).toDouble(); };
        const QPointF southWest((side("west") - 10) * 71372, (side("south") - 50) * 111036);
        const QPointF northEast((side("east") - 10) * 71372, (side("north") - 50) * 111036);
        const QPointF middle = (southWest + northEast) / 2;
        const QPointF corner =
            middle + QTransform().rotate(side("rotation")).map(QPointF(northEast.x(), southWest.y()) - middle);
        EXPECT_LT(QLineF(corner, {eastM, northM}).length(), 0.15);
        if (north == 0)
            EXPECT_EQ(All("LatLonBox").at(0).text(), "50.000540"
                                                     "50.000000"
                                                     "10.000000"
                                                     "10.001401");
        else
            EXPECT_EQ(side("rotation"), -330);
    }
}

TEST_F(Kmz, APlanIsPackedUnderItsRealFormatAndASurveyNeedsItsPlaceOnTheGlobe) {
    survey.mapImage = CZubDoc::EncodePixmap(Picture({20, 12}, Qt::white), "plan.jpg");
    survey.props.imageFilenameOriginal = "/plans/level #2.pdf";
    AddItem("ap_list", {{"Title", "List"}, {"Caption", "All"}});
    ASSERT_NO_FATAL_FAILURE(Generate());
    EXPECT_EQ(Text(Named("level #2"), "href"), "level _2.jpg");
    EXPECT_TRUE(entries.contains("level _2.jpg"));
    EXPECT_EQ(Text(Named("List (All)"), "coordinates"), "10.001401,50.000540");

    // Without a plan image the overlay is still written, pointing at nothing, and nothing is packed for it.
    survey.mapImage.clear();
    ASSERT_NO_FATAL_FAILURE(Generate());
    const std::vector<QDomElement> overlays =
        Below(document.documentElement().firstChildElement("Document"), "GroundOverlay");
    ASSERT_FALSE(overlays.empty());
    EXPECT_EQ(Text(overlays.front(), "name"), "level #2");
    EXPECT_EQ(Text(overlays.front(), "href"), "");
    EXPECT_EQ(Below(overlays.front(), "LatLonBox").size(), 1u);
    EXPECT_FALSE(entries.contains("level _2.jpg"));

    survey.gps = {};
    RenderContext context(survey);
    EXPECT_FALSE(GenReport(context, {.path = path, .format = ReportFormat::Kmz}));
}

TEST_F(Kmz, OnlyPicturesOfTheFloorLieOnTheGround) {
    SetProperty("ReportTitle", "Level 2");
    AddItem("title_page");
    ASSERT_NO_FATAL_FAILURE(Generate());
    const QDomElement folder = Named("Title Page");
    EXPECT_TRUE(Below(folder, "GroundOverlay").empty());
    const std::vector<QDomElement> placemarks = Below(folder, "Placemark");
    ASSERT_EQ(placemarks.size(), 1u);
    const QString balloon = Text(placemarks.front(), "description");
    const QRegularExpressionMatch picture = QRegularExpression("src=\"([^\"]+)\"").match(balloon);
    ASSERT_TRUE(picture.hasMatch()) << balloon.toStdString();
    EXPECT_TRUE(entries.contains(picture.captured(1))) << picture.captured(1).toStdString();
}

TEST_F(Kmz, GridPointsReadInTheUnitOfTheirKind) {
    AddAP("corp");
    AddPoint(10000, 10000, {{0, -60, -90}});
    SetProperty("ConfidenceRadius", "5");
    for (auto [kind, name, label] : {std::tuple{"Signal", "-60dBm", "Signal Strength:"},
                                     {"Noise", "-90dBm", "Noise Level:"},
                                     {"SNR", "30dB", "SNR:"}}) {
        survey.report = {};
        AddItem("heatmap", {{"APFilter", "0"}, {"ValueToGraph", kind}, {"LegendMin", "35"}});
        ASSERT_NO_FATAL_FAILURE(Generate());
        EXPECT_THAT(Text(Named(name), "description").toStdString(), HasSubstr(label));
    }
    survey.report = {};
    AddItem("heatmap", {{"APFilter", "0"}, {"ValueToGraph", "Signal"}, {"MinSNR", "-55"}});
    ASSERT_NO_FATAL_FAILURE(Generate());
    EXPECT_TRUE(PlacemarkNames(Named("Grid Points")).isEmpty());
}

TEST_F(Kmz, DataPointsAreNumberedThroughoutAndNamedByTheirStrongestAccessPoints) {
    AddAP("a");
    AddAP("b", "Lobby");
    AddAP("c");
    AddPoint(90000, 50000, {{0, -40}});
    AddBreak();
    AddPoint(1000, 1000, {{1, -50}, {2, -30}, {0, -50}});
    AddPoint(2000, 1000, {{2, -30}});
    _DataEntry& sweep = AddPoint(3000, 1000);
    sweep.content = ContentSpectrum;
    sweep.sweep5.assign(kSweep5Size, 2 * 90);
    sweep.sweep5[20] = 2 * 70;
    const Options shown = {{"OverlayDataPoints", "All"}, {"Viewport", "0,20000,20000,0"}};
    AddItem("survey_map", shown).Set("APFilter", "0,1");
    AddItem("heatmap_noise", shown).Set("APFilter", "-36");
    ASSERT_NO_FATAL_FAILURE(Generate());

    EXPECT_THAT(PlacemarkNames(Named("Data Points")), ElementsAre("#2: -50dBm AP#1, Lobby", "#3"));
    EXPECT_EQ(Text(Named("#3"), "styleUrl"), "#msDatapointExcluded");
    const QDomElement spectrum = Named("#4: Max -70dBm, Ave -90.0dBm");
    EXPECT_EQ(Text(spectrum, "styleUrl"), "#msDatapointSA");
    EXPECT_THAT(Text(spectrum, "description").toStdString(), HasSubstr("5.180GHz&nbsp;</td><td nowrap>-70dBm"));
}

TEST_F(Kmz, AMovedMarkerGetsASecondIconAndAnArrow) {
    AddAP("corp", {}, 11);
    AddPoint(20000, 20000, {{0, -40}});
    survey.markers.NewEntry(20000, 20000, 0, "Hall");
    survey.markers.NewEntry(30000, 20000, kNoAP, {});
    ReportItem item =
        AddItem("heatmap", {{"APFilter", "0"}, {"ShowAPMarkers", "Yes"}, {"MovedAPMarkers", "0,40000,20000"}});
    ASSERT_NO_FATAL_FAILURE(Generate());
    EXPECT_THAT(PlacemarkNames(Named("Estimated AP Locations")), ElementsAre("AP#1: Ch11, corp"));
    EXPECT_THAT(PlacemarkNames(Named("AP Markers")),
                ElementsAre("Hall", "Hall (Proposed Location)", "Hall (Proposed Location)", "AP#0"));
    EXPECT_THAT(Text(Named("AP#1: Ch11, corp"), "description").toStdString(),
                HasSubstr("</td></tr>  <tr><td>X, Y:</td><td nowrap>(20m, 20m)</td></tr></table>"));
    EXPECT_THAT(Text(Named("Hall"), "description").toStdString(),
                HasSubstr("<tr><td>Channel:</td><td>11</td></tr>  <tr><td>Mode:</td><td>Infra</td></tr>"));
    EXPECT_THAT(Text(Named("AP#0"), "description").toStdString(),
                HasSubstr("<tr><td colspan=2>AP Marker</td></tr>  <tr><td nowrap>Lat, Lon:</td><td nowrap>(50."));
    EXPECT_THAT(Text(Named("AP#0"), "description").toStdString(),
                HasSubstr("</td></tr>  <tr><td nowrap>X, Y:</td><td nowrap>(30m, 20m)</td></tr></table>"));
    EXPECT_EQ(Text(Named("AP#0"), "styleUrl"), "#msAPMarkerGray");
    // The arrow is 2 m wide here, and its tip that far short of the proposal.
    EXPECT_TRUE(Text(Below(Named("AP Markers"), "Polygon").at(0), "coordinates").startsWith("10.000532,50.000180,"));

    item.Set("MovedAPMarkers", "0,26000,20000");
    ASSERT_NO_FATAL_FAILURE(Generate());
    EXPECT_EQ(PlacemarkNames(Named("AP Markers")).size(), 3);
}

TEST_F(Kmz, AValueChartIsAFolderOfItsCellsWithoutAPicture) {
    AddAP("corp");
    AddPoint(10000, 10000, {{0, -60, -90}});
    AddItem("value_chart", {{"Title", "Signals"}, {"APFilter", "0"}, {"ValuesShown", "Ave Signal"}});
    ASSERT_NO_FATAL_FAILURE(Generate());
    const QDomElement cells = Named("Value Chart");
    EXPECT_EQ(cells.tagName(), "Folder");
    EXPECT_EQ(Text(cells.parentNode().toElement(), "name"), "Signals");
    // An outline to click and a point that shows the name.
    EXPECT_THAT(PlacemarkNames(cells), ElementsAre("dBm: -60.0", "dBm: -60.0"));
    EXPECT_FALSE(entries.contains("plan1.png")) << "a picture that nothing refers to";
}

TEST_F(Kmz, SmallerAreasFloatAboveLargerOnesAndChannelsAreJoined) {
    for (int channel : {6, 11, 6})
        AddAP("corp", {}, channel);
    for (int x = 0; x <= 100; x += 4) {
        for (int y = 0; y <= 60; y += 4)
            AddPoint(x * 1000, y * 1000, {{x < 40 ? 0 : 2, -50}, {1, std::hypot(x - 20, y - 30) < 10 ? -40 : -100}});
    }
    AddItem("ch_map", {{"Title", "Channels"}, {"APFilter", "All"}, {"HighlightOverlaps", "2 APs or more"}});
    AddItem("ap_coverage", {{"Title", "Strongest"}, {"APFilter", "0,1"}, {"LabelAPs", "None"}});
    ASSERT_NO_FATAL_FAILURE(Generate());

    EXPECT_THAT(PlacemarkNames(Named("Channels")), ElementsAre("Ch 6", "Ch 11", "Overlaps Highlighted"));
    EXPECT_TRUE(Text(Named("Ch 6"), "coordinates").endsWith(",6.6"));
    EXPECT_TRUE(Text(Named("Ch 11"), "coordinates").endsWith(",9.8"));
    EXPECT_EQ(Text(Named("Overlaps Highlighted"), "color"), "aa0000ff");
    EXPECT_EQ(Text(Named("AP#1"), "color"), "aaff0000");
    EXPECT_EQ(Below(Named("AP#1"), "innerBoundaryIs").size(), 1u);
    EXPECT_TRUE(Below(Named("AP#1"), "description").empty());
}

TEST_F(Kmz, AnAreaLiesWhereItWasSurveyed) {
    AddAP("corp");
    AddPoint(80000, 10000, {{0, -50}});
    AddItem("ap_coverage", {{"APFilter", "0"}});
    ASSERT_NO_FATAL_FAILURE(Generate());

    QPolygonF outlineM;
    for (const QString& corner : Text(Named("AP#1"), "coordinates").split('\n'))
        outlineM << QPointF((corner.section(',', 0, 0).toDouble() - 10) * 71372,
                            (corner.section(',', 1, 1).toDouble() - 50) * 111036);
    // The confidence radius is 5 m. The outline follows cells of 2 m, which start at their nodes.
    EXPECT_LT(QLineF(outlineM.boundingRect().center(), {80, 10}).length(), 3);
    EXPECT_NEAR(outlineM.boundingRect().width(), 12, 2.2);
    EXPECT_NEAR(outlineM.boundingRect().height(), 12, 2.2);

    const QString balloon = Text(Named("AP#1"), "description");
    EXPECT_TRUE(balloon.startsWith("AP#1&nbsp;[") && balloon.endsWith("]&nbsp;Ch&nbsp;6")) << balloon.toStdString();

    survey.report = {};
    AddItem("survey_map", {{"Title", "Walked"}});
    ASSERT_NO_FATAL_FAILURE(Generate());
    EXPECT_EQ(Text(Named("Confidence Area"), "description"), "Confidence Area");
}

TEST(KmlGridPoints, NameTheirSpectrumChannel) {
    const SurveyData survey;
    HeatmapGrid grid;
    grid.layout = {.cols = 1, .rows = 1};
    grid.unclippedValues = {35.6f};
    grid.shown = {true};
    grid.offset = kDbmOffset;
    for (auto [channel, name, frequencies] : {std::tuple{0, "All Channels Combined: -64dBm", "2.400GHz - 2.483GHz"},
                                              {1, "Channel 1: -64dBm", "2.401GHz - 2.423GHz"}}) {
        QString text;
        QXmlStreamWriter xml(&text);
        KmlWriter kml(xml, survey);
        KmlWriteGridPoints(kml, {kml, grid, HeatmapValueKind::Noise, false, std::nullopt}, channel);
        EXPECT_THAT(text.toStdString(), testing::AllOf(HasSubstr(name), HasSubstr(frequencies)));
    }
}

TEST(RegionPolygons, HolesAndTheIslandsInThem) {
    CellMask cells(7 * 7, true);
    for (int row = 2; row <= 4; ++row)
        std::fill_n(cells.begin() + row * 7 + 2, 3, false);
    cells[3 * 7 + 3] = true;
    const std::vector<RegionPolygon> polygons = FindRegionPolygons(cells, 7, 7);
    ASSERT_EQ(polygons.size(), 2u);
    EXPECT_EQ(polygons[0].outline, (Ring{{0, 0}, {0, 7}, {7, 7}, {7, 0}, {0, 0}}));
    EXPECT_THAT(polygons[0].holes, ElementsAre(Ring{{2, 2}, {2, 5}, {5, 5}, {5, 2}, {2, 2}}));
    EXPECT_EQ(polygons[1].outline, (Ring{{3, 3}, {3, 4}, {4, 4}, {4, 3}, {3, 3}}));
}

TEST(RegionPolygons, CoverExactlyTheMarkedCells) {
    std::mt19937 random(3);
    for (unsigned percent : {30, 55, 70, 90}) {
        CellMask cells(23 * 17);
        std::ranges::generate(cells, [&] { return random() % 100 < percent; });
        CellMask covered(cells.size());
        for (const RegionPolygon& polygon : FindRegionPolygons(cells, 23, 17)) {
            for (int cell = 0; cell < 23 * 17; ++cell) {
                const auto holdsCell = [&](const Ring& ring) {
                    return QPolygonF(QVector<QPointF>(ring.begin(), ring.end()))
                        .containsPoint({cell % 23 + 0.5, cell / 23 + 0.5}, Qt::OddEvenFill);
                };
                covered[cell] += holdsCell(polygon.outline) && std::ranges::none_of(polygon.holes, holdsCell);
            }
        }
        EXPECT_EQ(covered, cells) << percent;
    }
}
