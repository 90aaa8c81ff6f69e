// Selecting, editing and looking at a survey in the real window.

#include "app/document/MovedMarkers.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/mapview/CAPTreeView.h"
#include "app/mapview/CExportImage.h"
#include "app/mapview/CMsgArea.h"
#include "app/mapview/CRefPropsDialog.h"
#include "app/mapview/CSetScale.h"
#include "app/mapview/CSurveyFrame.h"
#include "app/mapview/CWirelessProperties.h"
#include "app/mapview/tables/CWiFiDetails.h"
#include "app/shell/widgets/CGPSLocation.h"
#include "app/shell/widgets/CPropertiesSheet.h"
#include "tests/support/RunningServer.h"
#include "tests/support/SilentCard.h"
#include "tests/support/Surveyor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSlider>
#include <QSpinBox>
#include <QSplitter>

namespace {

const QPoint Linked(4000, 7000);
const QPoint Unlinked(16000, 7000);
const QPoint Nowhere(10000, 9000);

/// Where the data point with that number, from 1, lies.
QPoint Point(int number) {
    return {number * 3000, 3000};
}

/// Five points in one walk, two access points, and two markers, of which the first stands for AP#1.
class SurveyMap : public Surveyor {
protected:
    SurveyMap() {
        SilentCard::Install(collector);
        SurveyData data = EmptyFloor();
        for (const _APScanInfo& heard : ScanHearing({0, 0}).accessPoints)
            data.FindOrAddAP(heard.details);
        for (int number = 1; number <= 5; ++number) {
            _DataEntry& entry = data.entries.emplace_back();
            entry.x = Point(number).x();
            entry.y = Point(number).y();
            entry.content = ContentWiFi;
            entry.readings = {{0, -40 - 8 * number, -92}, {1, -88, -92}};
        }
        data.entries.push_back(_DataEntry::Break());
        data.markers.NewEntry(Linked.x(), Linked.y(), 0, "");
        data.markers.NewEntry(Unlinked.x(), Unlinked.y(), kNoAP, "<b>Spare");
        data.nextMarkerId = 2;
        data.apPane.apsChecked = AllAPsFilter;
        Open(data);
        map.setFocus();
    }

    std::vector<int> SelectedNumbers() {
        std::vector<int> numbers;
        for (const _DataEntry* entry : map.Scene().SelectedDataPoints())
            numbers.push_back(entry->index + 1);
        return numbers;
    }
    QImage Heatmap() {
        map.Analysis().Finish();
        return map.Scene().Heatmap().Image();
    }
    /// Marks the estimated locations in the pane, which draws them with the heat map.
    void ShowHeatmapAndLocations() {
        workspace.APPane().findChild<QCheckBox*>()->click();
        ASSERT_FALSE(Heatmap().isNull());
        ASSERT_TRUE(map.Scene().Markers().LocationItem(0));
    }
    APMarkerItem& MarkerItem(int index) {
        return *map.Scene().Markers().MarkerItemOf(&*std::next(survey.markers.begin(), index));
    }
    void ExpectExport(const QString& path, int width, const QStringList& without = {}) {
        user.Expect<CExportImage>([=](CExportImage& dialog) {
            dialog.findChild<QSpinBox*>()->setValue(width);
            for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
                box->setChecked(!without.contains(box->text()));
            dialog.accept();
        });
        ExpectFileName(path);
    }
    void ExpectFileName(const QString& path) {
        user.Expect<QFileDialog>([=](QDialog& chooser) {
            chooser.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            chooser.accept();
        });
    }

    Collector& collector = frame.Services().collector;
    CAPTreeCtrl& tree = workspace.APPane().Tree();
    CWiFiDetails& table = workspace.Frame().WiFiTable();
};

using Numbers = std::vector<int>;

} // namespace

