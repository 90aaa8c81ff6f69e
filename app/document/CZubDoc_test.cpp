#include "app/document/CZubDoc.h"

#include "app/document/MacVendor.h"
#include "app/document/Spectrum.h"
#include "app/document/sample/SampleSurvey.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMissed = 0;

struct Spot {
    int x, y;
    int signalDbm;
    int run = 0;
};

/// A survey of one access point. Its first point, at the origin, missed it.
SurveyData AroundAMiss(std::vector<Spot> spots) {
    SurveyData survey;
    survey.accessPoints.resize(1);
    spots.insert(spots.begin(), {0, 0, kMissed});
    for (const Spot& spot : spots) {
        _DataEntry& entry = survey.entries.emplace_back();
        entry.x = spot.x;
        entry.y = spot.y;
        entry.mergeRun = spot.run;
        entry.content = ContentWiFi;
        if (spot.signalDbm != kMissed)
            entry.readings.push_back({0, spot.signalDbm, -90});
    }
    return survey;
}

} // namespace

TEST(DerivedReadings, FillAMissOnlyWhereEnoughNeighboursSurroundIt) {
    const struct {
        const char* what;
        std::vector<Spot> neighbours;
        int expectedDbm;
    } cases[] = {
        {"between two", {{-3000, 0, -60}, {3000, 0, -70}}, -65},
        {"weights 1/1 and 1/4", {{-1000, 0, -60}, {4000, 0, -70}}, -62},
        {"no nearer than 0.5 m", {{-10, 0, -60}, {500, 0, -70}}, -65},
        {"exactly 90 degrees", {{0, 3000, -60}, {3000, 0, -70}}, -65},
        {"just under 90 degrees", {{1, 3000, -60}, {3000, 0, -70}}, kMissed},
        {"a hearer on the spot has no direction", {{0, 0, -60}, {3000, 0, -70}}, kMissed},
        {"at 8 m", {{-8000, 0, -60}, {8000, 0, -70}}, -65},
        {"beyond 8 m", {{-8001, 0, -60}, {3000, 0, -70}}, kMissed},
        {"another adapter", {{-3000, 0, -60, 1}, {3000, 0, -70}}, kMissed},
        {"half heard it", {{-3000, 0, -60}, {3000, 0, -70}, {0, 900, kMissed}, {0, -900, kMissed}}, -65},
        {"under half",
         {{-3000, 0, -60}, {3000, 0, -70}, {0, 900, kMissed}, {0, -900, kMissed}, {0, 950, kMissed}},
         kMissed},
        {"the seventh nearest has no say",
         {{-1000, 0, -50},
          {1000, 0, -50},
          {0, 1000, -50},
          {0, -1000, -50},
          {2000, 0, -50},
          {0, 2000, -50},
          {0, 2100, -99}},
         -50},
    };
    for (const auto& c : cases) {
        CZubDoc document;
        document.Replace(AroundAMiss(c.neighbours));
        std::vector<_APStats> expected;
        if (c.expectedDbm != kMissed)
            expected.push_back({0, c.expectedDbm, -90, true});
        EXPECT_EQ(document.entries.front().readings, expected) << c.what;
    }
}

TEST(DerivedReadings, GoWithTheNeighbourThatVouchedForThem) {
    CZubDoc document;
    document.Replace(AroundAMiss({{-3000, 0, -60}, {3000, 0, -70}}));
    document.entries.pop_back();
    document.RebuildPointIndex();
    EXPECT_EQ(document.RecalcEntries(), std::vector{&document.entries.front()});
    EXPECT_TRUE(document.entries.front().readings.empty());
}

TEST(DerivedReadings, PointByPointGivesWhatAllAtOnceGives) {
    CZubDoc whole, growing;
    SurveyData survey = MakeLargeSurvey(300, 30, 8);
    whole.Replace(survey);
    const std::list<_DataEntry> entries = std::exchange(survey.entries, {});
    growing.Replace(survey);
    int derived = 0;
    for (const _DataEntry& entry : entries) {
        _DataEntry& added = growing.entries.emplace_back(entry);
        growing.RenumberEntries();
        growing.AddPointsToIndex({&added});
        derived += static_cast<int>(growing.RecalcEntries().size());
    }
    EXPECT_GT(derived, 50);
    EXPECT_TRUE(growing.entries == whole.entries);
    EXPECT_EQ(growing.DataExtent(), whole.DataExtent());
}

TEST(CZubDoc, AnAccessPointHeardAgainKeepsItsIndexNameAndSsid) {
    CZubDoc document;
    _APDetails heard;
    heard.mac = "00:00:5e:00:53:01";
    heard.ssid = "Office";
    document.accessPoints[document.FindOrAddAP(heard)].name = "Hall";
    heard.ssid.clear();
    heard.channel = 11;
    ASSERT_EQ(document.FindOrAddAP(heard), 0);
    EXPECT_EQ(document.accessPoints[0].name, "Hall");
    EXPECT_EQ(document.accessPoints[0].ssid, "Office");
    EXPECT_EQ(document.accessPoints[0].channel, 11);
}

