// A planner's work in the main window, with input events, OpenGL and real simulation servers.

#include "app/document/sample/SampleSurvey.h"
#include "app/mapview/CMapView.h"
#include "app/predict/model/PlanFixture_test.h"
#include "app/predict/ui/CAddPredictRptPage.h"
#include "app/predict/ui/CPredictFrame.h"
#include "app/predict/ui/CPredictView.h"
#include "app/predict/ui/CRadioHeight.h"
#include "app/predict/ui/CRadioList.h"
#include "app/reports/ui/CRptGenerate.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QButtonGroup>
#include <QDoubleSpinBox>
#include <QProcess>
#include <QTest>

namespace {

constexpr int kPatienceMs = 120000;
constexpr float kCeiling = 3;

struct MetricSettings {
    MetricSettings() {
        CConfig::Clear();
        CConfig::SetUnits(Unit::Metres);
        CConfig::SetRptGenView(false);
    }
};

class Planning : public testing::Test, MetricSettings {
protected:
    void Open(SurveyData data) {
        QCursor::setPos(1599, 999); // the real pointer stays out of the way
        window.show();
        survey.Replace(std::move(data));
        ASSERT_TRUE(commands.Trigger(Command::PredictiveLayout));
        ASSERT_TRUE(QTest::qWaitFor([this] { return view.FramesRendered() > 1; }, kPatienceMs));
        Activate();
    }

    void Activate() {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMs));
    }

    QPoint Pixel(QVector3D point) const { return view.Camera().Project(point).toPoint(); }

    void Click(QVector3D point, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mouseMove(&view, Pixel(point));
        QTest::mouseClick(&view, button, {}, Pixel(point));
    }

    void Drag(QVector3D from, QVector3D to) {
        const QPoint start = Pixel(from);
        const QPoint end = Pixel(to);
        QTest::mousePress(&view, Qt::LeftButton, {}, start);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(&view, start + (end - start) * step / 5);
        QTest::mouseRelease(&view, Qt::LeftButton, {}, end);
    }

    void ChooseFromMenu(QVector3D point, const QString& text, Qt::MouseButton button = Qt::RightButton) {
        bool chosen = false;
        QTimer poll;
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            poll.stop();
            for (QAction* action : menu->actions()) {
                if (action->text() == text && action->isEnabled()) {
                    chosen = true;
                    return QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                }
            }
            menu->close();
        });
        poll.start(1);
        Click(point, button);
        EXPECT_TRUE(chosen) << text.toStdString();
    }

    void Press(const char* button) { QTest::mouseClick(frame.findChild<QPushButton*>(button), Qt::LeftButton); }
    void Key(int key, Qt::KeyboardModifiers modifiers = {}) {
        commands.Refresh(); // as the event loop does between a user's actions
        QTest::keyClick(window.windowHandle(), Qt::Key(key), modifiers);
    }
    void Choose(const char* box, const QString& text) { frame.findChild<QComboBox*>(box)->setCurrentText(text); }

    void Draw(std::initializer_list<QPointF> corners) {
        Press("btnAddBarrier");
        for (QPointF corner : corners)
            Click({float(corner.x()), 0, float(corner.y())});
        Click({15, 0, -7}, Qt::RightButton);
    }

    void ToggleTick(int radioId) {
        CRadioList& tree = frame.RadioList();
        const QRect row = tree.visualItemRect(tree.FindItem({.radioId = radioId}));
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, {}, {row.left() + 8, row.center().y()});
    }

    void RunAndWait() {
        Key(Qt::Key_F5);
        ASSERT_TRUE(QTest::qWaitFor([this] { return prediction.IsCurrent(); }, kPatienceMs));
    }

    double PowerAt(int x, int z) const {
        const SampleGrid& grid = prediction.Grid();
        return prediction.PowersDbm().at((z + int(grid.depthM)) / 2 * grid.columns + x / 2);
    }

    QString StatusPane(CMyStatusBar::Pane pane) const { return window.Services().statusBar.PaneText(pane); }

    CMainFrame window;
    CZubDoc& survey = window.GetZubDoc();
    const PredictivePlan& plan = survey.plan;
    CommandTable& commands = window.Services().commands;
    CPredictFrame& frame = *window.findChild<CPredictFrame*>();
    CPredictView& view = frame.View();
    Prediction& prediction = frame.Predicted();
    PlanAuthor author{frame.Editor()};
    ScratchFolder folder;
    DialogScript user;
};

