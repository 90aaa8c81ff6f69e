#include "app/shell/CMainFrame.h"

#include "app/document/file/SurveyFile.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/mapview/CAPTreeCtrl.h"
#include "app/mapview/CAPTreeView.h"
#include "app/reports/ui/CRptPanelView.h"
#include "app/shell/COptionsDialog.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/widgets/CGPSLocation.h"
#include "app/shell/widgets/CMyStatusBar.h"
#include "app/shell/widgets/DialogButtons.h"
#include "app/shell/widgets/HelpWindow.h"
#include "app/shell/widgets/Messages.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

class MainFrame : public testing::Test {
protected:
    MainFrame() { frame.show(); }
    ~MainFrame() override { CConfig::Clear(); }

    QString SavedSample(const char* name) {
        const QString path = QString::fromStdString(folder.File(name));
        EXPECT_TRUE(WriteSurveyFile(path, MakeSampleSurvey()));
        return path;
    }
    void OpenAndChange(const QString& path) {
        ASSERT_TRUE(frame.Files().OpenFile(path));
        QTest::qWait(50);
        ASSERT_FALSE(document.IsModified());
        document.props.notes = "changed";
        document.SetModifiedFlag();
    }

    ScratchFolder folder;
    DialogScript user;
    CMainFrame frame;
    CZubDoc& document = frame.GetZubDoc();
    CommandTable& commands = frame.Services().commands;
};

void CollectActions(const QWidget& holder, QSet<QAction*>& actions) {
    for (QAction* action : holder.actions()) {
        actions.insert(action);
        if (action->menu())
            CollectActions(*action->menu(), actions);
    }
}

} // namespace

TEST_F(MainFrame, EveryCommandIsHandledAndInAMenuAndEveryToolHasAPicture) {
    QSet<QAction*> inMenus;
    CollectActions(*frame.menuBar(), inMenus);
    for (int command = 0; command <= static_cast<int>(Command::About); ++command) {
        QAction* action = commands.Action(Command(command));
        EXPECT_TRUE(action->isVisible()) << "nobody handles " << qPrintable(action->objectName());
        EXPECT_TRUE(inMenus.contains(action)) << qPrintable(action->objectName());
    }
    for (const QToolBar* bar : frame.findChildren<QToolBar*>())
        for (const QAction* action : bar->actions())
            EXPECT_TRUE(action->isSeparator() || !action->icon().pixmap(24).isNull()) << qPrintable(action->text());
}

TEST_F(MainFrame, UnsavedWorkIsDroppedOnlyOnTheUsersWord) {
    const QString path = SavedSample("a.hqs");
    OpenAndChange(path);
    EXPECT_TRUE(frame.isWindowModified());
    for (const Command command : {Command::New, Command::Close, Command::Exit}) {
        user.ExpectMessage("Save changes to a.hqs?", QMessageBox::Cancel);
        commands.Trigger(command);
        EXPECT_EQ(document.props.notes, "changed");
    }
    EXPECT_TRUE(frame.isVisible());

    user.ExpectMessage("Save changes", QMessageBox::Save);
    commands.Trigger(Command::Close);
    EXPECT_FALSE(document.IsOpen());
    EXPECT_FALSE(commands.Action(Command::Save)->isEnabled());
    ASSERT_TRUE(frame.Files().OpenFile(path));
    EXPECT_EQ(document.props.notes, "changed");
}

