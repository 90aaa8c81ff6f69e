#include "app/predict/commands/PlanClipboard.h"
#include "app/predict/commands/SettingsCommands.h"
#include "app/predict/commands/WallDrawing.h"
#include "app/predict/model/PlanFixture_test.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <random>

namespace {

using enum BarrierResizeKind;

/// Everything but the id counters, which never run backwards.
bool SamePlan(const PredictivePlan& a, const PredictivePlan& b) {
    const auto names = [](const PredictivePlan& plan) {
        QStringList list;
        for (const _RadioInfo& radio : plan.radios.Items())
            list << radio.name;
        return list;
    };
    return a.properties == b.properties && a.barriers.Items() == b.barriers.Items() && a.subBarriers == b.subBarriers &&
           a.configs == b.configs && a.aps == b.aps && a.radios.Items() == b.radios.Items() && names(a) == names(b) &&
           a.checkedRadios == b.checkedRadios;
}

class Commands : public testing::Test, protected OpenPlan {
protected:
    void SetCeiling(double height) {
        PredictProperties properties = plan.properties;
        properties.ceilingHeight = height;
        editor.Push<CChgPredictSettingsCmd>(properties);
    }

    void EditAtRandom(std::mt19937& random);

    QUndoStack& stack = editor.UndoStack();
    PlanClipboard clipboard{editor};
};

void Commands::EditAtRandom(std::mt19937& random) {
    const auto below = [&](int limit) { return int(random() % limit); };
    const auto real = [&](double low, double high) { return low + (high - low) * below(1000) / 1000; };
    const auto anyOf = [&](const QList<int>& ids) { return ids.isEmpty() ? -1 : ids[below(ids.size())]; };
    const FloorVector point(real(0, 20), real(-10, 0));
    const SceneStep step{real(-3, 3), real(-1, 1), real(-3, 3)};
    const int barrier = anyOf(plan.barriers.Items().keys());
    const int radio = anyOf(plan.radios.Items().keys());
    const int ap = anyOf(plan.aps.keys() << -1);
    const int config = anyOf(plan.configs.keys() << -1);
    const bool isSub = plan.subBarriers.contains(barrier);
    const auto anyItem = [&] {
        const RadioItemId items[] = {{.configId = config}, {.apId = ap}, {.radioId = radio}, {}};
        return items[below(4)];
    };
    const auto resize = [&] {
        const std::vector kinds = isSub ? std::vector{Height, LenStart, LenEnd, Elevation, Slide}
                                        : std::vector{Move, StartPos, EndPos, Height, LenEnd, Elevation, Thickness};
        editor.Push<CResizeBarrierCmd>(barrier, BarrierResize{kinds[below(int(kinds.size()))], step, 1});
    };
    const auto addOpening = [&] {
        if (barrier >= 0 && !isSub && IsWall(author.Barrier(barrier).type))
            author.Opening(barrier, point, below(2) ? BarrierType::Window : BarrierType::Door);
    };
    const std::function<void()> edits[] = {
        [&] { author.Wall(point, point + FloorVector(step.x, step.z)); },
        addOpening,
        addOpening,
        resize,
        resize,
        resize,
        [&] { editor.Push<CRemoveBarrierCmd>(barrier); },
        [&] { editor.Push<CChangeBarrierTypeCmd>(barrier, isSub ? BarrierType::Window : BarrierType::ExteriorWall); },
        [&] { editor.Push<CChangeMaterialCmd>(barrier, false, below(9)); },
        [&] { editor.Push<CChgPercentFlagCmd>(barrier, below(2) ? Height : Elevation, below(2) == 0); },
        [&] { editor.SelectBarrier(barrier), clipboard.CopyBarrier(), clipboard.PasteBarrier(); },
        [&] { SetCeiling(below(8) == 0 ? 0 : real(1, 5)); },
        [&] { editor.Push<CChgPredictTransCmd>(below(101), below(2)); },
        [&] {
            editor.Push<CChgPredictLegendCmd>(PredictLegend{-100 + below(9), -20, -70 - below(9), -50}, below(2));
        },
        [&] { author.Config(); },
        [&] { author.AP({}, config); },
        [&] { author.RadioAt(point, ap, below(2) == 0); },
        [&] { author.RadioAt(point, ap, std::nullopt); },
        [&] {
            editor.Push<CMoveRadioCmd>(radio, SceneStep{step.x, 0, step.z});
        },
        [&] {
            editor.Push<CMoveRadioCmd>(radio, SceneStep{0, std::abs(step.y), 0}, below(2) ? -1 : real(0, 1));
        },
        [&] { editor.Push<CChangeRadioParentCmd>(radio, ap); },
        [&] { editor.Push<CChangeAPParentCmd>(ap, config); },
        [&] { editor.Push<CRenameAPCfgCmd>(true, ap, QString::number(below(99))); },
        [&] {
            _RadioInfo edited = editor.FindRadio(radio).value_or(_RadioInfo());
            edited.channel = 1 + below(13);
            edited.power = 1 + below(100);
            edited.gain = below(40) / 2.0;
            edited.pattern = AntennaPattern(below(3));
            edited.beamWidth = 1 + below(360);
            edited.rotateHorizontal = below(360);
            edited.rotateVertical = below(181) - 90;
            editor.Push<CEditRadioCmd>(edited);
        },
        [&] { clipboard.CopyRadios(anyItem()), clipboard.PasteRadios(anyItem()); },
        [&] { editor.Push<CRemoveRadioCmd>(radio); },
        [&] { below(2) ? editor.Push<CRemoveAPCmd>(ap) : editor.Push<CRemoveConfigCmd>(config); },
        [&] { stack.undo(); },
    };
    edits[below(int(std::size(edits)))]();
}

TEST_F(Commands, EveryStateOfALongRandomSeriesOfEditsComesBackOnUndoAndRedo) {
    for (unsigned seed : {1, 2, 3}) {
        document.Replace(BlankFloor(20, 10));
        std::mt19937 random(seed);
        std::vector<PredictivePlan> states{plan};
        for (int edit = 0; edit < 1000; ++edit) {
            EditAtRandom(random);
            states.resize(stack.index() + 1);
            states.back() = plan;
        }
        ASSERT_GT(states.size(), 500u);
        for (int index = int(states.size()) - 1; index >= 0; --index) {
            stack.setIndex(index);
            ASSERT_TRUE(SamePlan(plan, states[index])) << "undoing " << stack.redoText().toStdString();
        }
        for (int index = 1; index < std::ssize(states); ++index) {
            stack.redo();
            ASSERT_TRUE(SamePlan(plan, states[index])) << "redoing " << stack.undoText().toStdString();
        }
    }
}

TEST_F(Commands, WhateverRandomEditsMakeSurvivesSavingAndReopening) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("plan.hqs"));
    std::mt19937 random(7);
    for (int round = 0; round < 12; ++round) {
        for (int edit = 0; edit < 60; ++edit)
            EditAtRandom(random);
        ASSERT_TRUE(document.Save(path));
        CZubDoc reopened;
        const Status loaded = reopened.Load(path);
        ASSERT_TRUE(loaded) << loaded.Message().toStdString();

        const PredictivePlan& read = reopened.plan;
        EXPECT_TRUE(read.properties == plan.properties && read.subBarriers == plan.subBarriers);
        EXPECT_TRUE(read.configs == plan.configs && read.aps == plan.aps && read.checkedRadios == plan.checkedRadios);
        ASSERT_EQ(read.barriers.Items().keys(), plan.barriers.Items().keys());
        for (const _Barrier& barrier : plan.barriers.Items()) {
            const _Barrier& other = *read.barriers.Find(barrier.id);
            EXPECT_TRUE(other.start == barrier.start && other.end == barrier.end && other.type == barrier.type &&
                        other.vertMaterial == barrier.vertMaterial && other.horzMaterial == barrier.horzMaterial &&
                        other.thickness == barrier.thickness);
            // Under a ceiling of nought a percentage says nothing, so the file holds metres instead.
            if (plan.properties.ceilingHeight > 0) {
                EXPECT_TRUE(other.heightInPercent == barrier.heightInPercent &&
                            other.elevationInPercent == barrier.elevationInPercent);
            }
            EXPECT_NEAR(other.height, barrier.height, 0.001);
            EXPECT_NEAR(other.elevation, barrier.elevation, 0.001);
        }
        ASSERT_EQ(read.radios.Items().keys(), plan.radios.Items().keys());
        for (const _RadioInfo& radio : plan.radios.Items()) {
            const _RadioInfo other = read.radios.Items()[radio.id];
            EXPECT_TRUE(other.name == radio.name && other.parentId == radio.parentId &&
                        other.channel == radio.channel && other.position.x == radio.position.x &&
                        other.position.z == radio.position.z && other.power == radio.power &&
                        other.gain == radio.gain && other.pattern == radio.pattern &&
                        other.beamWidth == radio.beamWidth && other.beamHeight == radio.beamHeight &&
                        other.rotateHorizontal == radio.rotateHorizontal &&
                        other.rotateVertical == radio.rotateVertical && other.size == radio.size);
            EXPECT_NEAR(AntennaHeight(other, editor.CeilingHeight()), AntennaHeight(radio, editor.CeilingHeight()),
                        0.001);
        }
    }
}