TEST_F(Planning, TwoRoomsAndTwoRadiosFromTheFirstClickToTheHeatMap) {
    Open(BlankFloor(24, 14, 50));
    Choose("comboBarrierType", "Exterior Wall");
    Choose("comboVertMaterial", "Concrete");
    Draw({{1, -13}, {9, -13}, {9, -1}, {1, -1}, {1, -13}});
    Draw({{1, -7}, {9, -7}});
    ChooseFromMenu({9, kCeiling, -10}, "Add &Door");
    ChooseFromMenu({5, kCeiling, -13}, "Add &Window");
    ASSERT_EQ(std::tuple(plan.barriers.Count(), plan.subBarriers.size()), std::tuple(7, 2));
    EXPECT_EQ(StatusPane(CMyStatusBar::CountPane), "Barriers: 5");

    Press("btnAddRadio");
    Click({6, 0, -10});
    ChooseFromMenu({22, 0, -2}, "Add &Radio");
    ASSERT_EQ(plan.radios.GetCount(), 2);
    ToggleTick(0);
    ToggleTick(1);
    Activate();
    RunAndWait();

    // The two strongest samples lie under the radios, and so do the hottest colours on the screen.
    std::vector<double> sorted = prediction.PowersDbm();
    std::ranges::sort(sorted, std::greater());
    EXPECT_EQ(std::min(PowerAt(6, -10), PowerAt(22, -2)), sorted[1]);
    frame.findChild<QSlider*>("sliderTransparency")->setValue(100);
    frame.Editor().SetBarriersHidden(true);
    const QImage picture = view.RenderImage(view.size());
    const QRgb hottest = ToQRgb(prediction.ShownLegend().Levels().levelColors.back());
    for (const QVector3D beside : {QVector3D(5.7f, 0, -10), QVector3D(21.7f, 0, -2)})
        EXPECT_EQ(picture.pixel(Pixel(beside)), hottest);
    for (const QVector3D mirrored :
         {QVector3D(6, 0, -4), QVector3D(18, 0, -10), QVector3D(22, 0, -12), QVector3D(2, 0, -2)})
        EXPECT_NE(picture.pixel(Pixel(mirrored)), hottest);

    // Both points are 6 m from the first radio.
    ToggleTick(1);
    ASSERT_TRUE(prediction.IsCurrent());
    EXPECT_LT(PowerAt(6, -4), PowerAt(12, -10) - 2) << "behind concrete, against behind the door";

    // 20 mW and 1 dBi, less ITU-R M.2135's indoor loss without line of sight; the radio hangs 2 m above the samples.
    ToggleTick(1);
    ToggleTick(0);
    const double lossDb = 43.3 * std::log10(std::hypot(10, 2)) + 11.5 + 20 * std::log10(2.412);
    EXPECT_NEAR(PowerAt(12, -2), 13.01 + 1 - lossDb, 0.2);
    QTest::mouseMove(&view, Pixel({12, 0, -2}));
    EXPECT_EQ(StatusPane(CMyStatusBar::SignalPane), "-50 to -45 dBm");
    EXPECT_EQ(StatusPane(CMyStatusBar::CoordinatesPane), "12, -12 m");

    Click({22, kCeiling, -2});
    Drag({22, kCeiling, -2}, {18, kCeiling, -4});
    EXPECT_EQ(frame.findChild<QLabel*>("labelUpdateRequired")->text(), "Update Needed");
    EXPECT_FALSE(commands.Trigger(Command::AddViewAsReportPage));
}

