#include "app/document/CZubDoc.h"
#include "app/document/Spectrum.h"
#include "app/document/file/SurveyFile.h"
#include "app/document/file/XmlFields.h"
#include "app/document/file/Zip.h"
#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTextCodec>
#include <QtEndian>

#include <gmock/gmock.h>

#include <random>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>
#include <numeric>

#include <zlib.h>

namespace {

using testing::HasSubstr;

void FillPlan(PredictivePlan& plan) {
    plan.properties = {SimDetail::High,          -90, -25, -75, -55, 35, 1, 0.2, 3.5, 4, 0.3,
                       PathLossModel::Freespace, 2.7, 1.2};
    plan.barriers.Add(
        {2, {1.5f, 0, -0.1f}, {7.3f, 0, -4}, BarrierType::Wall, kNoMaterial, 3, 2.8, 0.12, 0.35, true, true});
    plan.barriers.Add({5, {2, 0, -1}, {3, 0, -2}, BarrierType::Window, kNoMaterial, 5, 1.2, 0.01, 0.9});
    plan.barriers.Add({3, {4, 0, -2}, {5, 0, -3}, BarrierType::Door, 8, 8, 1.0 / 3, 0.04, 0});
    plan.subBarriers = {{5, {2, 0.3f, 0.9f}}, {3, {2, 0.7f, 0}}};
    plan.configs[plan.lastConfigId = 4] = {"Plan <B>"};
    plan.aps = {{1, {-1, "Loose"}}, {plan.lastAPId = 6, {4, "Hall"}}};
    _RadioInfo first{3, 6,   "2.4", {1, 2.625f, -2}, 0.75, 11, 100, 2.5, AntennaPattern::HalfBeamWidth, 60, 30,
                     5, 270, 62};
    _RadioInfo second{8, 6, "5", {1, 1.7f, -2}, -1, 36, 50, -1.25, AntennaPattern::Dipole};
    _RadioInfo loose{9, -1, "Alone", {0, 3.5f, 0}};
    for (_RadioInfo* radio : {&first, &second, &loose})
        plan.radios.AddRadio(*radio);
    plan.checkedRadios = {8};
}

/// Every stored field differs from its default.
SurveyData FullSurvey() {
    SurveyData survey;
    survey.props = {"R&D <1>", "Ünï 😀", " spaced ", "Me",        "2026/01/02",       "03:04", "Street",
                    "B",       "2",     "North",    "a\r\nb\tc", "C:\\plans\\a.jpg", 30.48f,  1234.5f,
                    41,        true,    6000,       4000,        {-20, 3980}};
    survey.mapImage = "\xFF\xD8 stands for a picture";
    survey.gps = {{-122.123456789012, 1.0 / 3}, {17, -5}, 30};
    survey.apPane = {"0,2,-6", true, -75, -55, 51};
    survey.adapterNames = QStringList{"wlan0", "wlan1"};
    survey.accessPoints = {
        {"a<b&\"\t", "00:00:5e:00:53:01", 36, ChannelWidth::Mhz80Plus80, 149, 866, Protocol::AC, Security::WPA2, false,
         "Hall"},
        {"", "00:00:5e:00:53:02", 1, ChannelWidth::Mhz20, 0, 11, Protocol::B, Security::Clear, true, ""}};

    _DataEntry point{-1000,
                     2000,
                     0,
                     EntryType::DataPoint,
                     true,
                     ContentWiFi | ContentSpectrum,
                     1,
                     1,
                     1'800'000'000'123,
                     1,
                     {54, 1, 2, 3, 4, 5},
                     {{1, -60, -92}, {0, -71, -100}},
                     Sweep(kSweep24Size),
                     Sweep(kSweep5Size)};
    std::iota(point.sweep24.begin(), point.sweep24.end(), 0);
    std::iota(point.sweep5.begin(), point.sweep5.end(), 7);
    survey.entries = {point, _DataEntry::Break()};
    survey.markers.NewEntry(1, 2, 1, "Linked", 4);
    survey.markers.NewEntry(-3, -4, kNoAP, "Free", 2);
    survey.nextMarkerId = 9;
    survey.movedMarkers = {{1, 50, 60}};
    FillPlan(survey.plan);
    EXPECT_TRUE(survey.report.SetDoc("<Report><Item><Type>image</Type><ImageFile>/a/logo.png</ImageFile></Item>"
                                     "<ReportProperties><PageHeader/></ReportProperties></Report>"));
    survey.reportImages[CZubDoc::GetImageName("/a/logo.png")] = "logo";
    return survey;
}

/// The name of the first thing that differs.
std::string Difference(const SurveyData& a, const SurveyData& b) {
    const auto radioNames = [](const SurveyData& survey) {
        QStringList names;
        for (const _RadioInfo& radio : survey.plan.radios.Items())
            names << radio.name;
        return names;
    };
#define COMPARE(member)                                                                                                \
    if (!(a.member == b.member))                                                                                       \
    return #member
    COMPARE(props);
    COMPARE(mapImage);
    COMPARE(gps);
    COMPARE(apPane);
    COMPARE(entries);
    COMPARE(accessPoints);
    COMPARE(adapterNames);
    COMPARE(markers);
    COMPARE(nextMarkerId);
    COMPARE(movedMarkers);
    COMPARE(report.GetDoc());
    COMPARE(reportImages);
    COMPARE(plan.properties);
    COMPARE(plan.barriers.Items());
    COMPARE(plan.subBarriers);
    COMPARE(plan.configs);
    COMPARE(plan.aps);
    COMPARE(plan.lastConfigId);
    COMPARE(plan.lastAPId);
    COMPARE(plan.radios.Items());
    COMPARE(plan.checkedRadios);
#undef COMPARE
    return radioNames(a) == radioNames(b) ? "" : "radio names";
}

class SurveyFile : public testing::Test {
protected:
    SurveyFile() {
        document.Replace(FullSurvey());
        EXPECT_TRUE(document.Save(path));
    }

