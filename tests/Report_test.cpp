// A report with every kind of item, put together in the main window and judged by outside programs.

#include "app/document/sample/SampleReport.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/reports/model/ReportModel.h"
#include "app/reports/ui/CRptGenerate.h"
#include "app/reports/ui/CRptPanelView.h"
#include "app/reports/ui/CRptPropView.h"
#include "app/reports/ui/ReportWorkspace.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/base/CConfig.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QButtonGroup>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

const QString HostileSsid = "<script>alert(1)</script>]]>a&b\"";

QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    EXPECT_TRUE(process.waitForFinished(-1) && process.exitCode() == 0)
        << program.toStdString() << ": " << process.readAllStandardError().toStdString();
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QStringList Captures(const QString& pattern, const QString& text) {
    QStringList captures;
    for (auto matches = QRegularExpression(pattern).globalMatch(text); matches.hasNext();)
        captures << matches.next().captured(1);
    return captures;
}

/// Everything that a page makes a browser fetch, quoted either way or not at all.
QStringList References(const QString& html) {
    return Captures("(?:src=|href=|url\\()\\s*[\"']?([^\"')>]*)", html);
}

/// Stands in for the desktop's opener, which the program runs to show a report: it notes the file's name.
class Viewer {
public:
    Viewer() : m_path(qgetenv("PATH")) {
        QFile opener(QString::fromStdString(m_folder.File("xdg-open")));
        EXPECT_TRUE(opener.open(QIODevice::WriteOnly));
        opener.write(QString("#!/bin/sh\nbasename \"$1\" >> '%1'\n").arg(Log()).toUtf8());
        opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("PATH", QFile::encodeName(QString::fromStdString(m_folder.Path())) + ':' + m_path);
    }
    ~Viewer() { qputenv("PATH", m_path); }

    /// The files opened so far, once `count` of them have been (or a while has passed).
    QStringList Opened(int count) const {
        QStringList opened;
        // Waiting for none is a short look, to see that nothing comes.
        (void)QTest::qWaitFor(
            [&] {
                QFile log(Log());
                opened = log.open(QIODevice::ReadOnly)
                             ? QString::fromUtf8(log.readAll()).split('\n', Qt::SkipEmptyParts)
                             : QStringList();
                return opened.size() >= count;
            },
            count > 0 ? 10000 : 500);
        return opened;
    }

private:
    QString Log() const { return QString::fromStdString(m_folder.File("opened.txt")); }

    ScratchFolder m_folder;
    QByteArray m_path;
};

class WholeReport : public testing::Test {
protected:
    WholeReport() {
        CConfig::Clear();
        frame.show();
    }

    void Open(SurveyData data) {
        survey.Replace(std::move(data));
        ASSERT_TRUE(survey.Save(File("site.hqs")));
        ASSERT_TRUE(commands.Trigger(Command::ReportLayout));
    }

    void AddThroughPane(const ItemTypeSpec& type) {
        ReportTree& tree = workspace.Panel().Tree();
        tree.setCurrentItem(tree.RowOf(FindQuickView(survey.report, type.type)));
        ASSERT_TRUE(commands.Trigger(Command::AddItemToReport));

        auto* aps = workspace.findChild<CAPTreeCtrl*>();
        if (type.kind == ReportItemKind::InterferenceHeatmap) {
            aps->ChannelItem(6)->setCheckState(0, Qt::Checked);
        } else {
            for (int apIndex = 0; apIndex < std::ssize(survey.accessPoints); ++apIndex)
                aps->APItem(apIndex)->setCheckState(0, Qt::Checked);
        }
        // Each item takes those of these options that it has.
        CRptPropView& grid = workspace.Properties();
        grid.EditValue("ReportTitle", "Findings");
        grid.EditValue("ImageFile", File("logo.png"));
        grid.EditValue("SecondaryAPFilter", "AP#1");
        grid.EditValue("ShowAPMarkers", "Yes");
    }

