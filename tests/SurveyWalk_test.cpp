// A day's work in the real window, from the empty survey to the saved file, with recorded scans for a radio.

#include "app/mapview/CAPTreeCtrl.h"
#include "app/mapview/CAPTreeView.h"
#include "app/mapview/CSetScale.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/CPropertiesSheet.h"
#include "tests/support/Surveyor.h"

#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Points = std::vector<QPoint>;

/// A GPS receiver on a pseudo-terminal that keeps reporting one position.
class Receiver {
public:
    Receiver() {
        EXPECT_TRUE(grantpt(m_terminal) == 0 && unlockpt(m_terminal) == 0);
        CConfig::SetGPSPort(ptsname(m_terminal));
        QObject::connect(&m_timer, &QTimer::timeout,
                         [this] { std::ignore = write(m_terminal, m_sentence.constData(), m_sentence.size()); });
        m_timer.start(50);
    }
    ~Receiver() { Unplug(); }

    /// Both in the form "ddmm.mmmm", north and east.
    void MoveTo(const QByteArray& latitude, const QByteArray& longitude) {
        const QByteArray body = "GPGGA,123519," + latitude + ",N," + longitude + ",E,1,08,0.9,545.4,M,46.9,M,,";
        const char checksum = std::accumulate(body.begin(), body.end(), char(), std::bit_xor<char>());
        m_sentence = '$' + body + '*' + QByteArray(1, checksum).toHex().toUpper() + "\r\n";
    }
    void Unplug() {
        m_timer.stop();
        close(std::exchange(m_terminal, -1));
    }

private:
    int m_terminal = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    QByteArray m_sentence;
    QTimer m_timer;
};

class SurveyWalk : public Surveyor {
protected:
    SurveyWalk() {
        EXPECT_TRUE(WriteFileAtomically(Path("scans.csv"), "scan,mac,ssid,channel,signal_dbm\n"
                                                           "1,02:00:00:00:00:01,Office,1,-50\n"
                                                           "1,02:00:00:00:00:02,Guest,6,-70\n"
                                                           "2,02:00:00:00:00:01,Office,1,-60\n"));
        qputenv(kReplayVariable, Path("scans.csv").toUtf8());
    }
    ~SurveyWalk() override { qunsetenv(kReplayVariable); }

    void ExpectToChoosePlan(const QString& path) {
        user.Expect<CPropertiesSheet>([path](QDialog& sheet) {
            auto* file = sheet.findChild<QLineEdit*>("imageFile");
            file->selectAll();
            QTest::keyClicks(file, path);
            QTest::keyClick(file, Qt::Key_Return);
        });
    }

    CSetScale* ScaleDialog() {
        EXPECT_TRUE(WaitFor([this] { return map.findChild<CSetScale*>() != nullptr; }));
        return map.findChild<CSetScale*>();
    }

    void SaveAndReopen() {
        user.Expect<QFileDialog>([this](QDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>("fileNameEdit");
            name->setText(Path("site"));
            QTest::keyClick(name, Qt::Key_Return);
        });
        Press(Qt::Key_S, Qt::ControlModifier);
        Press(Qt::Key_W, Qt::ControlModifier);
        ASSERT_FALSE(survey.IsOpen());
        ASSERT_TRUE(frame.Files().OpenFile(Path("site.hqs")));
        Settle();
    }

    /// What each placed point heard, by network name, leaving out what the survey filled in between points.
    std::vector<std::map<QString, int>> Heard() const {
        std::vector<std::map<QString, int>> heard;
        for (const _DataEntry& entry : survey.entries) {
            if (!entry.IsPlacedPoint())
                continue;
            std::map<QString, int>& point = heard.emplace_back();
            for (const _APStats& reading : entry.readings) {
                if (!reading.derived)
                    point[survey.accessPoints.at(reading.apIndex).ssid] = reading.signalDbm;
            }
        }
        return heard;
    }

    /// Clicks once at least that many scans have come in, and returns the points that the click placed.
    Points WalkTo(QPoint endMm, int scans) {
        const auto before = std::ssize(Positions());
        EXPECT_TRUE(WaitFor([&] { return survey.nextIndex >= before + scans; }));
        Click(endMm);
        const Points all = Positions();
        return {all.begin() + before, all.end()};
    }
};