    QByteArray Bytes() const {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }
    void Put(const QByteArray& bytes) const { std::ofstream(path.toStdString()).write(bytes.data(), bytes.size()); }
    ZipEntries Entries() const {
        ZipEntries entries;
        EXPECT_TRUE(Unzip(Bytes(), entries));
        return entries;
    }

    ScratchFolder folder;
    QString path = QString::fromStdString(folder.File("survey.hqs"));
    CZubDoc document;
};

} // namespace

TEST_F(SurveyFile, EveryFieldReopensEqualUnderADecimalComma) {
    const DecimalCommaLocale german;
    ASSERT_TRUE(document.Save(path));
    CZubDoc reopened;
    ASSERT_TRUE(reopened.Load(path));
    EXPECT_EQ(Difference(reopened, FullSurvey()), "");
    EXPECT_EQ(reopened.GetReportProperty("PageHeader"), "");
    EXPECT_EQ(reopened.GetReportProperty("PageFooter"), "@PAGE of @PAGES");
    EXPECT_EQ(reopened.adapterAPs, (std::vector<QSet<int>>{{}, {0, 1}}));
    EXPECT_EQ(reopened.plan.barriers.Add({}), 6);
}

TEST_F(SurveyFile, IsAnOrdinaryZipArchive) {
    QProcess unzip;
    unzip.start("unzip", {"-t", path});
    ASSERT_TRUE(unzip.waitForFinished());
    EXPECT_EQ(unzip.exitCode(), 0);
    const std::string listing = unzip.readAll().toStdString();
    for (const char* name : {"SurveyData.xml", "ReportData.xml", "SurveyMap1.jpg", "images/"})
        EXPECT_THAT(listing, HasSubstr(name));
}

TEST_F(SurveyFile, OddTextsAndAWalkInProgressStillGiveASoundFile) {
    document.accessPoints[0].ssid = QString("a\x01") + QChar(0xDC00);
    document.report.Items()[0].setAttribute("note", "a\x02");
    document.apPane.transparency = 200;
    _DataEntry& walked = document.entries.emplace_back();
    walked.readings = {{0, -50, -90}, {1, -70, -90, true}};
    document.entries.emplace_back().placed = false;

    ASSERT_TRUE(document.Save(path));
    QString warning;
    ASSERT_TRUE(document.Load(path, &warning));
    EXPECT_EQ(warning, "");
    EXPECT_EQ(document.accessPoints[0].ssid, "a\uFFFD\uFFFD");
    EXPECT_EQ(document.apPane.transparency, 198);
    ASSERT_EQ(document.entries.size(), 4u);
    EXPECT_TRUE(document.entries.back().IsBreak());
    EXPECT_EQ(std::prev(document.entries.end(), 2)->readings.size(), 1u);
}