TEST_F(Planning, BarriersAreDraggedReshapedAndDeleted) {
    Open(BlankFloor(24, 14, 50));
    QTest::mouseDClick(&view, Qt::LeftButton, {}, Pixel({8, 0, -7}));
    Click({16, 0, -7});
    QTest::mouseMove(&view, Pixel({16, 0, -3}));
    EXPECT_EQ(plan.barriers.Count(), 2);
    Key(Qt::Key_Escape);
    ASSERT_EQ(plan.barriers.Count(), 1);

    Click({10, kCeiling, -7});
    Drag({10, kCeiling, -7}, {10, kCeiling, -5});
    EXPECT_LT(std::abs(author.Barrier(0).start.z + 5), 0.5);
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_NEAR(author.Barrier(0).start.z, -7, 0.03);

    ChooseFromMenu({3, 0, -3}, "Reset &View");
    ChooseFromMenu({10, 1, -7}, "Add &Window");
    Click({10, 1.5, -7});
    Drag({10, 1.5, -6.94f}, {13, 2, -6.94f});
    EXPECT_NEAR(plan.subBarriers[1].position, 0.625, 0.01);
    EXPECT_NEAR(author.Barrier(1).elevation, 1.25, 0.06);

    Click({9, 1, -7});
    Drag({12, kCeiling, -6.94f}, {12, 4, -6.94f});
    EXPECT_NEAR(author.Barrier(0).height, 4, 0.06);
    Drag({16, 0, -6.94f}, {18, 0, -4.94f});
    EXPECT_NEAR(author.Barrier(0).end.x, 18, 0.1);

    Activate();
    Key(Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(plan.barriers.Count(), 2);
    Key(Qt::Key_Delete);
    EXPECT_EQ(plan.barriers.Count(), 0);

    Press("btnAddRadio");
    QTest::mouseClick(&view, Qt::LeftButton, {}, {5, 5});
    view.Orbit({}, {0, -100}, false);
    QTest::mouseClick(&view, Qt::LeftButton, {}, {5, 5});
    EXPECT_EQ(plan.radios.GetCount(), 1) << "a click into the sky places nothing";
}

TEST_F(Planning, FromAboveADoorSlidesAlongItsWallAndStaysOnTheFloor) {
    Open(BlankFloor(24, 14, 50));
    const int door = author.Opening(author.Wall({8, -5}, {16, -5}), {10, -5}, BarrierType::Door);
    const QVector3D onItsFace(10.25f, 1, -5.07f);
    Click(onItsFace);
    ASSERT_EQ(frame.Editor().SelectedBarrierId(), door);
    Drag(onItsFace, onItsFace + QVector3D(4, 0, 0.3f));
    EXPECT_NEAR(plan.subBarriers[door].position, 0.75, 0.04);
    EXPECT_EQ(author.Barrier(door).elevation, 0);
}

TEST_F(Planning, TypingInThePanelSetsUpTheNextWallWithoutEndingTheDrawing) {
    Open(BlankFloor(24, 14, 50));
    Press("btnAddBarrier");
    auto* thickness = frame.findChild<QDoubleSpinBox*>("spinThickness");
    thickness->setFocus();
    thickness->selectAll();
    Key(Qt::Key_1);
    Key(Qt::Key_Return);
    Click({4, 0, -7});
    Click({9, 0, -7});
    ASSERT_EQ(plan.barriers.Count(), 1);
    EXPECT_EQ(author.Barrier(0).thickness, 1);
    Key(Qt::Key_Space);
    EXPECT_FALSE(frame.Drawing().IsOn());
}

TEST_F(Planning, ADragEndsWhenItsReleaseIsLostOrTheSelectionChanges) {
    Open(BlankFloor(24, 14, 50));
    const int first = author.RadioAt({12, -7});
    const int second = author.RadioAt({20, -3});
    const int steps = frame.Editor().UndoStack().count();
    ChooseFromMenu({12, kCeiling, -7}, "&Move radio");
    frame.RadioList().SelectItem({.radioId = second});
    QTest::mouseMove(&view, Pixel({4, 0, -7}));
    EXPECT_EQ(frame.Editor().UndoStack().count(), steps);

    frame.RadioList().SelectItem({.radioId = first});
    QMouseEvent press(QEvent::MouseButtonPress, Pixel({12, kCeiling, -7}), Qt::LeftButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(&view, &press);
    QTest::mouseMove(&view, Pixel({6, 0, -7}));
    EXPECT_EQ(frame.Editor().UndoStack().count(), steps);
}

TEST_F(Planning, MarkersAtOneSpotAreToldApartByAMenu) {
    Open(BlankFloor(24, 14, 50));
    const int inHall = author.RadioAt({12, -7}, author.AP("Hall & Stairs"));
    author.RadioAt({12, -7});
    ChooseFromMenu({12, kCeiling, -7}, "Select 'Hall && Stairs'", Qt::LeftButton);
    ASSERT_EQ(frame.Editor().SelectedRadioId(), inHall);

    ChooseFromMenu({12, kCeiling, -7}, "&Move access point");
    QTest::mouseMove(&view, Pixel({4, 0, -7}));
    Click({4, 0, -7});
    EXPECT_NEAR(frame.Editor().FindRadio(inHall)->position.x, 4, 0.05);

    user.Expect<CRadioHeight>([](QDialog& dialog) {
        dialog.findChild<QDoubleSpinBox*>()->setValue(50);
        dialog.accept();
    });
    ChooseFromMenu({4, kCeiling, -7}, "Set &height of access point...");
    ChooseFromMenu({4, kCeiling / 2, -7}, "&Delete access point");
    EXPECT_EQ(std::tuple(plan.aps.size(), plan.radios.GetCount()), std::tuple(0, 1));
}

TEST_F(Planning, ANewScaleFromTheSurveyMapKeepsWallsOnThePlanAndOutdatesTheHeatMap) {
    Open(BlankFloor(24, 14, 50));
    const int wall = author.Wall({6, -7}, {18, -7});
    author.RadioAt({3, -3});
    RunAndWait();

    ASSERT_TRUE(commands.Trigger(Command::SurveyLayout));
    window.findChild<CMapView*>()->ApplyNewScale(true, 40);
    const int frames = view.FramesRendered();
    ASSERT_TRUE(commands.Trigger(Command::PredictiveLayout));
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.FramesRendered() > frames; }, kPatienceMs));
    EXPECT_EQ(author.Barrier(wall).end, (ScenePoint{36, 0, -14}));
    // The view is fitted to the larger plan again: its middle in the window's, its outermost walls inside.
    EXPECT_LE((Pixel({24, 0, -14}) - QPoint(view.width() / 2, view.height() / 2)).manhattanLength(), 1);
    for (const QVector3D corner : {QVector3D(0, kCeiling, 0), QVector3D(48, kCeiling, -28)})
        EXPECT_TRUE(QRect(0, 0, view.width(), view.height()).contains(Pixel(corner)));
    EXPECT_EQ(view.Pick(Pixel({35, kCeiling, -14})).barrierId, wall);
    EXPECT_TRUE(prediction.IsUpdateNeeded());
    EXPECT_FALSE(commands.Trigger(Command::Undo));
}