/// However many scans fell into the stretch (at least `scans`), each lies in the middle of its equal share, in whole
/// millimetres: k dx / n, then half of dx / n, each quotient cut toward zero.
void ExpectSpreadEvenly(const Points& points, int scans, QPoint start, QPoint end) {
    ASSERT_GE(std::ssize(points), scans) << "the click placed too few of the scans";
    const auto n = static_cast<int>(points.size());
    const QPoint d = end - start;
    for (int k = 0; k < n; ++k) {
        const QPoint expected(k * d.x() / n + start.x() + d.x() / n / 2, k * d.y() / n + start.y() + d.y() / n / 2);
        EXPECT_EQ(points[k], expected) << "point " << k << " of " << n;
    }
}

} // namespace

TEST_F(SurveyWalk, EverythingIsWhereItWasPutAfterSavingAndReopening) {
    ASSERT_TRUE(WriteFileAtomically(Path("plan.png"), EmptyFloor().mapImage));
    ExpectToChoosePlan(Path("plan.png"));
    Press(Qt::Key_N, Qt::ControlModifier);

    // The plan comes in at 50 mm a pixel. A stretch of 400 pixels turns out to be 10 m.
    CSetScale* scale = ScaleDialog();
    ASSERT_TRUE(scale);
    const QLineF line = map.Scene().ScaleLine().Line();
    Drag(SurveyFromScene(line.p1()), {5000, 15000});
    Drag(SurveyFromScene(line.p2()), {25000, 15000});
    EXPECT_EQ(scale->findChild<QLineEdit*>("pixels")->text(), "400");
    auto* length = scale->findChild<QLineEdit*>("length");
    length->selectAll();
    QTest::keyClicks(length, "10");
    EXPECT_EQ(scale->findChild<QLineEdit*>("scale")->text(), "0.025");
    QTest::keyClick(length, Qt::Key_Return);
    ASSERT_EQ(survey.props.PlanRect(), (MapRect{0, 10000, 20000, 0}));

    Press(Qt::Key_1, Qt::AltModifier);
    for (const QPoint position : {QPoint(2000, 8000), {5000, 8000}, {8000, 8000}}) {
        Click(position);
        ASSERT_TRUE(WaitFor([this] { return map.IsIdle(); }));
    }
    ASSERT_EQ(Positions(), (Points{{2000, 8000}, {5000, 8000}, {8000, 8000}}));

    Press(Qt::Key_C, Qt::AltModifier);
    ChooseFromMenuBar({"Survey", "Start Collecting"});
    Click({1000, 1000});
    const Points outward = WalkTo({10000, 4000}, 3);
    const Points down = WalkTo({10000, 1000}, 2);
    ExpectSpreadEvenly(outward, 3, {1000, 1000}, {10000, 4000});
    ExpectSpreadEvenly(down, 2, {10000, 4000}, {10000, 1000});
    ASSERT_TRUE(WaitFor([this] { return !survey.entries.back().placed; }));
    Press(Qt::Key_Escape);
    ASSERT_TRUE(map.IsIdle());

    ChooseFromContextMenu({8000, 8000}, {"Move"});
    Drag({8000, 8000}, {12500, 9025});
    Click({5000, 8000});
    user.ExpectMessage("Deleting data point #2\n", QMessageBox::Yes);
    Press(Qt::Key_Delete);

    ChooseFromMenuBar({"Survey", "Add AP Marker"});
    Click({15025, 5050});

    EXPECT_TRUE(map.Analysis().Heatmap().IsNull());
    CAPTreeCtrl& tree = workspace.APPane().Tree();
    for (const int apIndex : {0, 1}) {
        tree.setCurrentItem(tree.APItem(apIndex));
        QTest::keyClick(&tree, Qt::Key_Space);
    }
    ASSERT_TRUE(WaitFor([this] { return !map.Scene().Heatmap().Image().isNull(); }));
    // However they were checked, all of them are stored as "All".
    EXPECT_EQ(survey.apPane.apsChecked, QString("All"));

    // Every point holds one of the two recorded scans, as it was recorded.
    const std::vector<std::map<QString, int>> heard = Heard();
    for (const std::map<QString, int>& point : heard)
        EXPECT_TRUE(point == (std::map<QString, int>{{"Office", -50}, {"Guest", -70}}) ||
                    point == (std::map<QString, int>{{"Office", -60}}));

    SaveAndReopen();
    EXPECT_EQ(Heard(), heard);
    Points expected = {{2000, 8000}, {12500, 9025}};
    expected.insert(expected.end(), outward.begin(), outward.end());
    expected.insert(expected.end(), down.begin(), down.end());
    EXPECT_EQ(Positions(), expected);
    EXPECT_EQ(StatusText(CMyStatusBar::CountPane), QString("Points: %1").arg(expected.size()));
    EXPECT_EQ(map.Scene().DataPoints().Item(1)->pos(), QPointF(12500, -9025));
    ASSERT_EQ(survey.markers.size(), 1u);
    EXPECT_EQ(*survey.markers.begin(), (_RAPEntry{"Unnamed AP Marker", 0, 15025, 5050}));
    EXPECT_EQ(map.sceneRect(), QRectF(0, -10000, 20000, 10000));
    EXPECT_EQ(tree.CountChecked().checkedAPs, 2);
    EXPECT_TRUE(WaitFor([this] { return !map.Scene().Heatmap().Image().isNull(); }));
    EXPECT_FALSE(survey.IsModified());
}