TEST_F(Commands, DrawingCommitsAWallWithEachClickAndTakesBackTheLast) {
    WallDrawing drawing(editor, [] { return MakeBarrier({}, {}); });
    drawing.Arm();
    for (const FloorVector corner : {FloorVector(1, -1), {5, -1}, {5, -1}, {5, -4}}) {
        drawing.UpdatePendingBarrier(corner + FloorVector(0.02, 0));
        drawing.StartBarrierAt(corner);
    }
    drawing.UpdatePendingBarrier({9, -9});
    EXPECT_EQ(plan.barriers.Count(), 3);
    drawing.EndBarrierDrawing();

    EXPECT_EQ(stack.count(), 2);
    EXPECT_EQ(plan.barriers.Items().keys(), QList({0, 1}));
    EXPECT_EQ(author.Barrier(0).end, author.Barrier(1).start);
    EXPECT_EQ(author.Wall({0, 0}, {1, 1}), 2);

    drawing.StartBarrierAt({1, -1});
    drawing.UpdatePendingBarrier({2, -2});
    document.New();
    EXPECT_FALSE(drawing.IsOn() || document.IsModified() || stack.canUndo());
}

TEST_F(Commands, DragsMergeButTypedValuesDoNot) {
    const int wall = author.Wall({0, 0}, {4, 0});
    const int radio = author.RadioAt({1, -1});
    for (int step = 0; step < 5; ++step)
        editor.Push<CMoveRadioCmd>(radio, SceneStep{1, 0, 0});
    for (int step = 0; step < 5; ++step)
        editor.Push<CResizeBarrierCmd>(wall, BarrierResize{Height, {0, 0.1, 0}});
    EXPECT_EQ(stack.count(), 4);
    for (double height : {2.5, 2.5, 2.0})
        editor.Push<CResizeBarrierCmd>(wall, BarrierResize::SetTo(Height, height));
    EXPECT_EQ(stack.count(), 6);
    EXPECT_EQ(editor.FindRadio(radio)->position.x, 6);
}

