#include "app/heatmap/MarkerImages.h"
#include "app/reports/model/Viewport.h"
#include "app/reports/output/ReportGenerator.h"
#include "app/reports/ui/CReportView.h"
#include "app/reports/ui/CRptGenerate.h"
#include "app/reports/ui/CRptTemplates.h"
#include "app/reports/ui/ReportLayout_test.h"
#include "tests/support/MenuScript.h"

#include <QClipboard>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

template <typename Button>
Button* FindButton(const QWidget& parent, const QString& text) {
    const QList<Button*> buttons = parent.findChildren<Button*>();
    return *std::ranges::find_if(buttons, [&](Button* button) { return button->text().startsWith(text); });
}

} // namespace

TEST_F(ReportLayout, LookingAtEveryQuickViewChangesNothing) {
    ASSERT_EQ(tree.QuickViewsRoot()->childCount(), 12);
    EXPECT_EQ(panel.CurrentItem().Type(), "title_page");
    for (const ItemTypeSpec& type : ItemCatalogue()) {
        const ReportItem view = ShowQuickView(type.type);
        EXPECT_FALSE(workspace.grab().isNull());
        commands.Refresh();
        EXPECT_EQ(commands.Action(Command::ExportImage)->isEnabled(), IsMapPage(view.Kind()))
            << type.type.toStdString();
    }
    EXPECT_FALSE(TakeModified());
    EXPECT_FALSE(commands.Trigger(Command::GenerateReport));
    user.ExpectMessage("The report is empty.");
    FindButton<QPushButton>(workspace, "Gen")->click();
}

TEST_F(ReportLayout, ComposingTheReport) {
    Add("overview");
    Add("image");
    tree.RowOf(panel.CurrentItem())->setText(0, "Logo");
    tree.RowOf(panel.CurrentItem())->setText(0, " ");
    EXPECT_EQ(tree.currentItem()->text(0), "Logo");
    tree.currentItem()->setCheckState(0, Qt::Unchecked);
    panel.Duplicate();
    EXPECT_EQ(ItemNames(), "Survey Overview Logo Logo");
    EXPECT_EQ(CheckedReportItems(survey.report).back(), panel.CurrentItem());

    ShowQuickView("ap_list");
    EXPECT_FALSE(panel.CanCut());
    panel.Copy();
    EXPECT_FALSE(panel.CanPaste());
    tree.setCurrentItem(tree.ReportItemsRoot());
    ASSERT_TRUE(panel.CanPaste());
    panel.Paste();
    EXPECT_EQ(ItemNames(), "AP List Survey Overview Logo Logo");
    EXPECT_EQ(panel.CurrentItem().Value("Title"), "AP List");

    panel.Cut();
    panel.Paste();
    EXPECT_EQ(ItemNames(), "Survey Overview AP List Logo Logo");
    QGuiApplication::clipboard()->setText("<Item/>");
    EXPECT_FALSE(panel.CanPaste());

    TakeModified();
    user.ExpectMessage("permanently delete", QMessageBox::No);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_FALSE(TakeModified());
    user.ExpectMessage("permanently delete", QMessageBox::Yes);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(ItemNames(), "Survey Overview Logo Logo");
    EXPECT_TRUE(TakeModified());

    tree.ReportItemsRoot()->setCheckState(0, Qt::Unchecked);
    EXPECT_TRUE(CheckedReportItems(survey.report).empty());
    tree.ReportItemsRoot()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(CheckedReportItems(survey.report).size(), 3u);
}