TEST_F(SurveyFile, CutOrFlippedAnywhereItIsRefusedOrOpensWhole) {
    const QByteArray whole = Bytes();
    const SurveyData expected = FullSurvey();
    for (int at = 0; at < whole.size(); ++at) {
        QByteArray flipped = whole;
        flipped[at] = char(whole[at] ^ (1 << at % 8));
        for (const QByteArray& damaged : {whole.left(at), flipped}) {
            Put(damaged);
            const Status status = document.Load(path);
            ASSERT_TRUE(status || status.Message().contains(path));
            ASSERT_EQ(Difference(document, expected), "") << "at byte " << at;
        }
    }
}

TEST_F(SurveyFile, AWrongValueIsNamedAndLeavesTheOpenSurvey) {
    const struct {
        const char *from, *to, *message;
    } cases[] = {
        {"version=\"51\"", "version=\"52\"", "newer version"},
        {"1,-60,-92", "2,-60,-92", "access-point index 2"},
        {"1,-60,-92", "1,-60", "readings"},
        {"associated=\"1\"", "associated=\"-2\"", "access-point index -2"},
        {"<moved ap=\"1\"", "<moved ap=\"7\"", "access-point index 7"},
        {"run=\"1\"", "run=\"2\"", "adapter index 2"},
        {"<sweep24>00", "<sweep24>", "251 bytes"},
        {"<sweep24>00", "<sweep24>0x", "hexadecimal"},
        {"<marker id=\"4\"", "<marker id=\"2147483646\"", "marker id"},
        {"<scale>30.48", "<scale>0", "scale 0"},
        {"<scale>30.48", "<scale>inf", "valid scale"},
        {"<type>11", "<type>13", "type 13"},
        {"<id>5<", "<id>2<", "used twice"},
        {"<id>5<", "<id>2147483647<", "out of range"},
        {"<thickness>0.12", "<thickness>-0.12", "negative"},
        {"<barriers>", "<barriers><subBarrier/>", "no wall"},
        {"<position>0.3", "<subBarrier/><position>0.3", "holds another"},
        {">dipole<", ">yagi<", "yagi"},
        {"</surveyFile>", "", "line"},
    };
    const ZipEntries sound = Entries();
    for (const auto& c : cases) {
        ZipEntries entries = sound;
        ASSERT_TRUE(entries["SurveyData.xml"].contains(c.from)) << c.from;
        entries["SurveyData.xml"].replace(c.from, c.to);
        Put(Zip(entries));
        EXPECT_THAT(document.Load(path).Message().toStdString(), HasSubstr(c.message)) << c.to;
        EXPECT_EQ(Difference(document, FullSurvey()), "");
    }
}

TEST_F(SurveyFile, ACutOrDamagedSurveyIsRefusedWithWhatToDo) {
    const ZipEntries sound = Entries();
    const QByteArray xml = sound.at("SurveyData.xml");
    const struct {
        QByteArray xml;
        const char* says;
    } cases[] = {
        {xml.left(xml.indexOf("<entries>")), "breaks off here, as if the file had not been written or copied"},
        {QByteArray(xml).replace("</surveyFile>", "</surveyFil>"), "the file is damaged there ("},
    };
    for (const auto& c : cases) {
        ZipEntries entries = sound;
        entries["SurveyData.xml"] = c.xml;
        Put(Zip(entries));
        const std::string message = document.Load(path).Message().toStdString();
        EXPECT_THAT(message, HasSubstr(path.toStdString() + " could not be opened: SurveyData.xml, line "));
        EXPECT_THAT(message, HasSubstr(c.says));
        EXPECT_THAT(message, testing::EndsWith("Open an earlier copy of it."));
        EXPECT_THAT(message, testing::Not(HasSubstr("..")));
    }
}