TEST_F(Commands, HeightsInPercentFollowTheCeiling) {
    const int wall = author.Wall({0, 0}, {4, 0});
    const int desk = author.Add(MakeBarrier({0, 1}, {2, 1}, BarrierType::Desk));
    SetCeiling(4);
    EXPECT_EQ(author.Barrier(wall).height, 4);
    EXPECT_EQ(author.Barrier(desk).height, 0.75);
    SetCeiling(0);
    stack.undo();
    EXPECT_EQ(author.Barrier(wall).height, 4);
}

TEST_F(Commands, APercentFlagChangesOnlyTheDimensionItNamesAndNoPrediction) {
    const int wall = author.Wall({0, 0}, {4, 0});
    const _Barrier drawn = author.Barrier(wall);
    QSignalSpy outdated(&editor, &PlanEditor::PredictionOutdated);
    const std::tuple<BarrierResizeKind, bool, bool> cases[] = {
        {Height, !drawn.heightInPercent, drawn.elevationInPercent},
        {Elevation, drawn.heightInPercent, !drawn.elevationInPercent},
        {Thickness, drawn.heightInPercent, drawn.elevationInPercent},
        {Move, drawn.heightInPercent, drawn.elevationInPercent}};
    for (const auto& [kind, height, elevation] : cases) {
        const bool flag = kind == Height ? !drawn.heightInPercent : !drawn.elevationInPercent;
        editor.Push<CChgPercentFlagCmd>(wall, kind, flag);
        const _Barrier changed = author.Barrier(wall);
        EXPECT_EQ(std::pair(changed.heightInPercent, changed.elevationInPercent), std::pair(height, elevation))
            << int(kind);
        EXPECT_EQ(editor.SelectedBarrierId(), wall);
        stack.undo();
        EXPECT_EQ(author.Barrier(wall), drawn);
    }
    EXPECT_EQ(outdated.count(), 0);
}

TEST_F(Commands, AWindowIsGlassAndACustomTypeIsOneStep) {
    const int wall = author.Wall({0, 0}, {4, 0});
    const int door = author.Opening(wall, {2, 0}, BarrierType::Door);
    editor.Push<CChangeBarrierTypeCmd>(door, BarrierType::Window);
    EXPECT_EQ(author.Barrier(door).vertMaterial, MaterialRow("glass"));

    _Barrier settings = MakeBarrier({0, 0}, {4, 0}, BarrierType::ExteriorWall);
    settings.id = wall;
    ApplyBarrierSettings(editor, wall, settings);
    ApplyBarrierSettings(editor, wall, settings);
    EXPECT_EQ(author.Barrier(wall), settings);
    EXPECT_EQ(stack.count(), 4);
}

