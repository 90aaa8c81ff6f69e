#include "app/predict/run/Prediction.h"

#include "app/predict/commands/SettingsCommands.h"
#include "app/predict/model/PlanFixture_test.h"
#include "app/predict/run/FakeServer_test.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <thread>

using namespace std::chrono_literals;

namespace {

constexpr int kPatienceMs = 120000;

/// Zombies included.
int ChildProcessCount() {
    int count = 0;
    for (const QString& id : QDir("/proc").entryList({"[0-9]*"}, QDir::Dirs)) {
        QFile status("/proc/" + id + "/status");
        count += status.open(QIODevice::ReadOnly) &&
                 status.readAll().contains("\nPPid:\t" + QByteArray::number(getpid()) + "\n");
    }
    return count;
}

class PredictionTest : public testing::Test, protected OpenPlan {
protected:
    PredictionTest() {
        QObject::connect(&prediction, &Prediction::Failed, [this](const QString& message) { messages << message; });
    }

    void RunToTheEnd() {
        prediction.Run();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !prediction.IsRunning(); }, kPatienceMs));
    }

    double PowerAt(double x, double z) const {
        const SampleGrid& grid = prediction.Grid();
        return prediction.PowersDbm().at(std::lround((z + grid.depthM) / grid.spacingM) * grid.columns +
                                         std::lround(x / grid.spacingM));
    }

    Prediction prediction{editor};
    QStringList messages;
};

class WithFakeServers : public PredictionTest {
protected:
    WithFakeServers() {
        prediction.SetServerOptions({QCoreApplication::applicationDirPath() + "/fake_sim_server", 2, {}});
    }

    int AddFaultyRadio(FakeServerFault fault) {
        return author.Radio({.name = "Faulty", .position = {}, .power = int(fault)});
    }
};

TEST_F(WithFakeServers, RadiosQueueForServersAndMergeByMaximum) {
    const QList<int> radios{author.RadioAt({0, -10}), author.RadioAt({20, 0}), author.RadioAt({10, -4}),
                            author.RadioAt({0, 0}), author.RadioAt({20, -10})};
    const int unsimulated = author.RadioAt({4, -4}, -1, false);
    QSignalSpy painted(&prediction, &Prediction::HeatmapChanged);
    prediction.Run();
    ASSERT_TRUE(QTest::qWaitFor([&] { return prediction.IsCurrent(); }, kPatienceMs));
    EXPECT_EQ(painted.count(), 1);
    EXPECT_EQ(std::tuple(PowerAt(0, -10), PowerAt(10, -4), PowerAt(20, -2)), std::tuple(-30, -30, -32));

    editor.SetCheckedRadios({radios[0], radios[1]});
    EXPECT_TRUE(prediction.IsCurrent());
    EXPECT_EQ(PowerAt(0, 0), -40);
    editor.SetCheckedRadios({radios[0], unsimulated});
    EXPECT_TRUE(prediction.IsUpdateNeeded());
    editor.SetCheckedRadios({});
    EXPECT_FALSE(prediction.Heatmap() || prediction.IsUpdateNeeded());
    editor.SetCheckedRadios({radios[3]});
    EXPECT_EQ(PowerAt(0, 0), -30);
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcessCount() == 0; }, kPatienceMs));
    EXPECT_EQ(messages, QStringList());
}

TEST_F(WithFakeServers, OnlyEditsThatAPredictionCanSeeOutdateIt) {
    const int wall = author.Wall({5, 0}, {5, -5});
    const int radio = author.RadioAt({2, -2});
    const int unticked = author.RadioAt({4, -4}, -1, false);
    RunToTheEnd();

    _RadioInfo renamed = *editor.FindRadio(radio);
    renamed.name = "Lobby";
    editor.Push<CEditRadioCmd>(renamed);
    editor.Push<CChangeRadioParentCmd>(radio, author.AP());
    editor.Push<CMoveRadioCmd>(unticked, SceneStep{1, 0, 0});
    editor.Push<CChgPercentFlagCmd>(wall, BarrierResizeKind::Height, false);
    editor.Push<CChgPredictTransCmd>(80, 0);
    editor.Push<CChgPredictLegendCmd>(PredictLegend{-60, 0, -50, -40}, 0);
    editor.UpdateFloorplan(0);
    EXPECT_TRUE(prediction.IsCurrent());
    EXPECT_EQ(prediction.Heatmap()->BandAt({0.1, 0.8}).high, -30) << "the legend's maximum follows the results";

    const std::function<void()> edits[] = {
        [&] {
            editor.Push<CMoveRadioCmd>(radio, SceneStep{1, 0, 0});
        },
        [&] { editor.Push<CChangeMaterialCmd>(wall, false, 0); },
        [&] { editor.UndoStack().undo(); },
        [&] { editor.Push<CChgPredictSettingsCmd>(plan.properties); },
        [&] { editor.RescaleScene(2, true); },
        [&] {
            author.RadioAt({6, -6});
        },
        [&] {
            prediction.StopSimulation(), editor.Push<CMoveRadioCmd>(radio, SceneStep{1, 0, 0});
        },
        [&] { editor.Push<CRemoveRadioCmd>(radio); },
    };
    for (const auto& edit : edits) {
        RunToTheEnd();
        ASSERT_TRUE(prediction.IsCurrent());
        edit();
        EXPECT_TRUE(prediction.IsUpdateNeeded() && !prediction.IsCurrent()) << &edit - edits;
    }
}