TEST_F(ReportLayout, Dropping) {
    const ReportItem first = Add("overview");
    const ReportItem second = Add("image");
    tree.RowOf(first)->setCheckState(0, Qt::Unchecked);
    const auto dropOn = [&](QTreeWidgetItem* row) { return tree.DropPosition(tree.visualItemRect(row).center()); };
    EXPECT_EQ(dropOn(tree.ReportItemsRoot()), 0);
    EXPECT_EQ(dropOn(tree.RowOf(second)), 2);
    EXPECT_FALSE(dropOn(tree.QuickViewsRoot()->child(11)));

    panel.OnEndDrag(first, 2, false);
    panel.OnEndDrag(FindQuickView(survey.report, "ap_list"), 0, false);
    EXPECT_EQ(ItemNames(), "AP List Image Survey Overview");
    EXPECT_EQ(tree.RowOf(first)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(CheckedReportItems(survey.report).size(), 2u);
    EXPECT_EQ(tree.QuickViewsRoot()->childCount(), 12);

    tree.ReportItemsRoot()->setExpanded(false);
    EXPECT_EQ(dropOn(tree.ReportItemsRoot()), AtEndOfReport);
}

TEST_F(ReportLayout, DefaultCaptionFollowsFilterAndOptionsUntilItIsTypedOver) {
    const ReportItem chart = Add("value_chart");
    apTree.APItem(2)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(chart.Value("APFilter"), "2");
    EXPECT_EQ(grid.Value("Caption"), "Datapoint Count,AP#'s; Guest");

    auto* select = workspace.findChild<QComboBox*>();
    QTest::keyClick(select, Qt::Key_Down);
    grid.Row("ValuesShown")->child(0)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(chart.Value("Caption"), "AP#'s; Corp, Guest");
    EXPECT_TRUE(tree.currentItem()->toolTip(0).endsWith("Corp, Guest"));

    // Typed but not confirmed, as just before Save.
    TakeModified();
    auto* caption = OpenEditor("Caption")->findChild<QLineEdit*>();
    caption->selectAll();
    QTest::keyClicks(caption, "My words");
    EXPECT_TRUE(TakeModified());
    apTree.APItem(2)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(chart.Value("Caption"), "My words");

    ShowQuickView("overview");
    EXPECT_EQ(apTree.GetAPFilter(), "0,1,2");
    EXPECT_EQ(chart.Value("APFilter"), "0,1");
}

TEST_F(ReportLayout, AChoiceIsNeverCutShortInItsList) {
    ShowQuickView("data_rate_map");
    auto* choices = qobject_cast<QComboBox*>(OpenEditor("MaxRatesOnly")->focusProxy());
    ASSERT_TRUE(choices);
    choices->showPopup();
    QAbstractItemView& list = *choices->view();
    ASSERT_TRUE(list.isVisible());
    for (int row = 0; row < choices->count(); ++row) {
        // A row narrower than its text wants is drawn with an ellipsis.
        const QModelIndex index = list.model()->index(row, 0);
        EXPECT_GE(list.visualRect(index).width(), list.sizeHintForIndex(index).width()) << row;
    }
    choices->hidePopup();
}

TEST_F(ReportLayout, EditorsStoreOnlyWhatTheUserChanges) {
    ReportItem title = ShowQuickView("title_page");
    title.Set("Layout", "From a later version");
    workspace.SurveyChanged();
    for (const char* key : {"ReportTitle", "IncludeDate", "ImageFile", "ImageWidth", "Layout", "ReportSubtitle"})
        ASSERT_TRUE(OpenEditor(key)) << key;
    EXPECT_FALSE(TakeModified());

    QTest::keyClick(OpenEditor("IncludeDate")->focusProxy(), Qt::Key_Up);
    EXPECT_EQ(title.Stored("IncludeDate"), "Current Date + Time");
    QWidget* width = OpenEditor("ImageWidth")->focusProxy();
    QTest::keyClick(width, Qt::Key_Up);
    EXPECT_EQ(title.Stored("ImageWidth"), "68");
    QTest::keyClick(width, Qt::Key_Down);
    EXPECT_EQ(title.Stored("ImageWidth"), "");

    // An edit that is under way when the survey goes must not reach the next one.
    QTest::keyClicks(OpenEditor("ImageFile")->focusProxy(), "half typed");
    survey.New();
    QCoreApplication::processEvents();
    EXPECT_FALSE(TakeModified());
    EXPECT_FALSE(survey.report.GetDoc().contains("half typed"));
}

TEST_F(ReportLayout, KeyboardAloneEditsTheGrid) {
    const ReportItem title = ShowQuickView("title_page");
    workspace.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&workspace));
    grid.setFocus(Qt::TabFocusReason);
    QTest::keyClick(&grid, Qt::Key_Down);
    QTest::keyClicks(QApplication::focusWidget(), "Tower");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "By me");
    EXPECT_EQ(title.Stored("ReportTitle"), "Tower");
    EXPECT_EQ(title.Stored("ReportSubtitle"), "By me");

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    QTest::keyClicks(QApplication::focusWidget(), "A slip");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(title.Stored("ReportTitle"), "Tower");

    for (int row = 0; row < 6; ++row)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(grid.isAncestorOf(QApplication::focusWidget()));
}