TEST_F(SurveyFile, AnElementWithMoreAttributesThanAnyOfOursIsRefusedUnread) {
    const auto attributes = [](int count, const char* value) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += " a" + QByteArray::number(i) + "=" + value;
        return text;
    };
    const QByteArray lots = attributes(2 * kMostAttributes, "''");
    const struct {
        QByteArray ap;
        bool opens;
    } cases[] = {
        {"<ap" + attributes(kMostAttributes, "\"'>\"") + "/>", true},
        {"<!--<ap" + lots + "/>--><![CDATA[<ap" + lots + "/>]]><?pi <ap" + lots + "/>?><ap/>", true},
        {"<ap" + attributes(kMostAttributes + 1, "''") + "/>", false},
        {"<ap" + attributes(80'000, "\"\"") + "/>", false},
    };
    const ZipEntries sound = Entries();
    for (const auto& c : cases) {
        ZipEntries entries = sound;
        QByteArray& xml = entries["SurveyData.xml"];
        const int first = xml.indexOf("<ap ");
        ASSERT_GE(first, 0);
        xml.replace(first, xml.indexOf("/>", first) + 2 - first, c.ap);
        Put(Zip(entries));
        QElapsedTimer timer;
        timer.start();
        const Status opened = document.Load(path);
        EXPECT_EQ(bool(opened), c.opens) << opened.Message().toStdString();
        EXPECT_LT(timer.elapsed(), 1000);
        if (!c.opens) {
            EXPECT_THAT(opened.Message().toStdString(), HasSubstr("more than 1000 attributes")) << c.ap.size();
        }
    }

    // The report is read apart, and only it is lost.
    ZipEntries entries = sound;
    entries["ReportData.xml"] = "<Report><Item" + attributes(kMostAttributes + 1, "''") + "/></Report>";
    Put(Zip(entries));
    QString warning;
    ASSERT_TRUE(document.Load(path, &warning));
    EXPECT_TRUE(warning.contains("report definition")) << warning.toStdString();
}

// The reader takes UTF-16 by the layout of the first "<", and any encoding that the declaration names. There a quote
// need not be the byte of an ASCII quote, nor a byte of ">" end a tag: the count must see the text as the reader does.
TEST(CrowdedElement, IsFoundInEveryEncodingThatTheReaderTakes) {
    // In UTF-16, U+3E00, a letter that may begin a name, is the bytes 00 3E: a ">" to a count of bytes.
    const auto element = [](int count, const QString& oddName) {
        QString ap = "<ap";
        for (int i = 0; i < count; ++i)
            ap += (i == kMostAttributes / 2 ? oddName : " a") + QString::number(i) + "=''";
        return "<r>" + ap + "/></r>";
    };
    const auto ebcdic = [](const QString& xml) {
        return "<?xml version=\"1.0\" encoding=\"IBM037\"?>" + QTextCodec::codecForName("IBM037")->fromUnicode(xml);
    };
    const auto utf16 = [](const QString& xml) {
        return QByteArray(reinterpret_cast<const char*>(xml.utf16()), 2 * xml.size());
    };
    const struct {
        std::function<QByteArray(const QString&)> encode;
        QString oddName;
    } cases[] = {{ebcdic, " a"}, {utf16, " a"}, {utf16, QString(" ") + QChar(0x3e00)}};
    for (const auto& c : cases) {
        for (const int count : {10, 3 * kMostAttributes}) {
            const QByteArray xml = c.encode(element(count, c.oddName));
            QXmlStreamReader reader(xml);
            while (!reader.atEnd() && !(reader.readNext() == QXmlStreamReader::StartElement && reader.name() == "ap")) {
            }
            ASSERT_EQ(reader.attributes().size(), count) << reader.errorString().toStdString();
            EXPECT_EQ(FindCrowdedElement(xml).isEmpty(), count <= kMostAttributes)
                << xml.left(80).toHex().toStdString();
        }
    }
}

TEST_F(SurveyFile, HostileArchivesAndOtherFormatsAreRefused) {
    ZipEntries escaping = Entries(), bomb = Entries(), cluster = Entries();
    for (const char* name : {"a.xml", "b.xml"})
        cluster[name] = QByteArray(20 << 20, ' ');
    escaping["zz/x"] = "x";
    bomb["bomb.xml"] = QByteArray(40 << 20, ' ');
    const std::pair<QByteArray, const char*> cases[] = {
        {Zip(escaping).replace("zz/x", "../x"), "../x"},
        {Zip(bomb), "absurd size"},
        {Zip(cluster), "absurd size"},
        {Zip({{"other.txt", "x"}}), "holds no SurveyData.xml"},
        {"Product: something old", "old text format"},
    };
    for (const auto& [bytes, message] : cases) {
        Put(bytes);
        EXPECT_THAT(document.Load(path).Message().toStdString(), HasSubstr(message));
    }
}

/// The start of a PNG file that declares the size, as its format lays down: the signature, the header chunk and the
/// first data chunk, each chunk with its CRC. Nothing after it can be decoded.
QByteArray PngHeader(quint32 width, quint32 height) {
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray typed = QByteArray(type) + data;
        QByteArray bytes(4, '\0');
        qToBigEndian<quint32>(data.size(), bytes.data());
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), typed.size()), crc.data());
        return bytes + typed + crc;
    };
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(width, header.data());
    qToBigEndian<quint32>(height, header.data() + 4);
    header[8] = 8; // bits per sample
    header[9] = 6; // RGBA
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", QByteArray(16, 'x'));
}