TEST_F(WithFakeServers, AnEditOrACancelDuringARunEndsEveryServerAtOnce) {
    const int wall = author.Wall({5, 0}, {5, -5});
    AddFaultyRadio(FakeServerFault::Hang);
    const int running = AddFaultyRadio(FakeServerFault::Hang);
    const int queued = author.RadioAt({2, -2});
    const std::function<void()> interruptions[] = {
        [&] { prediction.StopSimulation(); },
        [&] {
            editor.Push<CResizeBarrierCmd>(wall, BarrierResize{BarrierResizeKind::Move, {1, 0, 0}});
        },
        [&] {
            editor.Push<CMoveRadioCmd>(queued, SceneStep{1, 0, 0});
        },
        [&] { editor.Push<CRemoveRadioCmd>(running), editor.UndoStack().undo(); },
        [&] { document.Clear(); },
    };
    for (const auto& interrupt : interruptions) {
        prediction.Run();
        ASSERT_TRUE(QTest::qWaitFor([] { return ChildProcessCount() >= 2; }, kPatienceMs));
        QTest::qWait(30);
        EXPECT_EQ(ChildProcessCount(), 2) << "the third radio waits for a free server";
        ASSERT_TRUE(prediction.IsRunning());
        interrupt();
        EXPECT_EQ(ChildProcessCount(), 0);
        QTest::qWait(10);
        EXPECT_FALSE(prediction.IsRunning() || prediction.Heatmap());
        EXPECT_EQ(prediction.IsUpdateNeeded(), document.IsOpen());
    }
    EXPECT_EQ(messages, QStringList());
}

TEST_F(WithFakeServers, ARadioTickedDuringARunLeavesItsResultOutOfDate) {
    const int first = author.RadioAt({2, -2});
    const int late = author.RadioAt({4, -4}, -1, false);
    prediction.Run();
    editor.SetCheckedRadios({first, late});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !prediction.IsRunning(); }, kPatienceMs));
    EXPECT_TRUE(prediction.IsUpdateNeeded());
    editor.SetCheckedRadios({first});
    EXPECT_TRUE(prediction.IsCurrent());
}

TEST_F(WithFakeServers, ACancelledRunLeavesTheLastMapAsItWas) {
    const int first = author.RadioAt({0, 0});
    const int unsimulated = author.RadioAt({20, 0}, -1, false);
    RunToTheEnd();
    ASSERT_TRUE(prediction.IsCurrent());

    // No events are taken between the two calls, so the new run has found nothing when it is cancelled.
    prediction.Run();
    prediction.StopSimulation();
    EXPECT_TRUE(prediction.IsCurrent()) << "the map on show still describes the plan";
    EXPECT_EQ(PowerAt(0, 0), -30);

    editor.SetCheckedRadios({first, unsimulated});
    prediction.Run();
    prediction.StopSimulation();
    EXPECT_TRUE(prediction.Heatmap() && prediction.IsUpdateNeeded());
    editor.SetCheckedRadios({first});
    EXPECT_TRUE(prediction.IsCurrent()) << "the first radio's result was kept";
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcessCount() == 0; }, kPatienceMs));
    EXPECT_EQ(messages, QStringList());
}

TEST_F(WithFakeServers, AFailingServerGivesOneMessageAndNoResult) {
    using enum FakeServerFault;
    for (FakeServerFault fault : {Crash, ReportFailure, ReportError, DropAPoint}) {
        document.Replace(BlankFloor(20, 10));
        messages.clear();
        author.RadioAt({2, -2});
        AddFaultyRadio(fault);
        AddFaultyRadio(fault);
        RunToTheEnd();
        QTest::qWait(20);
        EXPECT_EQ(messages, QStringList(SimServer::GenericErrorText())) << int(fault);
        EXPECT_FALSE(prediction.Heatmap());
        EXPECT_EQ(ChildProcessCount(), 0);
    }
}

TEST_F(WithFakeServers, AServerThatHangsUpPolitelyIsNoticedToo) {
    AddFaultyRadio(FakeServerFault::HangUp);
    RunToTheEnd();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("requires more memory"));
    EXPECT_EQ(ChildProcessCount(), 0);
}

