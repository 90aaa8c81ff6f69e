#include "app/heatmap/ui/CLegendSlider.h"
#include "app/predict/model/PlanFixture_test.h"
#include "app/predict/run/FakeServer_test.h"
#include "app/predict/ui/BarrierPanel.h"
#include "app/predict/ui/CAddPredictRptPage.h"
#include "app/predict/ui/CManageCustomBarriers.h"
#include "app/predict/ui/CPredictFrame.h"
#include "app/predict/ui/CPredictRadioEdit.h"
#include "app/predict/ui/CRadioHeight.h"
#include "app/predict/ui/CRadioList.h"
#include "app/predict/ui/CSimProps.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "tests/support/DialogScript.h"
#include "tests/support/QtPrinting.h"

#include <QAction>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>

namespace {

template <typename Widget>
Widget& Child(const QWidget& parent, const char* name) {
    auto* found = parent.findChild<Widget*>(name);
    if (!found)
        throw std::runtime_error(name);
    return *found;
}

struct MetricSettings {
    MetricSettings() {
        CConfig::Clear();
        CConfig::SetUnits(Unit::Metres);
        QFile::remove(CustomBarrierTypesPath());
    }
};

class Panels : public testing::Test, MetricSettings {
protected:
    Panels() { document.Replace(BlankFloor(20, 10)); }

    QComboBox& Combo(const char* name) { return Child<QComboBox>(frame, name); }
    QDoubleSpinBox& Spin(const char* name) { return Child<QDoubleSpinBox>(frame, name); }
    Qt::CheckState Tick(RadioItemId id) { return tree.FindItem(id)->checkState(0); }
    void SetTick(RadioItemId id, bool on) { tree.FindItem(id)->setCheckState(0, on ? Qt::Checked : Qt::Unchecked); }

    void ChooseFromTreeMenu(const QString& text) {
        QTimer::singleShot(0, [text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            for (QAction* action : menu->findChildren<QAction*>()) {
                if (action->text() == text)
                    action->trigger();
            }
            menu->close();
        });
        emit tree.customContextMenuRequested({-1, -1});
    }