TEST_F(SurveyMap, OnlyAStillClickOnThePlanWithNothingSelectedRecords) {
    Press(Qt::Key_1, Qt::AltModifier);
    Click({-500, 5000});
    Drag(Nowhere, Nowhere + QPoint(75, 0));
    Click(Point(1));
    Click(Nowhere);
    ASSERT_TRUE(map.IsIdle());

    Drag(Nowhere, Nowhere + QPoint(50, 0));
    emit collector.ScanSampled(ScanHearing({-60, -71, -80}, Nowhere));
    EXPECT_EQ(Positions().size(), 6u);
    EXPECT_EQ(StatusText(), "Scan: 3 APs Seen, Selected APs: 2 Seen, Ave -65dBm, Max/Min -60/-71dBm");
    EXPECT_EQ(survey.apPane.apsChecked, "0,1") << "the new access point arrives unchecked";
    EXPECT_EQ(map.Scene().DataPoints().Item(5)->Style().markerClass, 4);
    EXPECT_EQ(table.GetRowCount(), 3);
}

TEST_F(SurveyMap, AWalkDrawsWhatAFreshlyOpenedSurveyWould) {
    map.SetHeatmapOpacity(0);
    Press(Qt::Key_C, Qt::AltModifier);
    QTest::mouseDClick(frame.windowHandle(), Qt::LeftButton, {}, At({1000, 4000}));
    ASSERT_EQ(map.State(), ViewState::Walking);
    EXPECT_EQ(map.findChild<CMsgArea*>()->ShownText(), "Walk in straight line. Click where you turn.");
    // The second scan misses an access point, which is filled in only once the way back has surrounded it.
    for (const QPoint turn : {QPoint(16000, 8000), {1000, 9000}}) {
        for (const std::vector<int>& heard : {std::vector{-80, -50, -30}, {-80}, {-80, -60, -30}})
            emit collector.ScanSampled(ScanHearing(heard));
        tree.APItem(2)->setCheckState(0, Qt::Checked);
        ChooseFromMenuBar({"Survey", "Pause Collecting"});
        ChooseFromMenuBar({"Survey", "Start Collecting"});
        Click(turn);
    }
    Press(Qt::Key_Escape);
    Settle();
    EXPECT_EQ(map.Scene().DataPoints().Trail().size(), 4u + 5u);
    EXPECT_LT(map.Scene().DataPoints().Item(6)->Style().markerClass, 0);

    const QImage walked = map.viewport()->grab().toImage();
    const QImage heatmap = Heatmap();
    Open(survey);
    map.SetHeatmapOpacity(0);
    EXPECT_EQ(map.viewport()->grab().toImage(), walked);
    EXPECT_EQ(Heatmap(), heatmap);
}

TEST_F(SurveyMap, ALostAdapterOrAnotherSurveyEndsTheWalk) {
    Press(Qt::Key_C, Qt::AltModifier);
    const auto walk = [this] {
        ChooseFromMenuBar({"Survey", "Start Collecting"});
        Click(Nowhere);
        emit collector.ScanSampled(ScanHearing({-60}));
    };
    walk();
    user.ExpectMessage("unplugged");
    emit collector.Failed("unplugged");
    EXPECT_EQ(survey.entries.size(), 6u);
    EXPECT_EQ(StatusText(CMyStatusBar::CountPane), "Points: 5");

    walk();
    Open(EmptyFloor());
    emit collector.ScanSampled(ScanHearing({-60}));
    EXPECT_TRUE(survey.entries.empty());
    EXPECT_EQ(collector.GetCollectorScan(), ScanRequest::Idle);
    EXPECT_EQ(table.GetRowCount() + tree.topLevelItemCount(), 0);
}

TEST_F(SurveyMap, MissingPropertiesAreReportedUntilTheUserHasHeardEnough) {
    const auto shown = [this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        emit collector.MissingPropertiesChanged(MissingRoundTrip);
        return map.findChild<CWirelessProperties*>();
    };
    shown()->accept();
    CWirelessProperties* again = shown();
    for (QRadioButton* choice : again->findChildren<QRadioButton*>())
        choice->setChecked(choice->text().startsWith("Don't warn"));
    again->accept();
    EXPECT_FALSE(shown());
    Open(EmptyFloor());
    EXPECT_TRUE(shown());
}