    void Generate(ReportFormat format, const QString& name, const QString& expectedMessage = {},
                  QMessageBox::StandardButton answer = QMessageBox::Ok) {
        user.Expect<CRptGenerate>([=](CRptGenerate& dialog) {
            dialog.findChild<QButtonGroup*>()->button(static_cast<int>(format))->click();
            dialog.findChild<QLineEdit*>()->setText(name);
            dialog.accept();
            // A report that cannot go where it was asked keeps the dialog open.
            if (dialog.isVisible())
                dialog.reject();
        });
        if (!expectedMessage.isEmpty())
            user.ExpectMessage(expectedMessage, answer);
        ASSERT_TRUE(commands.Trigger(Command::GenerateReport));
    }

    QStringList PdfPages(const QString& path) const {
        Output("qpdf", {"--check", path});
        QStringList pages = Output("pdftotext", {"-layout", path, "-"}).split('\f');
        pages.removeLast();
        for (QString& page : pages)
            page = page.simplified();
        return pages;
    }

    QString File(const QString& name) const { return QString::fromStdString(folder.File(name.toStdString())); }

    ScratchFolder folder;
    CMainFrame frame;
    CZubDoc& survey = frame.GetZubDoc();
    CommandTable& commands = frame.Services().commands;
    ReportWorkspace& workspace = *frame.findChild<ReportWorkspace*>();
    Viewer viewer;
    DialogScript user;
};

} // namespace