    CZubDoc document;
    CPredictFrame frame{document};
    PlanEditor& editor = frame.Editor();
    PlanAuthor author{editor};
    const PredictivePlan& plan = document.plan;
    QUndoStack& stack = editor.UndoStack();
    CRadioList& tree = frame.RadioList();
    BarrierPanel& barrierPanel = *frame.findChild<BarrierPanel*>();
    DialogScript user;
};

TEST_F(Panels, WithoutASelectionTheBarrierPanelHoldsTheNextBarrier) {
    EXPECT_FALSE(Combo("comboHorzMaterial").isEnabled());
    EXPECT_EQ(Spin("spinHeight").text(), "100%");
    Child<QCheckBox>(frame, "checkHeightPercent").click();
    EXPECT_EQ(Spin("spinHeight").text(), "3m");

    Combo("comboBarrierType").setCurrentText("Desk");
    EXPECT_EQ(Combo("comboHorzMaterial").count(), 4);
    EXPECT_EQ(barrierPanel.FillBarrierFromPanel(), MakeBarrier({}, {}, BarrierType::Desk));
    EXPECT_FALSE(document.IsModified());
}

TEST_F(Panels, TheBarrierPanelEditsTheSelectionAndFollowsUndoAndUnits) {
    const int wall = author.Wall({0, 0}, {4, 0});
    editor.SelectBarrier(wall);
    Spin("spinHeight").setValue(50);
    Spin("spinThickness").setValue(0.25);
    Combo("comboVertMaterial").setCurrentText("Concrete");
    const _Barrier edited = author.Barrier(wall);
    EXPECT_EQ(std::tuple(edited.height, edited.thickness, edited.vertMaterial), std::tuple(1.5, 0.25, 3));

    CConfig::SetUnits(Unit::Feet);
    frame.UpdateOptions();
    EXPECT_EQ(Spin("spinHeight").text() + Spin("spinThickness").text(), "50%0.82ft");
    EXPECT_EQ(author.Barrier(wall), edited);
    stack.setIndex(1);
    EXPECT_EQ(Spin("spinHeight").text(), "100%");
    EXPECT_EQ(stack.count(), 4);
}

TEST_F(Panels, ImpossibleBarrierChangesAreRefused) {
    const int wall = author.Wall({0, 0}, {4, 0});
    const int window = author.Opening(wall, {2, 0});
    editor.SelectBarrier(wall);
    user.ExpectMessage("You need to remove all sub-barriers");
    Combo("comboBarrierType").setCurrentText("Desk");
    EXPECT_EQ(Combo("comboBarrierType").currentText(), "Wall");

    editor.SelectBarrier(window);
    user.ExpectMessage("You can't change a sub-barrier to that type.");
    Combo("comboBarrierType").setCurrentText("Wall");
    user.ExpectMessage("Windows can only be made of glass.");
    Combo("comboVertMaterial").setCurrentText("Metal");
    EXPECT_EQ(Combo("comboVertMaterial").currentText(), "Glass");
    EXPECT_EQ(stack.count(), 2);
}

TEST_F(Panels, ABarrierWithoutThicknessIsRefusedWhereItIsTyped) {
    const QLabel& problem = Child<QLabel>(barrierPanel, "labelProblem");
    QDoubleSpinBox& thickness = Spin("spinThickness");
    const int wall = author.Wall({0, 0}, {4, 0});
    editor.SelectBarrier(wall);
    const int commands = stack.count();
    thickness.setValue(0);
    EXPECT_EQ(author.Barrier(wall).thickness, 0.12);
    EXPECT_EQ(stack.count(), commands);
    EXPECT_FALSE(problem.isHidden());
    EXPECT_TRUE(problem.text().contains("must be above 0")) << qPrintable(problem.text());
    emit thickness.editingFinished();
    EXPECT_EQ(thickness.value(), 0.12);
    thickness.setValue(0.2);
    EXPECT_TRUE(problem.isHidden());
    EXPECT_EQ(author.Barrier(wall).thickness, 0.2);

    // The next barrier to be drawn goes back to its type's thickness.
    editor.SelectBarrier(-1);
    Combo("comboBarrierType").setCurrentText("Exterior Wall");
    thickness.setValue(0);
    emit thickness.editingFinished();
    EXPECT_EQ(barrierPanel.FillBarrierFromPanel().thickness, 0.3);
}

TEST_F(Panels, UndoKeysInAFieldUndoThePlanOnceTheFieldHoldsAValue) {
    QAction undo("Undo");
    undo.setShortcut(QKeySequence::Undo);
    undo.setShortcutContext(Qt::ApplicationShortcut);
    QObject::connect(&undo, &QAction::triggered, &frame, &CPredictFrame::onUndoTriggered);
    frame.addAction(&undo);
    frame.show();
    frame.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    const int wall = author.Wall({0, 0}, {4, 0});
    editor.SelectBarrier(wall);
    QDoubleSpinBox& height = Spin("spinHeight");
    height.setFocus();
    ASSERT_EQ(QApplication::focusWidget(), &height);
    height.selectAll();
    QTest::keyClicks(&height, "5");
    ASSERT_EQ(author.Barrier(wall).height, 0.15);
    const int edited = stack.index();

    // Undone on the plan's stack, not by a further change that types the old text back.
    QTest::keyClick(&height, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(stack.index(), edited - 1);
    EXPECT_EQ(author.Barrier(wall).height, 3.0);
    EXPECT_EQ(height.text(), "100%");
    const int afterUndo = stack.index();
    // Text that is not yet a value has its own typing undone, and the plan stays.
    height.findChild<QLineEdit*>()->clear();
    QTest::keyClick(&height, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(author.Barrier(wall).height, 3.0);
    EXPECT_EQ(stack.index(), afterUndo);
}

TEST_F(Panels, ACustomTypeIsSavedFromThePanelAndAppliedToABarrier) {
    Spin("spinThickness").setValue(0.4);
    user.Expect<CManageCustomBarriers>([](QDialog& dialog) {
        Child<QLineEdit>(dialog, "lineNameField").setText(" Thick ");
        Child<QPushButton>(dialog, "btnAdd").click();
    });
    Child<QPushButton>(frame, "btnAddCustomBarrier").click();
    EXPECT_EQ(Combo("comboName").currentText(), "Thick");

    const int wall = author.Wall({0, 0}, {4, 0});
    editor.SelectBarrier(wall);
    EXPECT_EQ(Combo("comboName").currentIndex(), -1);
    Combo("comboName").setCurrentIndex(0);
    EXPECT_EQ(author.Barrier(wall).thickness, 0.4);
    EXPECT_EQ(Combo("comboName").currentText(), "Thick");

    user.Expect<CManageCustomBarriers>([](QDialog& dialog) {
        Child<QLineEdit>(dialog, "lineNameField").setText("Twin");
        Child<QPushButton>(dialog, "btnAdd").click();
    });
    Child<QPushButton>(frame, "btnAddCustomBarrier").click();
    editor.ClearSelection();
    Combo("comboName").setCurrentText("Twin");
    EXPECT_EQ(Combo("comboName").currentText(), "Twin");
}

TEST_F(Panels, ADamagedCustomTypeFileIsShownAsSuchAndKeptAsItIs) {
    const QByteArray damaged = "<barrierTypes><barrierType";
    ASSERT_TRUE(WriteFileAtomically(CustomBarrierTypesPath(), damaged));
    CPredictFrame other(document);
    user.ExpectMessage("could not be read");
    other.show();
    QTest::qWait(50);
    user.Expect<CManageCustomBarriers>([](QDialog& dialog) {
        Child<QLineEdit>(dialog, "lineNameField").setText("Thick");
        Child<QPushButton>(dialog, "btnAdd").click();
    });
    user.ExpectMessage("were not saved");
    Child<QPushButton>(other, "btnAddCustomBarrier").click();
    QFile file(CustomBarrierTypesPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), damaged);
}

TEST_F(Panels, TheCustomTypeDialogRecordsItsEditsByName) {
    using enum CustomTypeChange::Kind;
    CManageCustomBarriers dialog("OLD", {"old", "other"}, nullptr, nullptr);
    QListWidget& list = Child<QListWidget>(dialog, "listNames");
    EXPECT_FALSE(Child<QPushButton>(dialog, "btnAdd").isEnabled());
    user.ExpectMessage("The name already exists.");
    list.item(0)->setText("Other ");
    list.item(0)->setText(" new");
    EXPECT_FALSE(Child<QPushButton>(dialog, "btnDelete").isEnabled() ||
                 Child<QPushButton>(dialog, "btnRename").isEnabled());
    list.setCurrentRow(1);
    ASSERT_TRUE(Child<QPushButton>(dialog, "btnRename").isEnabled());
    Child<QPushButton>(dialog, "btnDelete").click();
    user.ExpectMessage("modified outside of this program", QMessageBox::No);
    dialog.onFileChanged({"fresh"});
    EXPECT_EQ(dialog.Changes(), (std::vector<CustomTypeChange>{{Rename, "old", "new"}, {Delete, "other"}}));
    user.ExpectMessage("modified outside of this program", QMessageBox::Yes);
    dialog.onFileChanged({"fresh"});
    EXPECT_TRUE(dialog.Changes().empty() && list.item(0)->text() == "fresh");
}

TEST_F(Panels, TicksSpreadThroughTheTreeAndComeBackWithUndo) {
    const RadioItemId config{.configId = author.Config()};
    const RadioItemId hall{.apId = author.AP("hall", config.configId)};
    const RadioItemId lab{.apId = author.AP("Lab", config.configId)};
    const RadioItemId empty{.apId = author.AP("Annex", config.configId)};
    const RadioItemId first{.radioId = author.RadioAt({1, -1}, hall.apId, false)};
    const RadioItemId second{.radioId = author.RadioAt({1, -1}, hall.apId, false)};
    const RadioItemId third{.radioId = author.RadioAt({5, -1}, lab.apId, false)};

    SetTick(empty, true);
    EXPECT_EQ(Tick(empty), Qt::Unchecked);
    SetTick(config, true);
    SetTick(second, false);
    EXPECT_EQ(std::tuple(Tick(config), Tick(hall), Tick(lab)),
              std::tuple(Qt::PartiallyChecked, Qt::PartiallyChecked, Qt::Checked));
    EXPECT_EQ(tree.GetCheckedNames(), QStringList({"Radio Ch 1 20mW", "Lab"}));

    tree.SelectItem(config);
    QTest::keyClick(&tree, Qt::Key_Delete);
    EXPECT_EQ(tree.topLevelItemCount() + plan.checkedRadios.size(), 0);
    stack.undo();
    EXPECT_EQ(std::tuple(Tick(first), Tick(second), Tick(third)), std::tuple(Qt::Checked, Qt::Unchecked, Qt::Checked));

    ChooseFromTreeMenu("Select &Only One");
    SetTick(second, true);
    EXPECT_EQ(plan.checkedRadios, QSet{second.radioId});
    SetTick(lab, true);
    EXPECT_EQ(plan.checkedRadios, QSet{third.radioId});
    SetTick(config, true);
    EXPECT_TRUE(plan.checkedRadios.isEmpty());
    ChooseFromTreeMenu("&Select All");
    EXPECT_EQ(Tick(config), Qt::Checked);
}

TEST_F(Panels, TheTreeRenamesMovesAndSelects) {
    ChooseFromTreeMenu("&Configuration");
    ChooseFromTreeMenu("&AP");
    const RadioItemId config{.configId = 0};
    const RadioItemId ap{.apId = 0};
    const RadioItemId radio{.radioId = author.RadioAt({1, -1})};
    tree.FindItem(ap)->setText(0, " Hall ");
    tree.FindItem(config)->setText(0, " ");
    EXPECT_EQ(tree.FindItem(ap)->text(0) + tree.FindItem(config)->text(0), "HallConfig0");

    EXPECT_EQ(tree.Drop(radio, config), "You can only add APs below a configuration");
    EXPECT_EQ(tree.Drop(config, ap), "You can only add radios below an AP");
    EXPECT_EQ(tree.Drop(ap, radio), "Nothing can be added below a radio");
    tree.SelectItem(radio);
    EXPECT_EQ(tree.Drop(radio, ap) + tree.Drop(ap, config) + tree.Drop(radio, ap), "");
    EXPECT_EQ(stack.count(), 6);
    EXPECT_EQ(tree.FindItem(radio)->parent()->parent(), tree.FindItem(config));
    EXPECT_EQ(tree.SelectedItem(), radio);

    editor.SelectBarrier(author.Wall({0, 0}, {1, 0}));
    EXPECT_FALSE(tree.HasSelection());
    tree.SelectItem(ap);
    EXPECT_EQ(std::tuple(editor.SelectedBarrierId(), editor.SelectedRadioId()), std::tuple(-1, radio.radioId));
    stack.setIndex(0);
    EXPECT_EQ(tree.topLevelItemCount(), 0);
}

TEST_F(Panels, ARadioCutFromTheTreeIsPastedAtTheSpotOfAnotherAccessPoint) {
    const RadioItemId config{.configId = author.Config()};
    const RadioItemId hall{.apId = author.AP("Hall", config.configId)};
    author.RadioAt({9, -4}, hall.apId, false);
    tree.SelectItem({.radioId = author.RadioAt({1, -1})});
    frame.onCutTriggered();
    EXPECT_EQ(plan.radios.GetCount(), 1);

    tree.SelectItem(config);
    EXPECT_FALSE(frame.CanPaste());
    tree.SelectItem(hall);
    frame.onPasteTriggered();
    const QList<int> radios = RadiosOf(plan, hall);
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(editor.FindRadio(radios.back())->position.x, 9);
    EXPECT_EQ(Tick(hall), Qt::PartiallyChecked);
}

TEST_F(Panels, TheLegendIsStoredUndoneAndResetForANewSurvey) {
    CLegendSlider& legend = Child<CLegendSlider>(frame, "sliderLegend");
    const auto typeMinimum = [&](int value) {
        Child<QSpinBox>(frame, "spinLegendMin").setValue(value);
        emit Child<QSpinBox>(frame, "spinLegendMin").editingFinished();
    };
    typeMinimum(-20);
    EXPECT_EQ(stack.count(), 0);
    typeMinimum(-70);
    EXPECT_EQ(PredictLegend::From(plan.properties), (PredictLegend{-70, -20, -70, -60}));
    stack.undo();
    EXPECT_EQ(std::tuple(legend.minimum(), legend.lowerValue()), std::tuple(-95, -80));

    QSlider& transparency = Child<QSlider>(frame, "sliderTransparency");
    for (int value : {60, 70, 95}) {
        transparency.setValue(value);
        if (value == 70)
            emit transparency.sliderReleased();
    }
    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(Child<QLabel>(frame, "labelTransparency").text(), "Transparency (5%):  ");
    legend.setUpperValue(-40);
    Combo("comboSimDetails").setCurrentText("High");
    EXPECT_EQ(std::tuple(plan.properties.legendThreshold2, plan.properties.simDetail),
              std::tuple(-40, SimDetail::High));
    EXPECT_EQ(Child<QLabel>(frame, "labelUpdateRequired").text(), "Update Needed");

    document.New();
    EXPECT_EQ(std::tuple(legend.maximum(), legend.upperValue(), transparency.value()), std::tuple(-20, -60, 50));
    EXPECT_EQ(Combo("comboSimDetails").currentText() + Child<QLabel>(frame, "labelUpdateRequired").text(), "Medium");
    EXPECT_FALSE(document.IsModified());
}

TEST_F(Panels, TheProgressDialogCancelsTheRunAndAFailureShowsOneBox) {
    frame.Predicted().SetServerOptions({QCoreApplication::applicationDirPath() + "/fake_sim_server", 2, {}});
    author.Radio({.name = "A", .position = {}, .power = int(FakeServerFault::Hang)});
    Child<QPushButton>(frame, "btnRunSim").click();
    const QPointer progress = frame.findChild<QProgressDialog*>();
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress->isVisible() && progress->value() > 0; }, 60000));
    progress->findChild<QPushButton*>()->click();
    EXPECT_FALSE(frame.Predicted().IsRunning());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !progress; }, 60000));

    author.Radio({.name = "B", .position = {}, .power = int(FakeServerFault::Crash)});
    user.ExpectMessage("An error occurred running the simulation.");
    frame.onRunSimClicked();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame.Predicted().IsRunning(); }, 60000));
    QCoreApplication::processEvents();
}