TEST(CZubDoc, PicturesOfOneNameFromTwoFoldersStayApartAndOutliveTheirFiles) {
    CZubDoc document;
    document.New();
    const ScratchFolder home;
    const QString path = QString::fromStdString(home.File("a.hqs"));
    QStringList files;
    for (const int width : {3, 5}) {
        const ScratchFolder folder;
        files << QString::fromStdString(folder.File("logo.png"));
        QImage picture(width, 2, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(picture.save(files.last()));
        EXPECT_TRUE(document.GetFileImage(files.last()).isNull()) << "a mere name must not embed a local file";
        ASSERT_EQ(document.AddFileImage(files.last()), ImageResult::Ok);
        QDomElement root = document.report.Root();
        CXMarkup::SetKeyValue(root.appendChild(root.ownerDocument().createElement("Item")).toElement(), "ImageFile",
                              files.last());
    }
    ASSERT_TRUE(document.Save(path));
    ASSERT_TRUE(document.Load(path));
    EXPECT_EQ(document.GetFileImage(files[0]).width(), 3);
    EXPECT_EQ(document.GetFileImage(files[1]).width(), 5);
    EXPECT_EQ(document.AddFileImage("/no/such.png"), ImageResult::NotFound);
    EXPECT_EQ(document.AddFileImage(path), ImageResult::NotDecodable);
}

TEST(CXMarkup, AnIdNamesItsElementUntilThatIsRemoved) {
    CXMarkup report;
    ASSERT_TRUE(report.SetDoc("<Report><Item><Name>a</Name></Item><Item><Name> b </Name></Item></Report>"));
    const int first = report.IdOf(report.Items()[0]), second = report.IdOf(report.Items()[1]);
    report.Root().removeChild(report.Items()[0]);
    EXPECT_TRUE(report.ElementOf(first).isNull());
    EXPECT_EQ(CXMarkup::GetKeyValue(report.ElementOf(second), "Name"), "b");

    EXPECT_FALSE(report.SetDoc("<!DOCTYPE Report [<!ENTITY a 'b'>]><Report>&a;</Report>"));
    EXPECT_FALSE(report.SetDoc("<Report>" + QByteArray("<a>").repeated(100'000) + QByteArray("</a>").repeated(100'000) +
                               "</Report>"));
    EXPECT_EQ(report.Items().size(), 1u);
}

TEST(Geodesy, OffsetsFollowTheNorthAngleAndInvert) {
    const struct {
        int north;
        double xMm, yMm, longitude, latitude;
    } cases[] = {
        {0, 100'000, 200'000, 10.001401, 50.001801},
        {90, 100'000, 200'000, 9.997198, 50.000901},
        {0, 100'000, 50'000, 10.001401, 50.000450},
        {90, 100'000, 50'000, 9.999299, 50.000901},
    };
    for (const auto& c : cases) {
        const GpsReference reference{{10, 50}, {0, 0}, c.north};
        const GeoPoint point = reference.GeoFromMap(c.xMm, c.yMm);
        EXPECT_NEAR(point.longitude, c.longitude, 5e-7);
        EXPECT_NEAR(point.latitude, c.latitude, 5e-7);
        EXPECT_LT((reference.MapFromGeo(point) - QPointF(c.xMm, c.yMm)).manhattanLength(), 0.5);
    }
}

TEST(Labels, ChannelsSpectrumAndVendors) {
    EXPECT_EQ(CZubDoc::FormatChannel(36, ChannelWidth::Mhz80Plus80, 149), "36/80MHz+149/80MHz");
    EXPECT_EQ(CZubDoc::FormatProtocol(Protocol::G, false), "g/Ad hoc");
    EXPECT_EQ(SpectrumLevel24({180, 161, 160}, 0), -80);
    EXPECT_EQ(SpectrumChannelTable[SpectrumChannelIndex(6)].centreMhz, 2437);
    EXPECT_EQ(SpectrumChannelTable.back().highMhz, 5835);

    // 00-00-5E is the block of the Internet's numbering authority.
    EXPECT_EQ(LookupMACVendor("00:00:5e:00:53:01"), "ICANN:00:53:01");
    EXPECT_EQ(FormatMACWithVendor("00:00:5e:00:53:01"), "00:00:5e:00:53:01 (ICANN)");
    EXPECT_EQ(FormatMACWithVendor("02:00:00:00:01:00"), "02:00:00:00:01:00 (Local)");
    EXPECT_EQ(LookupMACVendor("' OR 1--"), "' OR 1--");
}