TEST_F(SurveyMap, TheKeysStepThroughThePointsAlsoAfterADeletion) {
    Click(Point(2));
    user.ExpectMessage("Deleting data point #2", QMessageBox::Yes);
    Press(Qt::Key_Delete);
    EXPECT_EQ(SelectedNumbers(), Numbers{2});
    EXPECT_EQ(map.Scene().DataPoints().Trail().front().line, QLineF(3000, -3000, 9000, -3000));
    Press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(SelectedNumbers(), (Numbers{1, 2}));
    EXPECT_TRUE(WaitFor([this] { return StatusText() == "Selected: 2 Data point(s), 4 AP reading(s)"; }));
    for (const int expected : {3, 4, 4}) {
        Press(Qt::Key_Right);
        EXPECT_EQ(SelectedNumbers(), Numbers{expected});
    }
    EXPECT_EQ(table.GetDataPointCount(), 1);
}

TEST_F(SurveyMap, SeveralItemsAreSelectedAndDeletedWithOneQuestion) {
    Drag({2000, 4000}, {7000, 2000}, Qt::ShiftModifier);
    EXPECT_EQ(SelectedNumbers(), (Numbers{1, 2}));
    ChooseFromMenuBar({"Edit", "Multi-Select"});
    for (const QPoint position : {Point(1), Point(4), Unlinked})
        Click(position);
    EXPECT_EQ(SelectedNumbers(), (Numbers{2, 4}));

    user.ExpectMessage("selected data points and AP Markers?", QMessageBox::No);
    Press(Qt::Key_Delete);
    EXPECT_FALSE(survey.IsModified());
    user.ExpectMessage("selected data points and AP Markers?", QMessageBox::Yes);
    Press(Qt::Key_Delete);
    EXPECT_EQ(Positions(), (std::vector{Point(1), Point(3), Point(5)}));
    EXPECT_EQ(survey.markers.size(), 1u);

    Press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(SelectedNumbers(), (Numbers{1, 2, 3}));
    Click(Nowhere);
    EXPECT_FALSE(map.IsMultiSelect() || map.HasSelection());
}

TEST_F(SurveyMap, ClearAllLeavesNothingBehindAndRecordingStartsAfresh) {
    ASSERT_NO_FATAL_FAILURE(ShowHeatmapAndLocations());

    user.ExpectMessage("discovered APs", QMessageBox::Yes);
    ChooseFromMenuBar({"Edit", "Clear", "All..."});
    EXPECT_TRUE(Heatmap().isNull());
    EXPECT_FALSE(map.Scene().Markers().LocationItem(0));
    EXPECT_EQ(table.GetRowCount() + tree.topLevelItemCount(), 0);
    EXPECT_FALSE(map.CanClearAll());

    Press(Qt::Key_1, Qt::AltModifier);
    Click(Nowhere);
    emit collector.ScanSampled(ScanHearing({-60}, Nowhere));
    EXPECT_EQ(survey.entries.front().index, 0);
    EXPECT_EQ(StatusText(), "Scan: 1 APs Seen, Selected APs: None");
    // Checking the access point afterwards tells about the same scan with the new choice.
    tree.APItem(0)->setCheckState(0, Qt::Checked);
    const QString expected = "Scan: 1 APs Seen, Selected APs: 1 Seen, Ave -60dBm, Max/Min -60/-60dBm";
    EXPECT_TRUE(WaitFor([&] { return StatusText() == expected; })) << StatusText().toStdString();
}