TEST_F(Planning, FingersDragPanZoomAndTurn) {
    Open(BlankFloor(24, 14, 50));
    QTouchDevice* screen = QTest::createTouchDevice();
    const auto swipe = [&](std::vector<QLine> fingers) {
        for (int step = 0; step <= 11; ++step) {
            auto touch = QTest::touchEvent(&view, screen);
            for (int id = 0; id < std::ssize(fingers); ++id) {
                const QPoint at = QLineF(fingers[id]).pointAt(std::min(step, 10) / 10.0).toPoint();
                step == 0    ? touch.press(id, at, &view)
                : step <= 10 ? touch.move(id, at, &view)
                             : touch.release(id, at, &view);
            }
        }
    };
    const int radio = author.RadioAt({12, -7});
    frame.RadioList().SelectItem({.radioId = radio});
    const QPoint centre = Pixel({12, 0, -7});
    swipe({{centre, Pixel({16, 0, -7})}});
    EXPECT_NEAR(frame.Editor().FindRadio(radio)->position.x, 16, 0.5) << "a finger on the selection drags it";
    swipe({{300, 300, 400, 300}});
    EXPECT_GT(Pixel({12, 0, -7}).x(), centre.x() + 80);
    const double zoom = view.Camera().ZoomFactor();
    swipe({{300, 300, 270, 300}, {400, 300, 430, 300}});
    EXPECT_GT(view.Camera().ZoomFactor(), zoom);
    swipe({{300, 300, 300, 290}, {400, 300, 400, 310}});
    EXPECT_GT(Pixel({20, 0, -7}).y(), Pixel({4, 0, -7}).y() + 20) << "a clockwise twist turns the plan clockwise";
    swipe({{300, 400, 300, 300}, {400, 400, 400, 300}});
    EXPECT_NEAR(view.Camera().DegreesFromVertical(), 36, 5);
}