TEST_F(Commands, RadiosJoinTheirAccessPointAndKeepAChosenName) {
    const int ap = author.AP();
    EXPECT_EQ(plan.aps[ap].name, "AP0");
    const int first = author.RadioAt({3, -3}, ap);
    const int loose = author.RadioAt({9, -9}, -1, false);
    editor.Push<CChangeRadioParentCmd>(loose, ap);
    EXPECT_EQ(editor.FindRadio(loose)->position, editor.FindRadio(first)->position);
    EXPECT_TRUE(IsAPChecked(plan, ap));
    editor.Push<CMoveRadioCmd>(first, SceneStep{1, 0, 0});
    EXPECT_EQ(editor.FindRadio(loose)->position.x, 4);
    EXPECT_EQ(FindRadiosAtSpot(plan, {.apId = ap}).size(), 1u);

    const auto edit = [&](const QString& name, int channel) {
        _RadioInfo radio = *editor.FindRadio(first);
        radio.name = name;
        radio.channel = channel;
        editor.Push<CEditRadioCmd>(radio);
        return editor.FindRadio(first)->name;
    };
    EXPECT_EQ(edit("Radio Ch 1 20mW", 11), "Radio Ch 11 20mW");
    EXPECT_EQ(edit("Lobby", 6), "Lobby");
    EXPECT_EQ(edit("", 6), "Radio Ch 6 20mW");
}

TEST_F(Commands, AnOpeningIsPastedIntoAWallAtAFreePosition) {
    const int wall = author.Wall({0, 0}, {10, 0});
    const int window = author.Opening(wall, {3, 0});
    const int door = author.Opening(wall, {3.1, 0}, BarrierType::Door);
    const int desk = author.Add(MakeBarrier({0, 1}, {2, 1}, BarrierType::Desk));
    editor.SelectBarrier(window);
    clipboard.CopyBarrier();
    for (const auto& [target, possible] :
         {std::pair(-1, false), {desk, false}, {door, false}, {wall, true}, {window, true}}) {
        editor.SelectBarrier(target);
        EXPECT_EQ(clipboard.CanPasteBarrier(), possible) << target;
    }
    clipboard.PasteBarrier();
    EXPECT_EQ(plan.subBarriers.last(), (SubBarrierInfo{wall, 0.32f, 0.75f}));
    EXPECT_EQ(editor.SelectedBarrierId(), window);

    editor.SelectBarrier(wall);
    clipboard.CutBarrier();
    clipboard.PasteBarrier();
    EXPECT_EQ(plan.SubBarriersOf(plan.subBarriers.first().parentId).size(), 3u);
    stack.undo();
    EXPECT_EQ(plan.barriers.Count(), 1);

    QGuiApplication::clipboard()->setText("<barrier><id>1</id><type>99</type></barrier>");
    EXPECT_FALSE(clipboard.CanPasteBarrier());
}

TEST_F(Commands, RadiosArePastedWhereTheyFit) {
    const RadioItemId config{.configId = author.Config()};
    const RadioItemId ap{.apId = author.AP({}, config.configId)};
    const RadioItemId radio{.radioId = author.RadioAt({3, -3}, ap.apId)};
    const RadioItemId loose{.radioId = author.RadioAt({8, -8}, -1, false)};
    const auto targets = [&](RadioItemId copied) {
        clipboard.CopyRadios(copied);
        return std::array{clipboard.CanPasteRadios({}), clipboard.CanPasteRadios(config), clipboard.CanPasteRadios(ap),
                          clipboard.CanPasteRadios(radio)};
    };
    EXPECT_EQ(targets(config), (std::array{true, false, false, false}));
    EXPECT_EQ(targets(ap), (std::array{true, true, false, false}));
    EXPECT_EQ(targets(loose), (std::array{true, false, true, true}));

    clipboard.PasteRadios(radio);
    const _RadioInfo pasted = plan.radios.Items().last();
    EXPECT_EQ(std::tuple(pasted.parentId, pasted.position.x), std::tuple(ap.apId, 3));
    EXPECT_EQ(plan.checkedRadios, QSet({radio.radioId, pasted.id}));
}

TEST_F(Commands, EverythingStaysOnThePlanWhenItsScaleChanges) {
    const int wall = author.Wall({1, -2}, {4, -2});
    const int radio = author.RadioAt({3, -9});
    document.props.width *= 2;
    document.props.height *= 2;
    editor.RescaleScene(0, true);
    editor.RescaleScene(2, true);
    EXPECT_EQ(author.Barrier(wall).end, (ScenePoint{8, 0, -4}));
    EXPECT_EQ(editor.FindRadio(radio)->position, (ScenePoint{6, 3, -18}));
    EXPECT_EQ(editor.Floor().depthM, 20);
    EXPECT_FALSE(stack.canUndo());

    // The radio is 2 m from the top edge, and stays so while the bottom edge moves twice.
    document.props.height *= 2;
    editor.RescaleScene(2, false);
    document.props.height -= 250;
    editor.UpdateFloorplan(250);
    EXPECT_EQ(editor.FindRadio(radio)->position.z, 2 - editor.Floor().depthM);
}

} // namespace
