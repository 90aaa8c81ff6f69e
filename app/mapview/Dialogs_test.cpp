#include "app/document/Spectrum.h"
#include "app/mapview/CExportImage.h"
#include "app/mapview/CSaveAsDlg.h"
#include "app/mapview/CSetNorth.h"
#include "app/mapview/CViewInChan.h"
#include "app/mapview/CWirelessProperties.h"
#include "app/mapview/Desktop_test.h"
#include "app/mapview/SpectrumViewer.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

TEST(SetNorth, TheCompassSticksToTheQuarters) {
    const auto turn = [](int from, const std::vector<int>& steps) {
        CSetNorthCtrl compass({}, nullptr);
        compass.SetOffset(from);
        int pointer = 200;
        compass.TurnTo(pointer);
        std::vector<int> offsets;
        for (int step : steps) {
            compass.TurnTo(pointer += step);
            offsets.push_back(compass.Offset());
        }
        return offsets;
    };
    EXPECT_EQ(turn(85, {1, 1, 1, 1, 1}), std::vector({86, 90, 90, 90, 94}));
    EXPECT_EQ(turn(358, {5}), std::vector({0}));
    EXPECT_EQ(turn(2, {-5, -20}), std::vector({0, 335}));
}

TEST(SetNorth, OpensOverItsParentAndThenWhereTheLastOneWasClosed) {
    QWidget window;
    window.setGeometry(0, 0, 1000, 800);
    auto* map = new QWidget(&window);
    map->setGeometry(500, 400, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const auto centreOf = [](const QWidget& dialog) { return dialog.pos() + dialog.rect().center(); };
    const QPoint mapCentre = map->mapToGlobal(map->rect().center());

    QPoint closedAt;
    {
        CSetNorth dialog(0, {}, map);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        EXPECT_EQ(centreOf(dialog), mapCentre);
        dialog.resize(dialog.size() + QSize(100, 60));
        EXPECT_EQ(centreOf(dialog), mapCentre);
        dialog.move(dialog.pos() - QPoint(100, 100));
        closedAt = centreOf(dialog);
    }
    CSetNorth next(0, {}, &window);
    next.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&next));
    EXPECT_EQ(centreOf(next), closedAt);
}

TEST(ExportImage, KeepsTheShapeWithinTheLargestSize) {
    CExportImage dialog(CExportImage::Mode::SurveyMap, {1000, 4000}, {}, {}, nullptr);
    auto* width = dialog.findChild<QSpinBox*>();
    const auto* height = dialog.findChild<QLineEdit*>({}, Qt::FindDirectChildrenOnly);
    const QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(width->value(), 500);
    EXPECT_EQ(height->text(), "2000");

    const auto type = [&width](const char* text) {
        width->selectAll();
        QTest::keyClick(width, Qt::Key_Delete);
        QTest::keyClicks(width, text);
    };
    for (const auto& [typed, acceptable] : {std::pair("501", false), {"0", false}, {"", false}, {"250", true}}) {
        type(typed);
        EXPECT_EQ(ok->isEnabled(), acceptable) << typed;
    }
    EXPECT_EQ(height->text(), "1000");

    // A width too large for any export stays as typed and turns OK off. The arrows lead back into range.
    CExportImage wide(CExportImage::Mode::SurveyMap, {3000, 1500}, {}, {}, nullptr);
    width = wide.findChild<QSpinBox*>();
    height = wide.findChild<QLineEdit*>({}, Qt::FindDirectChildrenOnly);
    ok = wide.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    EXPECT_EQ(width->value(), 2000);
    EXPECT_EQ(height->text(), "1000");
    type("2001");
    EXPECT_EQ(width->text(), "2001");
    EXPECT_EQ(height->text(), "1001");
    EXPECT_FALSE(ok->isEnabled());
    QTest::keyClick(width, Qt::Key_Down);
    EXPECT_EQ(width->value(), 2000);
    EXPECT_TRUE(ok->isEnabled());
    QTest::keyClick(width, Qt::Key_Up);
    EXPECT_EQ(width->value(), 2000);
    type("1");
    QTest::keyClick(width, Qt::Key_Down);
    EXPECT_EQ(width->value(), 1);
    EXPECT_EQ(CExportImage::DefaultName("/a.b/Office.hqs", "heatmap"), "Office-Heatmap");

    // Only a floor plan is reduced; a page or a view is proposed at its own size, for the user to make smaller.
    const CExportImage page(CExportImage::Mode::ReportView, {3000, 1500}, {}, {}, nullptr);
    EXPECT_EQ(page.findChild<QSpinBox*>()->value(), 3000);
    EXPECT_EQ(page.findChild<QLineEdit*>({}, Qt::FindDirectChildrenOnly)->text(), "1500");
    EXPECT_FALSE(page.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled());
}

TEST(SaveAs, AsksOnceBeforeReplacingAndStaysOpenOnNo) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("site.hqs"));
    ASSERT_TRUE(WriteFileAtomically(path, "old"));
    DialogScript user;
    user.Expect<QFileDialog>([](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText("site");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        dialog.accept();
    });
    user.ExpectMessage(path + " already exists.", QMessageBox::No);
    user.ExpectMessage(path + " already exists.", QMessageBox::Yes);
    EXPECT_EQ(CSaveAsDlg::AskPath(QString::fromStdString(folder.File("other.hqs")), nullptr), path);
}

TEST(WirelessProperties, LeavesWhatIsMissingUnchecked) {
    const CWirelessProperties dialog(0x21, nullptr);
    QStringList unchecked;
    for (const QCheckBox* box : dialog.findChildren<QCheckBox*>()) {
        if (!box->isChecked())
            unchecked << box->text();
    }
    EXPECT_EQ(unchecked, QStringList({"Signal Strength", "TCP/IP Round Trip Time"}));
}

TEST(SpectrumViewer, OpensAFileAndRemovesTheOneBefore) {
    SurveyData survey;
    _DataEntry& point = survey.entries.emplace_back();
    point.content = ContentSpectrum;
    point.timeMs = 1'700'000'000'000;
    point.sweep24.assign(kSweep24Size, 180);
    CMyStatusBar statusBar;
    SpectrumViewer viewer;
    Desktop desktop;
    DialogScript user;
    for (int time = 0; time < 2; ++time) {
        user.Expect<CViewInChan>([](CViewInChan& dialog) {
            dialog.findChild<QSpinBox*>()->stepUp();
            dialog.accept();
        });
        viewer.View(survey, point, statusBar, statusBar);
    }
    ASSERT_EQ(desktop.opened.size(), 2);
    EXPECT_EQ(QFileInfo(desktop.opened.last()).dir().entryList({"*.wsx"}).size(), 1);
    EXPECT_EQ(CConfig::GetViewInChanBefore(), 2);
    EXPECT_TRUE(
        statusBar.PaneText(CMyStatusBar::TextPane).startsWith("Launching the spectrum viewer to view 1 data points"));
}