TEST_F(Planning, TheSamplesPredictionGoesIntoTheReportAndThePdfAlsoAfterReopening) {
    SurveyData sample = MakeSampleSurvey();
    sample.report = SurveyData().report;
    Open(sample);
    RunAndWait();
    EXPECT_FALSE(survey.IsModified());
    const QImage shown = view.RenderImage(view.RenderSize());
    user.Expect<CAddPredictRptPage>([](QDialog& dialog) { dialog.accept(); });
    ASSERT_TRUE(commands.Trigger(Command::AddViewAsReportPage));

    const QString base = QString::fromStdString(folder.File("site"));
    ASSERT_TRUE(survey.Save(base + ".hqs"));
    ASSERT_TRUE(survey.Load(base + ".hqs"));
    ASSERT_TRUE(commands.Trigger(Command::ReportLayout));
    user.Expect<CRptGenerate>([&](QDialog& dialog) {
        dialog.findChild<QButtonGroup*>()->button(static_cast<int>(ReportFormat::Pdf))->click();
        dialog.findChild<QLineEdit*>()->setText(base + ".pdf");
        dialog.accept();
    });
    user.ExpectMessage("The report was saved as " + base + ".pdf.");
    ASSERT_TRUE(commands.Trigger(Command::GenerateReport));

    ASSERT_EQ(QProcess::execute("pdftotext", {base + ".pdf"}), 0);
    QFile text(base + ".txt");
    EXPECT_TRUE(text.open(QIODevice::ReadOnly) && text.readAll().contains("Medium Detail simulation of"));
    ASSERT_EQ(QProcess::execute("pdfimages", {"-png", base + ".pdf", base}), 0);
    const auto thumbnail = [](const QImage& image) {
        return image.scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    };
    const auto looksAsShown = [&](const QFileInfo& file) {
        const QImage printed = thumbnail(QImage(file.filePath()));
        const QImage expected = thumbnail(shown);
        int difference = 0;
        for (int cell = 0; cell < 144; ++cell)
            difference +=
                std::abs(qRed(printed.pixel(cell % 12, cell / 12)) - qRed(expected.pixel(cell % 12, cell / 12)));
        return difference / 144 < 8;
    };
    EXPECT_TRUE(std::ranges::any_of(QFileInfo(base).dir().entryInfoList({"*.png"}), looksAsShown));
}

} // namespace
