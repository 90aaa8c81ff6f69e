#include "engine/base/ErrorLog_test.h"
#include "engine/evaluation/TestFloor_test.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/RayMemory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

namespace {

std::vector<std::optional<double>> Powers(const TestFloor& floor) {
    std::vector<std::optional<double>> powers;
    for (TestPoint* point : floor.building.testPoints)
        powers.push_back(TestFloor::PowerDbm(point));
    return powers;
}

long RayCount(const TestFloor& floor) {
    long count = 0;
    for (EMRadiation* radiation : floor.driver.GetEvaluatedData()->emRadiations)
        count += radiation->GetRayCount();
    return count;
}

TEST(PowersOnly, GivesTheSameBitsFromFarFewerRays) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> share;
    for (const bool in3d : {false, true}) {
        TestFloor floor({.in3d = in3d, .rayGapDegrees = in3d ? 20.0 : 3.0});
        floor.AddRooms(4, 2);
        floor.AddWall(1, -1, 9, -8, "Brick (ITU)", 0.3, PV_LOSS_CONDUCT_PERMITTIVITY);
        floor.AddSource(7.3, -1.9, in3d ? 2.5 : 0);
        floor.AddSource(18, -8, in3d ? 2.5 : 0);
        for (int i = 0; i < 100; ++i)
            floor.AddPoint(22 * share(random), -11 * share(random), in3d ? 1 : 0, 2 * share(random));
        ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
        const auto inFull = Powers(floor);
        const long raysInFull = RayCount(floor);

        floor.driver.SetPowersOnly(true);
        ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
        EXPECT_EQ(Powers(floor), inFull);
        EXPECT_LT(RayCount(floor), raysInFull * 2 / 3);
    }
}

TEST(PowersOnly, ARayPastItsLimitStillReachesAPointJustBehindTheWall) {
    TestFloor floor;
    for (int x = 6; x <= 12; ++x)
        floor.AddWall(x, -10, x, 0, "Plasterboard (ITU)", 0.1);
    floor.AddSource(2, -5);
    TestPoint* justBehind = floor.AddPoint(12.009, -5);
    TestPoint* beyond = floor.AddPoint(12.011, -5);
    floor.driver.SetPowersOnly(true);
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    // Friis gives -40.19 dBm at 10.009 m, and each of the seven walls takes 0.1 m x 20.787 dB/m (worked out in
    // KnownPowers_test.cpp).
    EXPECT_NEAR(TestFloor::PowerDbm(justBehind).value_or(0), -54.74, 0.03);
    EXPECT_FALSE(TestFloor::PowerDbm(beyond));
}

TEST(RayMemory, RunningOutAtAnyMomentFailsTheRunAndSpoilsNothing) {
    TestFloor floor({.rayGapDegrees = 45});
    floor.AddRooms(2, 1);
    floor.AddWall(1, -1, 4, -4, "Brick (ITU)", 0.3, PV_LOSS_CONDUCT_PERMITTIVITY);
    floor.AddSource(7, -2);
    floor.AddPoint(3, -1);
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    const auto powers = Powers(floor);
    const int beams = BeamQUICK::LiveCount();

    const CapturedErrors errors;
    // On several threads the rays run out inside the threads' shares too.
    for (const int threads : {1, 4}) {
        floor.driver.SetThreadCount(threads);
        for (std::size_t bytes = 0; bytes < 50'000; bytes += 300) {
            const std::size_t usualLimit = SetRayMemoryLimit(bytes);
            EXPECT_EQ(floor.Run(), CalculationOutcome::Failed) << bytes << " bytes, " << threads << " threads";
            SetRayMemoryLimit(usualLimit);
        }
        ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
        EXPECT_EQ(Powers(floor), powers) << threads << " threads";
        EXPECT_EQ(BeamQUICK::LiveCount(), beams) << threads << " threads";
    }
}

TEST(RayMemory, AStopAtAnyMomentOnThreadsLeavesNothingBehind) {
    TestFloor floor({.widthM = 30, .depthM = 20, .in3d = true, .rayGapDegrees = 6});
    floor.AddRooms(6, 4);
    floor.AddSource(13.3, -8.1, 2.5);
    for (int i = 0; i < 30; ++i)
        floor.AddPoint(1 + i, -1 - (i % 18), 1, 1);
    floor.driver.SetThreadCount(4);
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    const auto powers = Powers(floor);
    const int beams = BeamQUICK::LiveCount();

    // Whatever stage the threads are in when the request comes, the rays that they made go with the run.
    bool stoppedAny = false;
    for (const int delayMs : {0, 1, 2, 3, 5, 8, 12, 20, 30, 50}) {
        TestFloor::Run(floor.driver, true, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        floor.driver.StopProcessing();
        floor.driver.WaitUntilDone();
        stoppedAny = stoppedAny || floor.driver.GetOutcome() == CalculationOutcome::Stopped;
        EXPECT_NE(floor.driver.GetOutcome(), CalculationOutcome::Failed) << delayMs << " ms";
    }
    EXPECT_TRUE(stoppedAny);
    ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
    EXPECT_EQ(Powers(floor), powers);
    EXPECT_EQ(BeamQUICK::LiveCount(), beams);
}

} // namespace