TEST_F(MainFrame, OnlyAChangeToWhatTheFileHoldsMarksTheSurveyModified) {
    ASSERT_TRUE(frame.Files().OpenFile(SavedSample("a.hqs")));
    QTest::qWait(50);
    for (const Command command : {Command::CaptureSinglePoint, Command::CaptureContinuous, Command::CaptureSinglePoint,
                                  Command::ReportLayout, Command::PredictiveLayout, Command::SurveyLayout})
        commands.Trigger(command);
    EXPECT_FALSE(document.IsModified());

    // The ticks of the AP list are kept in the file: a tick that changes them is a change, one that leaves them as
    // they were is not.
    CAPTreeCtrl& tree = frame.findChild<CAPTreeView*>()->Tree();
    QTreeWidgetItem* network = tree.topLevelItem(0);
    network->setCheckState(0, network->checkState(0));
    EXPECT_FALSE(document.IsModified());
    network->setCheckState(0, network->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    EXPECT_TRUE(document.IsModified());
    commands.Trigger(Command::Save);
    ASSERT_FALSE(document.IsModified());
    network->setCheckState(0, network->checkState(0));
    commands.Trigger(Command::CaptureSinglePoint);
    EXPECT_FALSE(document.IsModified());
}

TEST_F(MainFrame, SurveyDataIsExportedBesideTheSurveyWithEveryPoint) {
    QDir(QString::fromStdString(folder.Path())).mkdir("site");
    const QString path = SavedSample("site/a.hqs");
    ASSERT_TRUE(frame.Files().OpenFile(path));
    QTest::qWait(50);
    // One access point checked, so that most points hear none of the checked ones.
    CAPTreeCtrl& tree = frame.findChild<CAPTreeView*>()->Tree();
    for (int network = 0; network < tree.topLevelItemCount(); ++network)
        tree.topLevelItem(network)->setCheckState(0, Qt::Unchecked);
    tree.topLevelItem(0)->child(0)->setCheckState(0, Qt::Checked);

    user.Expect<QFileDialog>([&](QDialog& dialog) {
        auto& chooser = static_cast<QFileDialog&>(dialog);
        EXPECT_EQ(chooser.directory().absolutePath(), ExtractFileDir(path));
        const auto* note = chooser.findChild<QLabel*>("exportNote");
        ASSERT_TRUE(note);
        EXPECT_TRUE(note->text().contains("follow the access points checked")) << qPrintable(note->text());
        EXPECT_TRUE(note->text().contains(QString("1 of %1 access points").arg(document.accessPoints.size())))
            << qPrintable(note->text());
        chooser.findChild<QLineEdit*>("fileNameEdit")->setText("data");
        dialog.accept();
    });
    commands.Trigger(Command::ExportSurveyData);

    QFile csv(ExtractFileDir(path) + "/data.csv");
    ASSERT_TRUE(csv.open(QIODevice::ReadOnly));
    QSet<QByteArray> points;
    for (const QByteArray& line : csv.readAll().split('\n')) {
        if (line.startsWith("reading,"))
            points.insert(line.trimmed().split(',').value(11));
    }
    const auto placed = std::ranges::count_if(document.entries, &_DataEntry::IsPlacedPoint);
    ASSERT_GT(placed, 100);
    EXPECT_EQ(points.size(), placed);
}

TEST_F(MainFrame, TextThatIsStillBeingTypedCountsAsWork) {
    const QString path = SavedSample("a.hqs");
    ASSERT_TRUE(frame.Files().OpenFile(path));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::qWait(50);
    frame.SwitchView(Layout::Report);
    QTreeWidget& tree = frame.findChild<CRptPanelView*>()->Tree();
    const auto beginRenaming = [&tree](const QString& name) {
        QTreeWidgetItem* item = tree.findItems("Survey", Qt::MatchStartsWith | Qt::MatchRecursive).last();
        tree.setCurrentItem(item);
        tree.editItem(item);
        QTest::keyClicks(QApplication::focusWidget(), name);
    };

    beginRenaming("Survey one");
    commands.Trigger(Command::Save);
    CZubDoc saved;
    ASSERT_TRUE(saved.Load(path));
    EXPECT_TRUE(saved.report.GetDoc().contains("Survey one"));
    EXPECT_TRUE(tree.hasFocus());

    beginRenaming("Survey two");
    user.ExpectMessage("Save changes", QMessageBox::Cancel);
    EXPECT_FALSE(frame.close());
}

TEST_F(MainFrame, AFailedSaveOrOpenKeepsTheSurvey) {
    QDir(QString::fromStdString(folder.Path())).mkdir("stick");
    const QString path = SavedSample("stick/a.hqs");
    OpenAndChange(path);
    QDir(ExtractFileDir(path)).removeRecursively();

    user.ExpectMessage("Save changes", QMessageBox::Save);
    user.ExpectMessage("could not be written");
    EXPECT_FALSE(frame.close());

    user.ExpectMessage("Save changes", QMessageBox::Discard);
    user.ExpectMessage("could not be opened");
    EXPECT_FALSE(frame.Files().OpenFile(path));
    EXPECT_TRUE(document.IsModified());
    EXPECT_EQ(document.props.notes, "changed");
}

TEST_F(MainFrame, ADroppedSurveyOpensAndTheLastFourAreRemembered) {
    for (const char* name : {"1.hqs", "2.hqs", "3.hqs", "4.hqs", "5.hqs"})
        ASSERT_TRUE(frame.Files().OpenFile(SavedSample(name)));

    QMimeData dragged;
    dragged.setUrls({QUrl::fromLocalFile(SavedSample("3.hqs"))});
    QDragEnterEvent enter({5, 5}, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QDropEvent drop({5, 5}, Qt::CopyAction, &dragged, Qt::LeftButton, {});
    QApplication::sendEvent(&frame, &enter);
    QApplication::sendEvent(&frame, &drop);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.windowTitle().startsWith("3.hqs"); }));

    QStringList names;
    for (const QString& path : CDocBasic::RecentFiles())
        names << ExtractFileName(path);
    EXPECT_EQ(names.join(' '), "3.hqs 5.hqs 4.hqs 2.hqs");
}