TEST_F(SurveyWalk, TheSecondPageOfAPdfIsThePlanAndABadFileDoesNotReplaceIt) {
    {
        QPdfWriter writer(Path("plans.pdf"));
        writer.setPageLayout({QPageSize(QPageSize::Letter), QPageLayout::Landscape, {}});
        QPainter painter(&writer);
        painter.fillRect(painter.viewport(), Qt::red);
        writer.newPage();
        painter.fillRect(painter.viewport(), Qt::blue);
    }
    ExpectToChoosePlan(Path("plans.pdf"));
    user.Expect<QInputDialog>([](QInputDialog& dialog) {
        dialog.setIntValue(2);
        dialog.accept();
    });
    Press(Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(ScaleDialog());
    QTest::keyClick(ScaleDialog(), Qt::Key_Return);

    Press(Qt::Key_1, Qt::AltModifier);
    const QPoint nearCorner = survey.props.upperLeft + QPoint(5000, -3000);
    Click(nearCorner);
    ASSERT_TRUE(WaitFor([this] { return map.IsIdle(); }));

    const _SurveyProps before = survey.props;
    ExpectToChoosePlan(Path("scans.csv"));
    user.ExpectMessage("The image file could not be loaded.");
    ChooseFromContextMenu(nearCorner + QPoint(5000, 0), {"Change Survey Map..."});
    EXPECT_EQ(survey.props, before);

    QFile::remove(Path("plans.pdf"));
    SaveAndReopen();
    const QImage& plan = map.Scene().FloorPlan();
    EXPECT_EQ(plan.size(), QSize(1991, 1539)) << "11 x 8.5 inches at 181 dots";
    EXPECT_GT(plan.pixelColor(1000, 700).blue(), 240);
    EXPECT_LT(plan.pixelColor(1000, 700).red(), 15);
    EXPECT_EQ(Positions(), Points{nearCorner});
}

TEST_F(SurveyWalk, AGpsWalkFollowsTheReceiverUntilItIsUnplugged) {
    Open(EmptyFloor());
    Receiver receiver;
    receiver.MoveTo("5000.0000", "01000.0000");
    Press(Qt::Key_G, Qt::AltModifier);
    user.ExpectMessage("Your GPS location has not been set");
    ChooseFromMenuBar({"Survey", "Start Collecting"});
    Click({2000, 1000});
    ASSERT_TRUE(WaitFor([this] { return map.State() == ViewState::CollectingGPS; }));
    EXPECT_EQ(Positions().front(), QPoint(2000, 1000));

    // With a radius of 6361.9 km a minute of latitude is 1850.6 m here, and one of longitude 1189.5 m.
    receiver.MoveTo("5000.0030", "01000.0100");
    ASSERT_TRUE(WaitFor([this] { return Positions().back() != QPoint(2000, 1000); }));
    EXPECT_NEAR(Positions().back().x(), 2000 + 11895, 2);
    EXPECT_NEAR(Positions().back().y(), 1000 + 5552, 2);

    // Some metres off the plan is still a position, but kilometres are not.
    receiver.MoveTo("4959.9900", "00959.9900");
    ASSERT_TRUE(WaitFor([this] { return Positions().back().x() < 0; }));
    user.ExpectMessage("far off of this map", QMessageBox::Cancel);
    receiver.MoveTo("5001.0000", "01000.0000");
    ASSERT_TRUE(WaitFor([this] { return map.IsIdle(); }));
    EXPECT_LT(survey.DataExtent().top, 10000);

    receiver.MoveTo("5000.0000", "01000.0000");
    ChooseFromMenuBar({"Survey", "Start Collecting"});
    ASSERT_TRUE(WaitFor([this] { return map.State() == ViewState::CollectingGPS; }));
    user.ExpectMessage("GPS receiver");
    receiver.Unplug();
    ASSERT_TRUE(WaitFor([this] { return map.IsIdle(); }));

    const Points walked = Positions();
    SaveAndReopen();
    EXPECT_EQ(Positions(), walked);
    EXPECT_EQ(survey.gps, (GpsReference{{10, 50}, {2000, 1000}, 0}));
}