TEST_F(Panels, WithoutOpenGLTheViewSaysSo) {
    QSignalSpy failed(&frame, &CPredictFrame::GraphicsFailed);
    frame.show();
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(Child<QLabel>(frame, "labelNoGraphics").text(), "This computer's graphics system is not supported.");
    author.Wall({0, 0}, {4, 0});
    frame.hide();
    frame.show();
    QTest::qWait(20);
    EXPECT_EQ(failed.count(), 1);
}

TEST(RadioProperties, KeepsWhatTheUserDidNotChange) {
    const _RadioInfo stored{.name = "Old",
                            .position = {},
                            .channel = 14,
                            .gain = 2.9,
                            .pattern = AntennaPattern::HalfBeamWidth,
                            .beamWidth = 60,
                            .rotateHorizontal = 30};
    CPredictRadioEdit dialog(stored, nullptr, nullptr);
    EXPECT_EQ(dialog.Radio(), stored);

    QComboBox& pattern = Child<QComboBox>(dialog, "comboPattern");
    Child<QSpinBox>(dialog, "spinBeamWidth").setValue(0);
    pattern.setCurrentText("Omnidirectional");
    EXPECT_EQ(Child<QSpinBox>(dialog, "spinRotateHorz").value(), 0);
    EXPECT_EQ(dialog.Radio().beamWidth, 60);
    pattern.setCurrentText("Dipole");
    EXPECT_EQ(std::tuple(dialog.Radio().size, dialog.Radio().rotateHorizontal), std::tuple(125, 30));
    pattern.setCurrentText("Half Power Beamwidth");
    EXPECT_EQ(dialog.Radio().beamWidth, 1);

    Child<QLineEdit>(dialog, "lineName").setText("   ");
    EXPECT_FALSE(Child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Ok)->isEnabled());
}