TEST_F(ReportLayout, SteppingDuringACalculationWaitsForItsEnd) {
    const ReportItem chart = ShowQuickView("value_chart");
    QWidget* columns = OpenEditor("NumCols")->focusProxy();
    QStringList seen;
    QObject::connect(&grid, &CRptPropView::PropertyChanged, columns, [&] {
        if (seen.isEmpty()) {
            QTest::keyClick(columns, Qt::Key_Up);
            emit static_cast<QAbstractSpinBox*>(columns)->editingFinished();
        }
        seen << chart.Stored("NumCols");
    });
    QTest::keyClick(columns, Qt::Key_Up);
    EXPECT_TRUE(QTest::qWaitFor([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, QStringList({"11", "12"}));
}

TEST_F(ReportLayout, ChecklistsRememberTheirExpansionAndOverviewNeverGoesEmpty) {
    ShowQuickView("overview");
    QTreeWidgetItem* blocks = grid.Row("OverviewItemsToInclude");
    for (int box = 0; box < 4; ++box)
        blocks->child(box)->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(grid.Value("OverviewItemsToInclude"), "Description,Location,Information,Notes");

    blocks->setExpanded(false);
    Add("overview");
    EXPECT_FALSE(grid.Row("OverviewItemsToInclude")->isExpanded());
}

TEST_F(ReportLayout, DescriptionAndSecondaryFilterDialogs) {
    const auto pressButton = [&](const QString& key) {
        OpenEditor(key)->findChild<QToolButton*>()->click();
        QCoreApplication::processEvents();
    };
    const ReportItem item = Add("heatmap_diff");
    QStringList lines;
    for (int line = 1; line <= 200; ++line)
        lines << QString("line %1").arg(line);
    grid.EditValue("Description", lines.join('\n'));
    user.Expect<QDialog>([](QDialog& dialog) {
        const auto* edit = dialog.findChild<QPlainTextEdit*>();
        EXPECT_EQ(edit->blockCount(), 200);
        EXPECT_TRUE(edit->textCursor().atEnd());
        EXPECT_TRUE(edit->viewport()->rect().contains(edit->cursorRect())) << "the end is scrolled into view";
        FindButton<QRadioButton>(dialog, "Top")->click();
        dialog.reject();
    });
    pressButton("Description");
    EXPECT_FALSE(item.HasDescriptionAtTop());
    EXPECT_EQ(item.Value("Description"), lines.join('\n'));

    user.Expect<QDialog>([](QDialog& dialog) {
        dialog.findChild<QPlainTextEdit*>()->setPlainText("one\ntwo");
        FindButton<QRadioButton>(dialog, "Top")->click();
        dialog.accept();
    });
    pressButton("Description");
    EXPECT_TRUE(item.HasDescriptionAtTop());

    grid.EditValue("SecondaryAPFilter", "AP#2");
    user.Expect<QDialog>([](QDialog& dialog) {
        auto* aps = dialog.findChild<CAPTreeCtrl*>();
        EXPECT_EQ(aps->GetAPFilter(), "1");
        aps->APItem(2)->setCheckState(0, Qt::Checked);
        dialog.accept();
    });
    pressButton("SecondaryAPFilter");
    EXPECT_EQ(item.Value("SecondaryAPFilter"), "AP#2,AP#3");
    EXPECT_EQ(item.Value("Description"), "one\r\ntwo");
}

TEST_F(ReportLayout, ChosenPictureEntersTheSurveyAndTheOldOneLeaves) {
    ASSERT_TRUE(Picture({8, 8}, Qt::red).save(File("a.png")));
    ASSERT_TRUE(Picture({9, 9}, Qt::red).save(File("b.png")));
    const ReportItem item = Add("image");
    grid.EditValue("ImageFile", File("a.png"));
    grid.EditValue("ImageFile", File("b.png"));
    EXPECT_EQ(grid.Value("Title"), "b.png");
    EXPECT_EQ(survey.reportImages.size(), 1u);

    workspace.Deactivated();
    workspace.AddPredictImage(File("a.png"), "Planned", "Low Detail", "");
    QFile::remove(File("a.png"));
    workspace.Activated();
    EXPECT_EQ(ItemNames(), "Image Simulation Image");
    EXPECT_EQ(grid.Value("Title"), "Planned");
    EXPECT_EQ(survey.GetFileImage(panel.CurrentItem().Value("ImageFile")).width(), 8);
}

TEST_F(ReportLayout, ChoosingAPictureAgainTakesTheFileAsItIsNow) {
    const QString logo = File("logo.png");
    const auto chooseForANewItem = [&] {
        Add("image");
        grid.EditValue("ImageFile", logo);
        return survey.GetFileImage(logo).width();
    };
    ASSERT_TRUE(Picture({8, 8}, Qt::red).save(logo));
    EXPECT_EQ(chooseForANewItem(), 8);
    ASSERT_TRUE(Picture({9, 9}, Qt::red).save(logo));
    EXPECT_EQ(chooseForANewItem(), 9);
    QFile::remove(logo);
    EXPECT_EQ(chooseForANewItem(), 9);
}

TEST_F(ReportLayout, APListSortsByHeadingAndShowsNewNames) {
    // A ratio needs a noise level.
    for (_DataEntry& entry : survey.entries) {
        for (_APStats& reading : entry.readings)
            reading.noiseDbm = -92;
    }
    Reopen();
    const ReportItem list = ShowQuickView("ap_list");
    auto* table = workspace.findChild<QTableWidget*>();
    const QHeaderView* header = table->horizontalHeader();
    const auto clickHeading = [&](int column, Qt::KeyboardModifiers keys) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, keys, {header->sectionViewportPosition(column) + 12, 8});
    };
    clickHeading(8, {});
    clickHeading(2, Qt::ShiftModifier);
    EXPECT_TRUE(TakeModified());
    EXPECT_EQ(list.Value("PrimarySort") + '|' + list.Value("SecondarySort"), "Ave SNR|Name");
    EXPECT_EQ(table->item(0, 1)->text(), "#2");

    emit apTree.APLabelEdited(1, "Hall");
    EXPECT_EQ(table->item(0, 2)->text(), "Hall");
    EXPECT_TRUE(TakeModified());
}