TEST_F(WithFakeServers, AnOutcomeOfAStoppedRunNeverReachesTheNextOne) {
    const int radio = author.RadioAt({0, 0});
    prediction.Run();
    // No events are taken meanwhile, so the result is still on its way when the server has come and gone.
    std::this_thread::sleep_for(300ms);
    editor.Push<CMoveRadioCmd>(radio, SceneStep{20, 0, 0});
    RunToTheEnd();
    EXPECT_EQ(PowerAt(20, 0), -30);
    EXPECT_EQ(messages, QStringList());
}

TEST_F(WithFakeServers, AServerThatIgnoresTheShutdownIsKilled) {
    AddFaultyRadio(FakeServerFault::IgnoreShutdown);
    RunToTheEnd();
    EXPECT_TRUE(prediction.IsCurrent());
    EXPECT_TRUE(QTest::qWaitFor([] { return ChildProcessCount() == 0; }, kPatienceMs));
}

TEST_F(PredictionTest, SaysWhyARunCannotStart) {
    RunToTheEnd();
    author.RadioAt({2, -2});
    author.RadioAt({4, -2});
    const QTemporaryDir folder;
    const QString unloadable = folder.filePath("server");
    ASSERT_TRUE(WriteFileAtomically(unloadable, "#!/bin/sh\nexit 127\n"));
    QFile::setPermissions(unloadable, QFile::ReadOwner | QFile::ExeOwner);
    for (const QString& program : QStringList{"/no/such/server", "/dev/null", unloadable, "/bin/false"}) {
        prediction.SetServerOptions({program, 2, {}});
        RunToTheEnd();
    }
    document.New();
    author.RadioAt({2, -2});
    RunToTheEnd();
    EXPECT_EQ(messages.join('\n'),
              "At least one radio needs to be selected to run a simulation.\n"
              "The simulation process failed to execute (File not found). Try re-installing Halvern.\n"
              "The simulation process failed to execute (Access denied). Try re-installing Halvern.\n"
              "The simulation process failed to execute (DLL not found). Try re-installing Halvern.\n"
              "An error occurred running the simulation. Try again or contact support.\n"
              "A floor plan needs to be loaded to run a simulation.");
}

class WithRealServers : public PredictionTest {
protected:
    WithRealServers() { document.plan.properties.simDetail = SimDetail::Low; }

    double Predict(double x, double z) {
        RunToTheEnd();
        EXPECT_EQ(messages, QStringList());
        return PowerAt(x, z);
    }
};

// The expected levels are 13 dBm + 1 dBi less the indoor path loss of ITU-R M.2135.
TEST_F(WithRealServers, PowersFollowThePathLossFormulas) {
    PredictProperties& properties = document.plan.properties;
    _RadioInfo radio = NewRadioAt({2, -8}, 3);
    radio.channel = 6;
    radio.id = author.Radio(radio);
    EXPECT_NEAR(Predict(10, -8), -44.33, 0.1);
    EXPECT_NEAR(PowerAt(12, -8), -48.53, 0.1);
    EXPECT_EQ(prediction.Heatmap()->BandAt({0.2, 0.2}).high, -20);
    EXPECT_LT(prediction.Heatmap()->BandAt({0.2, 0.8}).high, -30);

    properties.pathLossModel = PathLossModel::LOS;
    EXPECT_NEAR(Predict(10, -8), -41.79, 0.1);
    properties.pathLossModel = PathLossModel::Freespace;
    EXPECT_NEAR(Predict(10, -8), -50.05, 0.1);
    properties = {};
    EXPECT_NEAR(Predict(10, -8), -44.90, 0.1);

    properties.simDetail = SimDetail::Low;
    radio.channel = 36;
    editor.Push<CEditRadioCmd>(radio);
    EXPECT_NEAR(Predict(10, -8), -50.88, 0.1);
    editor.UndoStack().undo();

    _Barrier wall = MakeBarrier({7, 0}, {7, -10});
    wall.vertMaterial = MaterialRow("concrete");
    wall.thickness = 0.2;
    author.Add(wall);
    // 0.2 m of concrete at 2.437 GHz takes 0.2 x 47.566 dB, after 8.686 (2 pi f / c) |Im sqrt(eps' - j eps'')| dB/m
    // with eps' = 5.31 and eps'' = 17.98 x 0.0326 f^0.8095 / f.
    EXPECT_NEAR(Predict(10, -8), -53.85, 0.1);
}