TEST(RadioProperties, RefusesARadioWithoutPower) {
    _RadioInfo radio;
    radio.name = "R";
    CPredictRadioEdit dialog(radio, nullptr, nullptr);
    const QPushButton* ok = Child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Ok);
    const QLabel& problem = Child<QLabel>(dialog, "labelProblem");
    for (const auto& [powerMw, accepted] : {std::pair(0, false), std::pair(1, true), std::pair(4000, true)}) {
        Child<QSpinBox>(dialog, "spinPower").setValue(powerMw);
        EXPECT_EQ(ok->isEnabled(), accepted) << powerMw;
        EXPECT_EQ(problem.isHidden(), accepted) << powerMw;
    }
    Child<QSpinBox>(dialog, "spinPower").setValue(0);
    EXPECT_TRUE(problem.text().contains("at least 1 mW")) << qPrintable(problem.text());
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(SetHeight, ConvertsBetweenPercentAndFeet) {
    CRadioHeight dialog({}, 1, 100, 3, true, nullptr, nullptr);
    Child<QCheckBox>(dialog, "checkHeightPercent").click();
    EXPECT_EQ(Child<QDoubleSpinBox>(dialog, "spinHeight").text(), "9.84ft");
    Child<QDoubleSpinBox>(dialog, "spinHeight").setValue(10);
    dialog.accept();
    EXPECT_EQ(std::tuple(dialog.HeightMetres(), dialog.Fraction()), std::tuple(3.048, -1));
}