TEST_F(ReportLayout, RubberBandZoom) {
    survey.SetGPSReference(10, 50, 0, 0);
    const ReportItem chart = ShowQuickView("value_chart");
    Drag({100, 100}, {104, 200});
    const int pageHeight = Canvas().width() / 2;
    Drag({50, pageHeight + 20}, {150, pageHeight + 80});
    EXPECT_FALSE(TakeModified());
    EXPECT_FALSE(commands.Trigger(Command::UnZoom));
    EXPECT_THAT(statusBar.PaneText(CMyStatusBar::GpsPane).toStdString(), testing::StartsWith("GPS: 49.99"));

    Drag({Canvas().width() / 2, pageHeight / 2}, {Canvas().width() + 50, -30});
    const std::optional<MapRect> viewport = ReadViewport(chart, survey.props.PlanRect());
    ASSERT_TRUE(viewport && TakeModified());
    EXPECT_NEAR(viewport->left, 10000, 60);
    EXPECT_NEAR(viewport->bottom, 5000, 60);
    EXPECT_EQ(QPoint(viewport->right, viewport->top), QPoint(20000, 10000));

    EXPECT_TRUE(commands.Trigger(Command::UnZoom));
    EXPECT_EQ(chart.Value("Viewport"), "");
}

TEST_F(ReportLayout, ProposedMarkerPositions) {
    survey.markers.NewEntry(10000, 10000, 1, "marker");
    CMapCoords coords;
    coords.SetView(100, 100, 0, 20000);
    ReportItem item = AddItem("heatmap", {{"MovedAPMarkers", "1,20000,10000|2,5000,5000"}});
    ProposalEditor editor(survey, item, coords);

    // The marker lies at (100, 100); its box takes in the left and top edges, but not the right and bottom ones.
    const int h = kAPMarkerHalfSize;
    for (const QPoint inside : {QPoint(100 - h, 100 - h), QPoint(100 + h - 1, 100 + h - 1)})
        EXPECT_TRUE(editor.HitTestAPMarker(inside)) << inside.x() << ", " << inside.y();
    for (const QPoint outside : {QPoint(100 + h, 100), QPoint(100, 100 + h), QPoint(100 - h - 1, 100)})
        EXPECT_FALSE(editor.HitTestAPMarker(outside)) << outside.x() << ", " << outside.y();

    EXPECT_FALSE(editor.Press({50, 150})) << "AP 2 has no marker";
    EXPECT_FALSE(editor.Press({207, 100}));
    ASSERT_TRUE(editor.Press({206, 100}) && editor.Move({120, 100}) && editor.Drop({120, 100}));
    EXPECT_EQ(item.Value("MovedAPMarkers"), "1,12000,10000|2,5000,5000");
    EXPECT_TRUE(TakeModified());

    ASSERT_TRUE(editor.Press({120, 100}) && editor.Move({119, 100}) && editor.Drop({119, 100}));
    EXPECT_EQ(item.Value("MovedAPMarkers"), "2,5000,5000");
    EXPECT_FALSE(editor.Move({300, 100}));
}