TEST_F(SurveyMap, ClearingTheDataPointsTakesTheEstimatedLocationsAlong) {
    ASSERT_NO_FATAL_FAILURE(ShowHeatmapAndLocations());

    user.ExpectMessage("delete all the collected survey data", QMessageBox::Yes);
    ChooseFromMenuBar({"Edit", "Clear", "Data Points..."});
    EXPECT_TRUE(Heatmap().isNull());
    EXPECT_TRUE(Positions().empty());
    EXPECT_FALSE(map.Scene().Markers().LocationItem(0));
    EXPECT_FALSE(map.Scene().Markers().LocationItem(1));
    EXPECT_EQ(survey.markers.size(), 2u) << "the markers stay";
    EXPECT_EQ(survey.accessPoints.size(), 2u) << "and so do the access points";
}

TEST_F(SurveyMap, AProposalChangesTheHeatMapUntilItIsDroppedOnItsMarker) {
    const QImage measured = Heatmap();
    ChooseFromContextMenu(Linked, {"Propose New Location"});
    Drag(Linked + QPoint(900, -900), {15000, 5000});
    EXPECT_EQ(survey.movedMarkers, (std::vector<_MovedRefAP>{{0, 15000, 5000}}));
    EXPECT_TRUE(map.Scene().Markers().ArrowItem(0)->HasShaft());
    EXPECT_NE(Heatmap(), measured);

    Drag({15000, 5000}, Linked + QPoint(250, 0));
    EXPECT_TRUE(survey.movedMarkers.empty());
    EXPECT_EQ(Heatmap(), measured);

    ASSERT_TRUE(survey.report.SetDoc("<Report><Item><Type>heatmap</Type><Name>Plan B</Name></Item></Report>"));
    WriteMovedMarkers(survey.report.Items().front(), {{1, 1, 1}, {0, 9000, 8000}});
    ChooseFromContextMenu(Linked, {"Use Proposed Locations From", "Plan B"});
    EXPECT_EQ(map.Scene().Markers().ProposalItem(0)->pos(), QPointF(9000, -8000));
}

TEST_F(SurveyMap, AMarkerIsMovedLinkedAndLitUpByItsRow) {
    EXPECT_TRUE(MarkerItem(1).toolTip().contains("&lt;b&gt;Spare"));
    Drag(Unlinked, Nowhere);
    EXPECT_FALSE(survey.IsModified()) << "dragging moves nothing unless Move was chosen";
    ChooseFromContextMenu(Unlinked, {"Move"});
    Drag(Unlinked, Nowhere);
    EXPECT_TRUE(survey.IsModified());

    user.Expect<CRefPropsDialog>([](CRefPropsDialog& dialog) {
        dialog.findChild<QRadioButton*>()->click();
        EXPECT_FALSE(dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
        for (const int apIndex : {1, 0})
            dialog.findChild<CAPTreeCtrl*>()->APItem(apIndex)->setCheckState(0, Qt::Checked);
        dialog.accept();
    });
    user.ExpectMessage("Another AP Marker is already linked", QMessageBox::Yes);
    ChooseFromContextMenu(Nowhere, {"Properties..."});
    EXPECT_EQ(MarkerItem(1).Entry(), (_RAPEntry{"", 1, Nowhere.x(), Nowhere.y(), 0}));

    Click(Point(1));
    table.UpdateRows();
    EXPECT_EQ(MarkerItem(0).Picture(), MarkerPicture::UnlinkedAP);
    table.setCurrentIndex(table.model()->index(0, 1));
    EXPECT_EQ(MarkerItem(1).Picture(), MarkerPicture::HighlightedAP);
    table.clearSelection();
    EXPECT_EQ(MarkerItem(1).Picture(), MarkerPicture::LinkedAP);
}

TEST_F(SurveyMap, TheScaleDialogRefusesNonsenseAndAsksBeforeAChange) {
    workspace.SetUndoQuery([] { return true; });
    ChooseFromMenuBar({"Survey", "Set Scale..."});
    auto* dialog = map.findChild<CSetScale*>();
    dialog->findChildren<QRadioButton*>().last()->click();
    const auto field = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(name); };
    const QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    struct Case {
        const char *length, *pixels, *scale;
        bool acceptable;
    };
    for (const Case& entry : {Case{"100", "3", "33.3333", true},
                              {"1000", "3", "333.333", true},
                              {"5", "0", "0", false},
                              {"1.2.3", "9", "0", false},
                              {"1e1", "10", "1", false},
                              {"99999", "1", "99999", false},
                              {"50", "1000", "0.05", true}}) {
        field("length")->setText(entry.length);
        field("pixels")->setText(entry.pixels);
        EXPECT_EQ(field("scale")->text(), entry.scale);
        EXPECT_EQ(ok->isEnabled(), entry.acceptable) << entry.length;
    }

    user.ExpectMessage("The Scale changed.", QMessageBox::Yes);
    user.ExpectMessage("cannot be undone", QMessageBox::Cancel);
    dialog->accept();
    EXPECT_FALSE(survey.IsModified());

    user.ExpectMessage("The Scale changed.", QMessageBox::Yes);
    user.ExpectMessage("cannot be undone", QMessageBox::Ok);
    const QPoint onScreen = At(Point(2));
    dialog->accept();
    EXPECT_EQ(Positions()[1], Point(2) * 2);
    EXPECT_EQ(At(Point(2) * 2), onScreen);
    EXPECT_EQ(MarkerItem(0).pos(), QPointF(8000, -14000));
}