TEST_F(MainFrame, OptionsReachTheSettingsAndTheStatusBar) {
    CConfig::SetWirelessInterface("unplugged0");
    user.Expect<COptionsDialog>([](COptionsDialog& dialog) {
        dialog.findChild<QComboBox*>("units")->setCurrentText("Meters");
        dialog.accept();
    });
    commands.Trigger(Command::Options);
    EXPECT_EQ(CConfig::GetWirelessInterface(), "unplugged0");
    frame.Services().statusBar.SetCoordinates({5000, 12'400});
    EXPECT_EQ(frame.Services().statusBar.PaneText(CMyStatusBar::CoordinatesPane), "5, 12 m");
}

TEST_F(MainFrame, TheGpsDialogStoresOnlyAPlaceOnTheGlobe) {
    document.Replace(MakeSampleSurvey());
    CGPSLocation dialog(document, {100, 200}, &frame);
    dialog.findChild<QLineEdit*>("longitude")->setText("-122,5");
    dialog.findChild<QLineEdit*>("latitude")->setText("91");
    user.ExpectMessage("latitude between");
    dialog.accept();
    EXPECT_FALSE(document.IsModified());

    dialog.findChild<QLineEdit*>("latitude")->setText("37.25");
    dialog.accept();
    EXPECT_EQ(document.gps, (GpsReference{{-122.5, 37.25}, {100, 200}}));
    EXPECT_TRUE(document.IsModified());
}

TEST(UserGuide, EveryLinkLeadsToAPageAndEveryPageIsInTheContents) {
    const QDir guide(":/help");
    const auto text = [&](const QString& name) {
        QFile file(guide.filePath(name));
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    };
    const QRegularExpression link("(?:href|src)=\"([^\"#]+)");
    for (const QString& page : guide.entryList({"*.html"})) {
        EXPECT_TRUE(page == "Contents.html" || text("Contents.html").contains('"' + page)) << qPrintable(page);
        for (auto matches = link.globalMatch(text(page)); matches.hasNext();)
            EXPECT_TRUE(guide.exists(matches.next().captured(1))) << qPrintable(page);
    }
}

TEST_F(MainFrame, HelpFromAModalDialogCanBeUsedWhileTheDialogIsOpen) {
    QDialog dialog(&frame);
    QDialogButtonBox* buttons = MakeDialogButtons(dialog, "GenReport");
    (new QVBoxLayout(&dialog))->addWidget(buttons);
    user.StandAside();
    bool clicked = false;
    QTimer::singleShot(0, &dialog, [&] {
        buttons->button(QDialogButtonBox::Help)->click();
        HelpWindow* help = HelpWindow::Current();
        ASSERT_TRUE(help && help->isVisible());
        EXPECT_EQ(help->Browser().source().fileName(), "GenReport.html");
        // A click through the window system, which drops clicks on windows that a modal dialog blocks.
        const QList<QPushButton*> helpButtons = help->findChildren<QPushButton*>();
        QPushButton* contents =
            *std::ranges::find_if(helpButtons, [](const QPushButton* button) { return button->text() == "Contents"; });
        ASSERT_TRUE(QTest::qWaitForWindowExposed(help));
        QTest::mouseClick(help->windowHandle(), Qt::LeftButton, {}, contents->mapTo(help, contents->rect().center()));
        clicked = help->Browser().source().fileName() == "Contents.html";
        dialog.reject();
    });
    dialog.exec();
    EXPECT_TRUE(clicked);

    // The guide outlives the dialog, still shown.
    QCoreApplication::processEvents();
    HelpWindow* help = HelpWindow::Current();
    ASSERT_TRUE(help);
    EXPECT_TRUE(help->isVisible());
    EXPECT_TRUE(help->isWindow());
    help->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST_F(MainFrame, HelpOpensInTheProgramsOwnWindowAndFollowsItsLinks) {
    ASSERT_TRUE(commands.Trigger(Command::HelpContents));
    HelpWindow* help = HelpWindow::Current();
    ASSERT_TRUE(help && help->isVisible());
    QTextBrowser& browser = help->Browser();
    EXPECT_EQ(browser.source().fileName(), "Contents.html");
    EXPECT_FALSE(browser.toPlainText().trimmed().isEmpty());

    // The same window turns to the next topic; a link of the guide leads to its page, pictures included.
    ShowHelp(&frame, "Maps");
    EXPECT_EQ(HelpWindow::Current(), help);
    EXPECT_EQ(browser.source().fileName(), "Maps.html");
    EXPECT_FALSE(browser.document()->resource(QTextDocument::ImageResource, QUrl("DataRateMap.png")).isNull());
    emit browser.anchorClicked(QUrl("Reports.html"));
    EXPECT_EQ(browser.source().fileName(), "Reports.html");
    browser.backward();
    EXPECT_EQ(browser.source().fileName(), "Maps.html");

    user.ExpectMessage("Loading online help failed.");
    ShowHelp(&frame, "NoSuchPage");
    EXPECT_EQ(browser.source().fileName(), "Maps.html");
    help->close();
}