TEST_F(ReportLayout, ADifferenceMapTakesProposedPositionsButTheInterferenceMapDoesNot) {
    survey.markers.NewEntry(15000, 5000, 1, "marker");
    for (const auto& [type, takesProposals] : {std::pair("heatmap_diff", true), {"heatmap_noise", false}}) {
        ReportItem item = ShowQuickView(type);
        item.Set("MovedAPMarkers", "1,10000,5000");
        // The page shows the plan's 20 by 10 m across the whole width.
        const double pixelsPerMm = Canvas().width() / 20000.0;
        const auto onPage = [&](int xMm, int yMm) {
            return QPointF(xMm * pixelsPerMm, (10000 - yMm) * pixelsPerMm).toPoint();
        };
        Drag(onPage(10000, 5000), onPage(5000, 2500));
        const QStringList moved = item.Value("MovedAPMarkers").split(',');
        ASSERT_EQ(moved.size(), 3) << type;
        if (takesProposals) {
            EXPECT_NEAR(moved[1].toInt(), 5000, 100) << type;
            EXPECT_NEAR(moved[2].toInt(), 2500, 100) << type;
            EXPECT_EQ(item.Stored("Viewport"), "") << type;
        } else {
            EXPECT_EQ(item.Value("MovedAPMarkers"), "1,10000,5000") << type;
        }
    }
}

TEST_F(ReportLayout, AMarkersMenuTakesTheProposalOfAnotherItem) {
    survey.markers.NewEntry(15000, 5000, 1, "marker");
    AddItem("heatmap", {{"MovedAPMarkers", "1,9000,8000"}}).Set("Name", "Plan B");
    const ReportItem item = ShowQuickView("heatmap");
    const auto openMenu = [&](const QStringList& choice) {
        const MenuScript script(choice);
        // The page shows the plan's 20 by 10 m across the whole width.
        const QPoint marker = (QPointF(15000, 10000 - 5000) * Canvas().width() / 20000.0).toPoint();
        QContextMenuEvent event(QContextMenuEvent::Mouse, marker, Canvas().mapToGlobal(marker));
        QCoreApplication::sendEvent(&Canvas(), &event);
    };
    openMenu({"Use Proposed Location From", "Plan B"});
    EXPECT_EQ(item.Value("MovedAPMarkers"), "1,9000,8000");
    EXPECT_TRUE(TakeModified());

    // A new proposal follows the mouse until the next click.
    openMenu({"Propose New Location"});
    const QPoint target = (QPointF(5000, 10000 - 2500) * Canvas().width() / 20000.0).toPoint();
    QMouseEvent move(QEvent::MouseMove, target, Qt::NoButton, Qt::NoButton, {});
    QCoreApplication::sendEvent(&Canvas(), &move);
    QTest::mouseClick(&Canvas(), Qt::LeftButton, {}, target);
    const QStringList proposal = item.Value("MovedAPMarkers").split(',');
    ASSERT_EQ(proposal.size(), 3);
    EXPECT_NEAR(proposal[1].toInt(), 5000, 100);
    EXPECT_NEAR(proposal[2].toInt(), 2500, 100);
    EXPECT_EQ(item.Stored("Viewport"), "");
    EXPECT_TRUE(TakeModified());
}