TEST_F(SurveyMap, MovingAScaleMarkerMeasuresTheLineAtTheScaleThatIsSet) {
    ChooseFromMenuBar({"Survey", "Set Scale..."});
    auto* dialog = map.findChild<CSetScale*>();
    dialog->findChildren<QRadioButton*>().first()->click();
    const auto field = [dialog](const char* name) { return dialog->findChild<QLineEdit*>(name)->text(); };
    const QLineF line = map.Scene().ScaleLine().Line();
    // The plan has 25 mm a pixel, so 12 m are 480 pixels.
    Drag(SurveyFromScene(line.p2()), SurveyFromScene(line.p1()) + QPoint(12000, 0));
    EXPECT_EQ(field("pixels"), "480");
    EXPECT_EQ(field("scale"), "0.025");
    EXPECT_EQ(field("length"), "12");
    EXPECT_TRUE(std::ranges::any_of(dialog->findChildren<QLabel*>(),
                                    [](const QLabel* label) { return label->text() == "Length in Meters"; }));
    dialog->reject();
}

TEST_F(SurveyMap, TheStatusBarTellsWhatIsUnderThePointer) {
    user.ExpectMessage("You will now set the latitude and longitude");
    ChooseFromMenuBar({"Survey", "Set GPS Location"});
    user.Expect<CGPSLocation>([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("latitude")->setText("50");
        dialog.findChild<QLineEdit*>("longitude")->setText("10");
        dialog.accept();
    });
    Click(Point(2));
    EXPECT_TRUE(map.IsIdle());

    ASSERT_FALSE(Heatmap().isNull());
    QTest::mouseMove(frame.windowHandle(), At(Nowhere));
    QTest::mouseMove(frame.windowHandle(), At(Point(2)));
    EXPECT_EQ(StatusText(CMyStatusBar::GpsPane), "GPS: 50.000000,10.000000");
    const QStringList range = StatusText(CMyStatusBar::SignalPane).split(' ');
    EXPECT_LE(range.value(0).toInt(), -56);
    EXPECT_GE(range.value(2).toInt(), -56);
}