TEST(SimulationProperties, StoresMetresAndTableRows) {
    PredictProperties expected;
    CSimProps dialog(expected, true, nullptr, nullptr);
    dialog.layout()->activate();
    EXPECT_EQ(dialog.size(), QSize(272, 406).expandedTo(dialog.minimumSize()));
    EXPECT_EQ(Child<QDoubleSpinBox>(dialog, "spinCeilElevation").value(), 9.843);
    EXPECT_FALSE(Child<QDoubleSpinBox>(dialog, "spinPathLossExponent").isEnabled());
    Child<QDoubleSpinBox>(dialog, "spinPointHeight").setValue(5);
    Child<QComboBox>(dialog, "comboFloorMat").setCurrentText("Wood");
    Child<QComboBox>(dialog, "comboPathLoss").setCurrentText("Freespace");
    EXPECT_TRUE(Child<QDoubleSpinBox>(dialog, "spinPathLossExponent").isEnabled());
    expected.samplePointHeight = 1.524;
    expected.floorMaterial = MaterialRow("wood");
    expected.pathLossModel = PathLossModel::Freespace;
    EXPECT_EQ(dialog.Properties(), expected);
}

TEST(SimulationProperties, RefusesACeilingAtOrBelowTheSampleHeight) {
    CSimProps dialog(PredictProperties{}, false, nullptr, nullptr);
    const QPushButton* ok = Child<QDialogButtonBox>(dialog, "buttonBox").button(QDialogButtonBox::Ok);
    const QLabel& problem = Child<QLabel>(dialog, "labelProblem");
    EXPECT_TRUE(ok->isEnabled() && problem.isHidden());
    // Readings are taken 1 m above the floor by default.
    for (const auto& [ceilingM, sampleM, accepted] :
         {std::tuple(0.0, 1.0, false), std::tuple(1.0, 1.0, false), std::tuple(1.001, 1.0, true),
          std::tuple(3.0, 3.5, false), std::tuple(3.0, 0.0, true)}) {
        Child<QDoubleSpinBox>(dialog, "spinCeilElevation").setValue(ceilingM);
        Child<QDoubleSpinBox>(dialog, "spinPointHeight").setValue(sampleM);
        EXPECT_EQ(ok->isEnabled(), accepted) << ceilingM << " " << sampleM;
        EXPECT_EQ(problem.isHidden(), accepted) << ceilingM << " " << sampleM;
    }
    Child<QDoubleSpinBox>(dialog, "spinCeilElevation").setValue(0);
    Child<QDoubleSpinBox>(dialog, "spinPointHeight").setValue(1);
    EXPECT_EQ(problem.text(), "The ceiling (0.000m) must be higher than the sample point height (1.000m).");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

TEST(ReportPage, ProposesACaption) {
    EXPECT_EQ(CAddPredictRptPage(10, {"AP1", "AP2", "%1"}, nullptr, nullptr).Caption(),
              "High Detail simulation of AP1,AP2 and %1");
    EXPECT_EQ(CAddPredictRptPage(2, {}, nullptr, nullptr).Caption(), "Medium Detail simulation of ");
    EXPECT_EQ(CAddPredictRptPage(0, {"A"}, nullptr, nullptr).Caption(), "Low Detail simulation of A");
}

} // namespace