TEST_F(ReportLayout, ReportProperties) {
    int recalculations = 0;
    QObject::connect(&workspace, &ReportWorkspace::MapSettingsChanged, [&] { ++recalculations; });
    const auto edit = [&](const QString& key, const QString& value, bool accept) {
        user.Expect<QDialog>([=](QDialog& dialog) {
            dialog.findChild<PropertyGrid*>()->EditValue(key, value);
            accept ? dialog.accept() : dialog.reject();
        });
        commands.Trigger(Command::ReportProperties);
    };
    edit("ConfidenceRadius", "9", false);
    EXPECT_FALSE(TakeModified());
    edit("TopMargin", "20.5", true);
    EXPECT_EQ(survey.GetReportProperty("TopMargin"), "205");
    EXPECT_TRUE(TakeModified());
    EXPECT_EQ(recalculations, 0);
    edit("ConfidenceRadius", "9", true);
    EXPECT_EQ(survey.GetReportProperty("ConfidenceRadius"), "90");
    EXPECT_EQ(recalculations, 1);
}

TEST_F(ReportLayout, LoadingTemplatesAsksOnceForAllFiles) {
    Add("overview");
    ShowQuickView("image").Set("Title", "From the template");
    ASSERT_TRUE(SaveReportTemplate(survey, File("t.hqs"), {.quickViews = true}));
    ShowQuickView("image").Set("Title", "Mine");
    const auto load = [&](const QStringList& files, const QString& question, QMessageBox::StandardButton answer) {
        user.Expect<CRptTemplates>([=](CRptTemplates& dialog) {
            dialog.Load(files);
            dialog.accept();
        });
        user.ExpectMessage(question, answer);
        FindButton<QPushButton>(workspace, "Templates")->click();
    };
    load({File("t.hqs"), File("missing.hqs")}, "missing.hqs' could not be loaded", QMessageBox::Ok);
    load({File("t.hqs")}, "About to add 1 report items.  Also", QMessageBox::Cancel);
    EXPECT_EQ(ReportItems(survey.report).size(), 1u);

    load({File("t.hqs"), File("t.hqs")}, "About to add 2", QMessageBox::No);
    EXPECT_EQ(panel.CurrentItem(), ReportItems(survey.report).at(1));
    EXPECT_EQ(ShowQuickView("image").Value("Title"), "Mine");
    load({File("t.hqs")}, "Replace current", QMessageBox::Yes);
    EXPECT_EQ(ShowQuickView("image").Value("Title"), "From the template");
}