TEST_F(SurveyMap, TheWheelZoomsOncePerNotch) {
    for (const auto& [delta, percent] :
         {std::pair(0, "100%"), {60, "100%"}, {60, "125%"}, {240, "200%"}, {-119, "200%"}, {-1, "150%"}}) {
        QWheelEvent wheel({100, 100}, {}, {}, {0, delta}, {}, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(map.viewport(), &wheel);
        EXPECT_EQ(StatusText(CMyStatusBar::ZoomPane), percent);
    }
}

TEST_F(SurveyMap, APinchZoomsAndIsNoClick) {
    Press(Qt::Key_1, Qt::AltModifier);
    QWindow* window = frame.windowHandle();
    QTest::QTouchEventSequence fingers = QTest::touchEvent(window, QTest::createTouchDevice(), false);
    // The first finger, which also plays the mouse, rests where it is.
    const QPoint thumb = At({1000, 9000});
    fingers.press(0, thumb, window).commit();
    fingers.stationary(0).press(1, thumb + QPoint(100, 0), window).commit();
    for (int gap = 100; gap <= 170; gap += 10)
        fingers.stationary(0).move(1, thumb + QPoint(gap, 0), window).commit();
    fingers.stationary(0).release(1, thumb + QPoint(170, 0), window).commit();
    fingers.release(0, thumb, window).commit();
    EXPECT_NEAR(map.GetZoomFactor(), 1.7, 0.01);
    EXPECT_TRUE(map.IsIdle());

    Press(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_EQ(StatusText(CMyStatusBar::ZoomPane), "150%");
    fingers.press(0, thumb, window).commit();
    fingers.release(0, thumb, window).commit();
    EXPECT_EQ(map.State(), ViewState::ScanningPoint);
}

TEST_F(SurveyMap, ThePaneRecolorsTheHeatMapAndKeepsItsThresholdsApart) {
    const QImage before = Heatmap();
    auto* low = workspace.APPane().findChild<QComboBox*>("lowThreshold");
    const auto* high = workspace.APPane().findChild<QComboBox*>("highThreshold");
    QTest::keyClick(low, Qt::Key_End);
    EXPECT_EQ(survey.apPane.thresholdLowDbm, -61);
    EXPECT_EQ(high->itemText(0), "-60");
    const QImage recolored = Heatmap();
    EXPECT_NE(recolored, before);
    map.Analysis().UpdateHeatmap();
    EXPECT_EQ(Heatmap(), recolored);

    QTest::keyClick(workspace.APPane().findChild<QSlider*>(), Qt::Key_End);
    EXPECT_EQ(map.Scene().Heatmap().opacity(), 255.0 / 256);
}

TEST_F(SurveyMap, ACollapsedTableIsFilledWhenItComesBack) {
    auto* splitter = workspace.Frame().findChild<QSplitter*>();
    Click(Point(1));
    splitter->setSizes({1, 0});
    Click(Point(2), Qt::ControlModifier);
    EXPECT_EQ(table.GetDataPointCount(), 0);
    splitter->setSizes({3, 1});
    Settle();
    EXPECT_EQ(table.GetDataPointCount(), 2);
}

TEST_F(SurveyMap, AnExportShowsWhatWasAskedForAndLeavesTheMapAsItWas) {
    QTest::keyClick(workspace.APPane().findChild<QSlider*>(), Qt::Key_Home);
    // Markers of the largest size, so that a map left with markers of the plain size would show it.
    CConfig::SetMarkerSize(3);
    map.OnOptionsChanged();
    Click(Point(1));
    Heatmap();
    const QImage onScreen = map.viewport()->grab().toImage();
    const auto isWhite = [](const QImage& image, QPoint mm) {
        return image.pixelColor(mm.x() * 2 / 25, (10000 - mm.y()) * 2 / 25) == Qt::white;
    };

    ExpectExport(Path("all"), 1600);
    ChooseFromMenuBar({"File", "Export", "Image..."});
    const QImage all(Path("all.png"));
    ASSERT_EQ(all.size(), QSize(1600, 800));
    EXPECT_FALSE(isWhite(all, Point(3)));
    EXPECT_FALSE(isWhite(all, Linked + QPoint(0, 210))) << "markers grow with the image";

    ExpectExport(Path("bare.bmp"), 1600, {"Include Graph Title", "Include Survey Trail", "Include AP Markers"});
    ChooseFromMenuBar({"File", "Export", "Image..."});
    QImage white(1600, 800, QImage::Format_RGB32);
    white.fill(Qt::white);
    EXPECT_EQ(QImage(Path("bare.bmp")), white);

    ExpectExport("/proc/map.png", 100);
    user.ExpectMessage("Exporting the file failed.");
    ChooseFromMenuBar({"File", "Export", "Image..."});
    EXPECT_EQ(map.viewport()->grab().toImage(), onScreen);
}

TEST_F(SurveyMap, TheHeatMapsValuesAreExportedOrTheFailureIsReported) {
    for (const QString& path : {Path("values"), QString("/proc/values.csv")}) {
        ExpectFileName(path);
        if (path.startsWith("/proc"))
            user.ExpectMessage(path);
        ChooseFromMenuBar({"File", "Export", "Survey Data..."});
    }
    EXPECT_GT(QFileInfo(Path("values.csv")).size(), 100);
}

TEST_F(SurveyMap, AStrayPointOrAnAbsurdScaleCanStillBeLookedAt) {
    for (const float scale : {1e-20f, 25.0f, 1e20f}) {
        SurveyData data = survey;
        data.props.scale = scale;
        data.entries.front().x = 900'000'000;
        Open(data);
        Heatmap();
        for (int step = 0; step < MapZoom::MaxLevel; ++step)
            map.OnZoomIn();
        map.grab();
        map.OnZoomAuto();
        map.grab();
        EXPECT_EQ(map.Scene().DataPoints().Count(), 5);
    }
}

TEST_F(SurveyMap, APlanThatASurveyOnlyNamesIsReadOnceTheUserAgrees) {
    SurveyData data = survey;
    data.props.imageFilenameOriginal = Path("private.png");
    ASSERT_TRUE(QImage::fromData(std::exchange(data.mapImage, {})).save(data.props.imageFilenameOriginal));
    for (const bool agrees : {false, true}) {
        bool answered = false;
        user.ExpectMessage("holds no copy");
        user.Expect<CPropertiesSheet>([&](CPropertiesSheet& sheet) {
            sheet.done(agrees);
            answered = true;
        });
        survey.Replace(data);
        ASSERT_TRUE(QTest::qWaitFor([&] { return answered; }));
        EXPECT_EQ(survey.mapImage.isEmpty(), !agrees);
        EXPECT_EQ(survey.props.PlanRect(), data.props.PlanRect());
    }
}

TEST_F(SurveyMap, ANameGivenInTheMarkerDialogReachesTheTableAndThePane) {
    Click(Point(1));
    ASSERT_EQ(table.GetRowCount(), 2);
    const auto names = [this] {
        QStringList shown;
        for (int row = 0; row < table.model()->rowCount(); ++row) {
            for (int column = 0; column < table.model()->columnCount(); ++column)
                shown << table.model()->index(row, column).data().toString();
        }
        return shown;
    };
    ASSERT_FALSE(names().contains("<i>Lobby"));

    // The dialog is left with Cancel: the name was given all the same.
    user.Expect<CRefPropsDialog>([](CRefPropsDialog& dialog) {
        emit dialog.findChild<CAPTreeCtrl*>()->APLabelEdited(0, "<i>Lobby");
        dialog.reject();
    });
    ChooseFromContextMenu(Linked, {"Properties..."});
    // The right click chose the marker, which lets the point's rows go a moment later: choose the point again.
    Click(Point(1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return table.GetRowCount() == 2; }));
    EXPECT_TRUE(names().contains("<i>Lobby"));
    EXPECT_EQ(tree.APItem(0)->text(0), "AP#1 <i>Lobby");
}

TEST(SurveyStart, LeavesAServerThatTheUserStartedRunning) {
    RunningServer byHand;
    {
        CMainFrame frame;
        frame.show();
        QTest::qWait(500);
    }
    EXPECT_FALSE(byHand.HasEnded()) << byHand.Output();
}