TEST_F(WithRealServers, AHeadingOfZeroFacesTheTopOfThePlanAndNinetyItsRight) {
    document.Replace(BlankFloor(20, 20));
    document.plan.properties.simDetail = SimDetail::Low;
    _RadioInfo radio = NewRadioAt({10, -10}, 3);
    radio.pattern = AntennaPattern::HalfBeamWidth;
    radio.gain = 10;
    radio.id = author.Radio(radio);
    const double top = Predict(10, -18);
    EXPECT_NEAR(top - PowerAt(10, -2), 12, 0.5);
    radio.rotateHorizontal = 90;
    editor.Push<CEditRadioCmd>(radio);
    const double right = Predict(18, -10);
    EXPECT_NEAR(right - PowerAt(2, -10), 12, 0.5);
}

TEST_F(WithRealServers, ASpeciallyNamedConfigurationTurnsOnTheLogs) {
    author.Config("server Logging ON");
    author.RadioAt({2, -2});
    Predict(0, 0);
    ASSERT_TRUE(QTest::qWaitFor([] { return ChildProcessCount() == 0; }, kPatienceMs));
    for (const char* name : {"/SimClientLog.txt", "/SimServerLog.txt"})
        EXPECT_GT(QFile(AppDataFolder() + name).size(), 0) << name;
}

TEST(ServerOptions, EachServerOfARunGetsAnEqualShareOfTheCoresAndAtLeastOne) {
    const struct {
        int cores;
        int servers;
        int share;
    } cases[] = {{15, 8, 1}, {15, 4, 3}, {16, 2, 8}, {15, 1, 15}, {4, 8, 1}, {1, 1, 1}, {8, 0, 8}};
    for (const auto& [cores, servers, share] : cases)
        EXPECT_EQ(ServerOptions::ShareOfCores(cores, servers), share) << cores << " cores, " << servers << " servers";
}

TEST(RunEstimate, LearnsFromARunAndNeverReachesItsEnd) {
    CConfig::Clear();
    const auto medium = SetSimulationParameters({});
    const RunEstimate first(medium, 10, 2, 2);
    EXPECT_EQ(first.TotalMs(), 6856);
    EXPECT_EQ(RunEstimate(medium, 10, 3, 2).TotalMs(), 13712);
    // A batch of 2.1 s is 0.1 s above the overhead of 2 s, over log10(12) for the walls.
    first.Learn(2100ms);
    EXPECT_NEAR(CConfig::Value("SimRunMultiplier_0_6_6_2").toDouble(), 0.1 / std::log10(12), 1e-9);
    // A run quicker than the overhead is expected as quick the next time.
    first.Learn(700ms);
    EXPECT_NEAR(RunEstimate(medium, 10, 2, 2).TotalMs(), 700, 1);
    RunEstimate(medium, 10, 1, 1).Learn(20s);
    EXPECT_NEAR(CConfig::Value("SimRunMultiplier_0_6_6_2").toDouble(), 18 / std::log10(12), 1e-9);
    RunEstimate(SetSimulationParameters({.simDetail = SimDetail::Low}), 0, 1, 1).Learn(3s);
    EXPECT_NEAR(CConfig::Value("SimRunMultiplier_1_2_6_2").toDouble(), 1 / std::log10(2), 1e-9);
    RunEstimate(medium, 10, 6, 2).Learn(45s);
    EXPECT_NEAR(RunEstimate(medium, 10, 6, 2).TotalMs(), 45000, 1) << "the same run takes as long again";

    const RunEstimate learned(medium, 10, 1, 1);
    EXPECT_NEAR(learned.TotalMs(), 15000, 1);
    int shownMs = 0;
    for (auto elapsed = 0ms; elapsed < 200s; elapsed += 200ms) {
        const int before = std::exchange(shownMs, learned.ProgressMs(shownMs, elapsed));
        ASSERT_TRUE(shownMs >= before - 1 && shownMs < learned.TotalMs());
        if (elapsed <= 13s) {
            ASSERT_NEAR(shownMs, elapsed.count(), 1);
        } else if (elapsed == 15s) {
            EXPECT_LT(shownMs, 14000);
        }
    }
}

TEST(RunEstimate, FollowsThePaceOfTheRadiosThatCameBack) {
    CConfig::Clear();
    // Four radios on two servers, guessed at two batches of 6.856 s each; the first two are back after 1 s.
    RunEstimate paced(SetSimulationParameters({}), 10, 4, 2);
    const int range = paced.TotalMs();
    ASSERT_EQ(range, 13712);
    EXPECT_EQ(paced.ProgressMs(0, 1000ms), 1000) << "the guess alone";
    paced.RadioDone(1000ms);
    paced.RadioDone(1000ms);
    // Half the radios, and half of the two seconds that the run is now expected to take.
    EXPECT_EQ(paced.ProgressMs(1000, 1000ms), range / 2);
    EXPECT_EQ(paced.ProgressMs(range / 2, 1500ms), range * 3 / 4);
    EXPECT_EQ(paced.ProgressMs(range * 3 / 4, 5s), range - 1) << "never the end before the last radio";
}

} // namespace