TEST_F(ReportLayout, GenerateDialogStartsFromTheSettings) {
    CConfig::SetRptGenType(3);
    CConfig::SetUnits(Unit::Feet);
    CConfig::SetRptGenImageResolution("Gigantic");
    CConfig::SetRptGenReportFilePDF("web");
    CRptGenerate dialog(survey, nullptr);
    const QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    const auto* paper = dialog.findChild<QComboBox*>("paperSize");
    QStringList formats;
    for (const QRadioButton* format : dialog.findChildren<QRadioButton*>())
        formats << format->text();
    ASSERT_EQ(formats.join('|'), "PDF|HTML|Self-Contained HTML (a single file)|KMZ (KML for globe viewers)");
    EXPECT_FALSE(FindButton<QRadioButton>(dialog, "KMZ")->isEnabled());
    EXPECT_TRUE(FindButton<QRadioButton>(dialog, "KMZ")->toolTip().contains("needs the survey's GPS location"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_EQ(paper->currentText(), "US Letter");
    EXPECT_EQ(dialog.findChild<QComboBox*>("resolution")->currentText(), "Medium");

    FindButton<QRadioButton>(dialog, "PDF")->click();
    EXPECT_TRUE(ok->isEnabled() && paper->isEnabled());
    // A bare name is proposed where it will be written.
    EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), ResolveReportPath("web", ReportFormat::Pdf, ""));
    EXPECT_TRUE(QFileInfo(dialog.findChild<QLineEdit*>()->text()).isAbsolute());
    FindButton<QRadioButton>(dialog, "Self")->click();
    EXPECT_FALSE(paper->isEnabled());

    // What the user typed stays when the format changes: only a report extension follows the format.
    auto* name = dialog.findChild<QLineEdit*>();
    name->setText("/out/myfloor.html");
    FindButton<QRadioButton>(dialog, "PDF")->click();
    EXPECT_EQ(name->text(), "/out/myfloor.pdf");
    FindButton<QRadioButton>(dialog, "HTML")->click();
    EXPECT_EQ(name->text(), "/out/myfloor.html");
    const std::pair<const char*, const char*> kept[] = {{"typed/site", "typed/site"},
                                                        {"/out/v1.2", "/out/v1.2"},
                                                        {"/out/r.PDF", "/out/r.html"},
                                                        {"/out/r.htm", "/out/r.htm"},
                                                        {"/out.d/plan.kmz", "/out.d/plan.html"},
                                                        {"/sites.pdf/r", "/sites.pdf/r"}};
    for (const auto& [typed, shown] : kept) {
        FindButton<QRadioButton>(dialog, "PDF")->click();
        name->setText(typed);
        FindButton<QRadioButton>(dialog, "Self")->click();
        EXPECT_EQ(name->text(), shown) << typed;
    }
    // An empty field takes the name last used for the format.
    CConfig::SetRptGenReportFilePDF("/last/print.pdf");
    name->clear();
    FindButton<QRadioButton>(dialog, "PDF")->click();
    EXPECT_EQ(name->text(), "/last/print.pdf");
}

TEST_F(ReportLayout, ExistingReportSurvivesANoAndACancel) {
    Add("overview");
    Add("ap_list");
    CConfig::SetRptGenType(0);
    CConfig::SetRptGenView(false);
    CConfig::SetRptGenReportFilePDF(File("old"));
    QFile old(File("old.pdf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old") && old.flush());

    CRptGenerate dialog(survey, nullptr);
    dialog.show();
    user.ExpectMessage("old.pdf already exists", QMessageBox::No);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());

    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
        if (const auto* progress = dialog.findChild<QProgressDialog*>())
            progress->findChild<QPushButton*>()->click();
    });
    canceller.start(0);
    user.ExpectMessage("already exists", QMessageBox::Yes);
    dialog.accept();
    EXPECT_EQ(QFileInfo(old.fileName()).size(), 3);

    canceller.stop();
    user.ExpectMessage("already exists", QMessageBox::Yes);
    user.ExpectMessage("The report was saved as " + old.fileName() + '.');
    dialog.accept();
    EXPECT_GT(QFileInfo(old.fileName()).size(), 1000);
}