TEST_F(WholeReport, TwelveKindsInFourFormats) {
    const DecimalCommaLocale german;
    SurveyData data = MakeSampleSurvey();
    data.report = {};
    data.accessPoints[2].ssid = HostileSsid;
    data.gps.mapNorth = 30;
    AddSimulatedSweeps(data);
    Open(data);
    ASSERT_TRUE(QImage::fromData(data.mapImage).scaledToWidth(300).save(File("logo.png")));
    for (const ItemTypeSpec& type : ItemCatalogue())
        AddThroughPane(type);

    ASSERT_TRUE(commands.Trigger(Command::Save));
    ASSERT_TRUE(commands.Trigger(Command::Close));
    ASSERT_TRUE(QFile::remove(File("logo.png")));
    frame.Files().OpenFile(File("site.hqs"));
    ASSERT_TRUE(commands.Trigger(Command::ReportLayout));
    ASSERT_EQ(workspace.Panel().Tree().ReportItemsRoot()->childCount(), 12);

    Generate(ReportFormat::Pdf, "report");
    Generate(ReportFormat::Html, "report");
    Generate(ReportFormat::SelfContainedHtml, "single");
    Generate(ReportFormat::Kmz, "report");
    EXPECT_EQ(viewer.Opened(4).join(' '), "report.pdf report.html single.html report.kmz");
    EXPECT_FALSE(survey.IsModified());

    const QStringList titles = {"Findings",
                                "Survey Overview",
                                "AP List",
                                "Heatmap: SNR",
                                "Interference Heatmap",
                                "Difference Heatmap",
                                "AP Coverage (Strongest)",
                                "Channel Map (Channels Grouped)",
                                "Data Rate Map (Data Rates Grouped)",
                                "Survey Map",
                                "Value Chart",
                                "logo.png"};
    const QStringList pages = PdfPages(File("report.pdf"));
    ASSERT_EQ(pages.size(), 12);
    EXPECT_EQ(pages[0], "Findings");
    for (int page = 1; page < 12; ++page) {
        const std::string text = pages[page].toStdString();
        EXPECT_THAT(text, HasSubstr(titles[page].toStdString()));
        EXPECT_THAT(text, testing::EndsWith(std::to_string(page + 1) + " of 12"));
        EXPECT_EQ(Captures("Figure (\\d+)", pages[page]).join(' '), page < 3 ? "" : QString::number(page - 2));
    }
    EXPECT_THAT(pages[3].toStdString(), HasSubstr(HostileSsid.toStdString()));
    EXPECT_THAT(Captures("(yes|no) +(?:yes|no) +(?:yes|no) ", Output("pdffonts", {File("report.pdf")})),
                testing::AllOf(testing::Not(testing::IsEmpty()), testing::Each("yes")))
        << "every font is embedded";

    for (const QString& html : {Contents(File("report.html")), Contents(File("single.html"))}) {
        // The three heat maps have a scale, and the coverage, channel and data-rate maps a key of their colours.
        EXPECT_EQ(html.count("class=\"legendblock\""), 6);
        EXPECT_EQ(html.count("class=\"legendkey\""), 3);
        EXPECT_EQ(Captures("<b>Figure (\\d+)", html).join(""), "123456789");
        EXPECT_TRUE(html.contains("12 of 12"));
        EXPECT_FALSE(html.contains("<script"));
    }
    const QStringList images = References(Contents(File("report.html")));
    EXPECT_EQ(images.filter("report").size(), 10);
    for (const QString& image : images)
        EXPECT_FALSE(QImage(File(image)).isNull()) << image.toStdString();
    const QStringList embedded = References(Contents(File("single.html")));
    EXPECT_EQ(embedded.size(), images.size());
    for (const QString& image : embedded) {
        ASSERT_TRUE(image.startsWith("data:image/png;base64,"));
        EXPECT_FALSE(QImage::fromData(QByteArray::fromBase64(image.section(',', 1).toLatin1())).isNull());
    }

    Output("unzip", {"-q", File("report.kmz"), "-d", File("kmz")});
    Output("xmllint", {"--noout", File("kmz/HalvernReport.kml")});
    for (const QString& image : Captures("<href>([^<]*)", Contents(File("kmz/HalvernReport.kml"))))
        EXPECT_FALSE(QImage(File("kmz/" + image)).isNull()) << image.toStdString();

    // The marker "East" is 39 m right of and 13.8 m above the reference point. Turned by 30 degrees that is 26.9 m to
    // the east and 31.5 m to the north, and a degree there is 71.4 km and 111.0 km.
    const auto expectEastAt = [&](const QString& kmz, double eastM, double northM) {
        const QString features = Output("ogrinfo", {"-ro", "-al", "-where", "Name='East'", kmz});
        const QStringList markers = Captures("POINT Z \\(([^)]*)", features);
        ASSERT_FALSE(markers.isEmpty());
        for (const QString& point : markers) {
            EXPECT_NEAR(point.section(' ', 0, 0).toDouble(), 10 + eastM / 71400, 4e-6);
            EXPECT_NEAR(point.section(' ', 1, 1).toDouble(), 50 + northM / 111000, 4e-6);
        }
    };
    expectEastAt(File("report.kmz"), 26.9, 31.5);

    SurveyData upright = survey;
    upright.gps.mapNorth = 0;
    Open(upright);
    Generate(ReportFormat::Kmz, "upright");
    expectEastAt(File("upright.kmz"), 39, 13.8);
}

TEST_F(WholeReport, SampleReportIsReadyToGenerate) {
    Open(MakeSampleSurvey());
    for (const int orientation : {0, 1}) {
        CConfig::SetRptGenPageOrientation(orientation);
        const QString name = QString("sample%1.pdf").arg(orientation);
        Generate(ReportFormat::Pdf, name);
        EXPECT_EQ(PdfPages(File(name)).size(), std::ssize(ReportItems(survey.report))) << "one page each";
    }
}

TEST_F(WholeReport, FailureIsExplainedAndNothingIsOpened) {
    Open(MakeSampleSurvey());
    Generate(ReportFormat::Pdf, "no such folder/report", "does not exist.  Do you want to create it?", QMessageBox::No);

    for (ReportItem item : ReportItems(survey.report)) {
        if (item.Kind() == ReportItemKind::DifferenceHeatmap)
            item.Set("SecondarySurveyFile", File("gone.hqs"));
    }
    Generate(ReportFormat::Html, "report", "gone.hqs");
    EXPECT_TRUE(viewer.Opened(0).isEmpty());
    EXPECT_EQ(QDir(File("")).entryList(QDir::Files | QDir::Hidden), QStringList{"site.hqs"});
}