TEST_F(SurveyFile, AStoredPlanTooLargeToDecodeIsRefusedWithItsSize) {
    ZipEntries entries = Entries();
    entries.erase("SurveyMap1.jpg");
    entries["SurveyMap1.png"] = PngHeader(30000, 30000);
    Put(Zip(entries));
    EXPECT_THAT(document.Load(path).Message().toStdString(),
                HasSubstr("its floor plan of 30000 x 30000 pixels is too large to hold"));
}

/// A grey PNG of one colour, compressed a row at a time, so that making it takes no memory to speak of.
QByteArray UniformGreyPng(quint32 width, quint32 height) {
    QByteArray header = PngHeader(width, height).left(33);
    header[8 + 8 + 9] = 0; // colour type: grey
    qToBigEndian<quint32>(crc32(0, reinterpret_cast<const Bytef*>(header.constData()) + 12, 17), header.data() + 29);
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray row(int(width) + 1, char(0x80));
    row[0] = 0; // no filter
    QByteArray packed;
    QByteArray piece(1 << 16, '\0');
    for (quint32 y = 0; y <= height; ++y) {
        stream.next_in = reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = y < height ? uInt(row.size()) : 0;
        const int flush = y < height ? Z_NO_FLUSH : Z_FINISH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(piece.data());
            stream.avail_out = uInt(piece.size());
            deflate(&stream, flush);
            packed.append(piece.constData(), piece.size() - int(stream.avail_out));
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);
    const auto chunk = [](const char* type, const QByteArray& data) {
        QByteArray bytes(4, '\0');
        qToBigEndian<quint32>(data.size(), bytes.data());
        const QByteArray typed = QByteArray(type) + data;
        QByteArray crc(4, '\0');
        qToBigEndian<quint32>(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), typed.size()), crc.data());
        return bytes + typed + crc;
    };
    return header + chunk("IDAT", packed) + chunk("IEND", {});
}

double StatusMb(const char* field) {
    std::ifstream status("/proc/self/status");
    for (std::string word; status >> word;) {
        double kilobytes = 0;
        if (word == field && status >> kilobytes)
            return kilobytes / 1024;
    }
    return 0;
}

TEST_F(SurveyFile, AHugeStoredPlanIsDecodedStraightToItsReducedSize) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizers keep freed memory, so the peak says nothing here";
#endif
    ZipEntries entries = Entries();
    entries.erase("SurveyMap1.jpg");
    // Whole, its pixels alone would take 529 MB as grey and 2.1 GB in 32 bits.
    entries["SurveyMap1.png"] = UniformGreyPng(23000, 23000);
    Put(Zip(entries));
    entries.clear();
    const std::string peakFile = folder.File("peak");
    const pid_t opener = fork();
    ASSERT_GE(opener, 0);
    if (opener == 0) {
        // From here on the peak counts only what opening takes.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = StatusMb("VmRSS:");
        CZubDoc opened;
        const bool loaded = bool(opened.Load(path));
        const QImage plan = QImage::fromData(opened.mapImage);
        std::ofstream(peakFile) << (loaded && plan.size() == QSize(10062, 10062) &&
                                            plan.pixelColor(5000, 5000).red() == 0x80
                                        ? StatusMb("VmHWM:") - before
                                        : -1);
        _exit(0);
    }
    ASSERT_EQ(waitpid(opener, nullptr, 0), opener);
    double peakMb = -2;
    std::ifstream(peakFile) >> peakMb;
    EXPECT_GT(peakMb, 0);
    EXPECT_LT(peakMb, 300);
    std::cout << "opening the survey took " << peakMb << " MB at its peak\n";
}