TEST_F(ReportLayout, AMissingFolderKeepsTheDialogOpenUntilItIsMade) {
    Add("overview");
    CConfig::SetRptGenType(0);
    CConfig::SetRptGenView(false);
    CConfig::SetRptGenReportFilePDF(File("new/folder/r.pdf"));
    CRptGenerate dialog(survey, nullptr);
    dialog.show();

    user.ExpectMessage(File("new/folder") + " does not exist.  Do you want to create it?", QMessageBox::No);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(QFileInfo::exists(File("new")));

    user.ExpectMessage("does not exist", QMessageBox::Yes);
    user.ExpectMessage("The report was saved as " + File("new/folder/r.pdf"));
    dialog.accept();
    EXPECT_GT(QFileInfo(File("new/folder/r.pdf")).size(), 1000);
    EXPECT_FALSE(dialog.isVisible());

    // A folder that cannot be made is said so, and the dialog stays.
    QFile blocker(File("plain"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    dialog.findChild<QLineEdit*>()->setText(File("plain/sub/r.pdf"));
    dialog.show();
    user.ExpectMessage("does not exist", QMessageBox::Yes);
    user.ExpectMessage("could not be created");
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(ReportLayout, AReportThatNoProgramCanShowSaysWhereItWent) {
    Add("overview");
    CConfig::SetRptGenType(1);
    CConfig::SetRptGenReportFileHTML(File("seen.html"));
    // An opener that finds no program, as on a desktop without a browser; and no opener at all.
    const QString withOpener = File("bin");
    QDir().mkpath(withOpener);
    QFile opener(withOpener + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly) && opener.write("#!/bin/sh\nexit 3\n") && opener.flush());
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    opener.close();
    const QByteArray path = qgetenv("PATH");
    for (const QString& searched : {withOpener, File("empty")}) {
        for (const bool viewAfter : {true, false}) {
            qputenv("PATH", QFile::encodeName(searched));
            CConfig::SetRptGenView(viewAfter);
            CRptGenerate dialog(survey, nullptr);
            dialog.show();
            bool told = false;
            if (QFileInfo::exists(File("seen.html")))
                user.ExpectMessage("already exists", QMessageBox::Yes);
            if (!viewAfter)
                user.ExpectMessage("The report was saved as", QMessageBox::Open);
            user.Expect<QMessageBox>([&](QMessageBox& box) {
                told = box.text().contains("no program seems to exist", Qt::CaseInsensitive) &&
                       box.text().contains("The report was saved as " + File("seen.html"));
                EXPECT_TRUE(told) << box.text().toStdString();
                box.accept();
            });
            dialog.accept();
            EXPECT_TRUE(QTest::qWaitFor([&] { return told; }, 5000)) << searched.toStdString() << viewAfter;
        }
    }
    qputenv("PATH", path);
}

TEST_F(ReportLayout, ThePaneShowsABlankPageWhileTheReportIsMade) {
    Add("overview");
    Add("ap_list");
    const auto* views = workspace.findChild<QStackedWidget*>();
    QWidget* shownBefore = views->currentWidget();
    CConfig::SetRptGenView(false);
    CConfig::SetRptGenType(0);
    CConfig::SetRptGenReportFilePDF(File("blank"));

    QStringList seen;
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (workspace.findChild<QProgressDialog*>())
            seen << (dynamic_cast<CRptEmptyView*>(views->currentWidget()) ? "blank" : "an item");
    });
    watcher.start(0);
    user.Expect<CRptGenerate>([](CRptGenerate& dialog) { dialog.accept(); });
    user.ExpectMessage("The report was saved as");
    FindButton<QPushButton>(workspace, "Gen")->click();
    watcher.stop();

    ASSERT_FALSE(seen.isEmpty());
    seen.removeDuplicates();
    EXPECT_EQ(seen, QStringList{"blank"});
    EXPECT_EQ(views->currentWidget(), shownBefore);
}

TEST_F(ReportLayout, TreeCommandsStayReachableThroughTheMenusByKeyboard) {
    ShowQuickView("ap_list");
    workspace.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&workspace));
    QMenuBar menus(&workspace);
    menus.show();
    const auto copyEnabled = [&] {
        commands.Refresh();
        return commands.Action(Command::Copy)->isEnabled();
    };

    tree.setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(copyEnabled());
    // Alt+E gives the menu bar the focus; the tree's items can still be copied from there.
    menus.setFocus(Qt::MenuBarFocusReason);
    EXPECT_TRUE(copyEnabled());
    grid.setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(copyEnabled());
    menus.setFocus(Qt::MenuBarFocusReason);
    EXPECT_FALSE(copyEnabled());
}