TEST_F(SurveyFile, AnArchiveThatUnpacksToMoreThanAnySurveyIsRefusedUnpacked) {
    // Each entry, and the whole, pack less well than a decompression bomb does, but together they are too much.
    ZipEntries padded = Entries();
    std::mt19937 random(7);
    for (const char* name : {"a.xml", "b.xml", "c.xml"}) {
        QByteArray& bytes = padded[name] = QByteArray(90 << 20, '\0');
        for (int at = 0; at < bytes.size(); at += 150)
            bytes[at] = static_cast<char>(random());
    }
    const QByteArray archive = Zip(padded);
    padded.clear();
    ASSERT_GT(archive.size(), (270 << 20) / 200);
    Put(archive);
    EXPECT_THAT(document.Load(path).Message().toStdString(), HasSubstr("more than the 256 MB that any survey needs"));
}

TEST_F(SurveyFile, ADamagedReportCostsOnlyTheReportAndIsMentioned) {
    ZipEntries entries = Entries();
    entries["ReportData.xml"] = "<Report><Item>";
    entries["SurveyData.xml"].replace("<threshold1>-75", "<threshold1>40");
    Put(Zip(entries));
    QString warning;
    ASSERT_TRUE(document.Load(path, &warning));
    EXPECT_TRUE(warning.contains(path));
    EXPECT_TRUE(document.report.Items().empty());
    EXPECT_EQ(document.apPane.thresholdLowDbm, -1);
    EXPECT_EQ(document.apPane.thresholdHighDbm, 0);
}

TEST_F(SurveyFile, AFullDiskLeavesTheOldFileAndTheSurveyModified) {
    const QByteArray before = Bytes();
    document.props.notes = "changed";
    document.SetModifiedFlag();

    rlimit usual{};
    getrlimit(RLIMIT_FSIZE, &usual);
    const rlimit tiny{1000, usual.rlim_max};
    std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &tiny);
    const Status status = document.Save(path);
    setrlimit(RLIMIT_FSIZE, &usual);

    EXPECT_TRUE(status.Message().contains(path));
    EXPECT_TRUE(status.Message().contains(std::strerror(EFBIG))) << status.Message().toStdString();
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(document.Save("/proc/survey.hqs"));
    EXPECT_EQ(document.FilePath(), path);
}

TEST_F(SurveyFile, WhatWouldNotOpenAgainIsKeptBesideTheOldFile) {
    const QByteArray before = Bytes();
    document.accessPoints.pop_back();
    document.SetModifiedFlag();

    EXPECT_THAT(document.Save(path).Message().toStdString(), HasSubstr("access-point index 1"));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(Bytes(), before);
    path += ".rescue.zip";
    EXPECT_TRUE(Entries()["SurveyData.xml"].contains("1,-60,-92"));
}

TEST_F(SurveyFile, KilledWhileSavingItLeavesTheOldFileOrTheNew) {
    SurveyData changed = FullSurvey();
    changed.mapImage = QByteArray(2 << 20, 'x');
    for (int delayMs = 0; delayMs < 60; delayMs += 3) {
        const pid_t saver = fork();
        ASSERT_GE(saver, 0);
        if (saver == 0) {
            while (WriteSurveyFile(path, changed) && WriteSurveyFile(path, document)) {
            }
            _exit(1);
        }
        usleep(delayMs * 1000);
        kill(saver, SIGKILL);
        waitpid(saver, nullptr, 0);

        CZubDoc found;
        ASSERT_TRUE(found.Load(path));
        EXPECT_TRUE(Difference(found, document).empty() || Difference(found, changed).empty());
    }
}
