#include "engine/evaluation/TestFloor_test.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/EMSource.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <random>
#include <string>

namespace {

/// Every bit of a run that the threads could disturb: each traced segment, in the order of the beams, and the power
/// at each point.
struct Outcome {
    bool operator==(const Outcome&) const = default;

    std::vector<std::uint64_t> segments;
    std::vector<std::uint64_t> powers;
    std::size_t caught = 0;
    /// Of each beam, in the same order: its id, the source that it carries and the corners of its tri-rays, which the
    /// threads give the beams that they fill.
    std::vector<std::string> beams;
};

Outcome OutcomeOf(TestFloor& floor);

/// With `bareOpenSpace` the open space starts the run without a medium, which the first interface that sends on a beam
/// from it gives it. With `twoSourcesWithTriRays` a second source joins the first, and both spread their rays in
/// tri-rays.
Outcome RunOn(int threads, bool powersOnly, bool bareOpenSpace = false, bool twoSourcesWithTriRays = false) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> share;
    TestFloor floor({.widthM = 30, .depthM = 20, .in3d = true, .rayGapDegrees = 6});
    floor.AddWall(2, -3, 27, -18, "Brick (ITU)", 0.3, PV_LOSS_CONDUCT_PERMITTIVITY);
    // A wall that spreads what it reflects is sent on alone, between the others, which the threads share.
    ApplySettings(floor.building, {{PN_BARREFMDL, PV_REFLECT_LAMBERTIAN}, {PN_DIFFANG, 20.0}});
    floor.AddWall(24, -2, 28, -2);
    ApplySettings(floor.building, {{PN_BARREFMDL, PV_REFLECT_SPECULAR}});
    floor.AddRooms(6, 4);
    floor.AddSource(13.3, -8.1, 2.5);
    if (twoSourcesWithTriRays) {
        floor.AddSource(4.2, -15.6, 1.5);
        for (EMSource* source : floor.building.sources)
            source->useTriRays = true;
    }
    for (int i = 0; i < 300; ++i)
        floor.AddPoint(30 * share(random), -20 * share(random), 1, 0.5 + share(random));
    const auto spreading = std::ranges::count_if(
        floor.building.interfaces, [](Interface* interface) { return interface->Settings().ReflectsDiffusely(); });
    EXPECT_EQ(spreading, 1);
    floor.driver.SetPowersOnly(powersOnly);
    floor.driver.SetThreadCount(threads);
    Volume* openSpace = Volume::Default();
    Medium* const medium = openSpace->GetMedium();
    if (bareOpenSpace)
        openSpace->SetMedium(nullptr);
    EXPECT_EQ(floor.Run(), CalculationOutcome::Complete);
    EXPECT_EQ(openSpace->GetMedium(), medium);
    openSpace->SetMedium(medium);
    return OutcomeOf(floor);
}

Outcome OutcomeOf(TestFloor& floor) {
    Outcome outcome;
    const auto note = [&](double value) { outcome.segments.push_back(std::bit_cast<std::uint64_t>(value)); };
    // The ids go on from those of the runs before.
    std::optional<int> firstId;
    for (const EMRadiation* radiation : floor.driver.GetEvaluatedData()->emRadiations) {
        for (const int id : radiation->beamIds) {
            const BeamQUICK& beam = *GETBEAM(id);
            firstId = firstId.value_or(id);
            std::string& described =
                outcome.beams.emplace_back(std::to_string(id - *firstId) + " " + beam.sourceName.Text() + ":");
            for (const TriRay& triRay : beam.GetTriRaysp()->Items()) {
                for (const int corner : triRay.rayIds)
                    described += " " + std::to_string(corner);
            }
            for (const Ray* ray : *beam.GetRaysVecp()) {
                for (const double value :
                     {ray->origin.x, ray->origin.y, ray->origin.z, ray->direction.x, ray->direction.y, ray->direction.z,
                      ray->length, ray->hitNormal.x, ray->hitNormal.y, ray->hitNormal.z, ray->powerLossDB})
                    note(value);
            }
        }
    }
    for (TestPoint* point : floor.building.testPoints) {
        outcome.powers.push_back(std::bit_cast<std::uint64_t>(TestFloor::PowerDbm(point).value_or(1000)));
        outcome.caught += point->GetCaughtRays().size();
    }
    return outcome;
}

TEST(ThreadCount, GivesEveryBitOfTheRunOnOneThread) {
    for (const bool powersOnly : {false, true}) {
        const Outcome alone = RunOn(1, powersOnly);
        ASSERT_GT(alone.segments.size(), 11U * 10000) << "too small a run to share out";
        ASSERT_GT(alone.caught, 250U);
        ASSERT_TRUE(std::ranges::none_of(alone.beams, [](const std::string& beam) {
            return beam.find(" :") != std::string::npos;
        })) << "a beam without its source's name";
        for (const int threads : {2, 3, 8})
            EXPECT_TRUE(RunOn(threads, powersOnly) == alone) << threads << " threads, powers only " << powersOnly;
    }
}

// A floor of 1,332 walls, the first depths of whose tree are laid out on one thread while another makes the source's
// rays, and whose parts are built by whichever threads come for them, once those depths are laid out.
TEST(ThreadCount, GivesEveryBitWhenTheTreeIsBuiltBesideTheRays) {
    const auto runOn = [](int threads, std::size_t* triangles = nullptr) {
        TestFloor floor({.widthM = 160, .depthM = 100, .in3d = true, .rayGapDegrees = 6});
        floor.AddRooms(32, 20);
        floor.AddSource(81.7, -52.1, 2.5);
        for (int i = 0; i < 100; ++i)
            floor.AddPoint(1.6 * i + 0.3, -(i % 10) * 10.0 - 2.7, 1);
        floor.driver.SetThreadCount(threads);
        EXPECT_EQ(floor.Run(), CalculationOutcome::Complete);
        if (triangles)
            *triangles = Volume::Default()->MeshElementCount();
        return OutcomeOf(floor);
    };
    std::size_t triangles = 0;
    const Outcome alone = runOn(1, &triangles);
    // Fewer would be built by the first search, on one thread.
    ASSERT_GT(triangles, 1000U);
    ASSERT_GT(alone.caught, 50U);
    for (const int threads : {2, 3, 8})
        EXPECT_TRUE(runOn(threads) == alone) << threads << " threads";
}

// The interfaces that meet the open space while it has no medium are sent on alone, between those that the threads
// share, which then read the optics of a volume that has just changed. The medium is the one it would have had all
// along.
TEST(ThreadCount, GivesEveryBitWhenAnInterfaceGivesTheOpenSpaceItsMediumDuringTheRun) {
    const Outcome withMedium = RunOn(1, false);
    for (const int threads : {1, 3, 8})
        EXPECT_TRUE(RunOn(threads, false, true) == withMedium) << threads << " threads";
}

// The beams that the threads fill take their source and their tri-rays from the beams they continue.
TEST(ThreadCount, GivesEveryBitOfTheSourcesAndTriRaysOfEachBeam) {
    const Outcome alone = RunOn(1, false, false, true);
    const auto from = [&alone](const std::string& source) {
        return std::ranges::count_if(alone.beams,
                                     [&](const std::string& beam) { return beam.find(source) != std::string::npos; });
    };
    ASSERT_GT(from(" tx1:"), 1000);
    ASSERT_GT(from(" tx2:"), 1000);
    ASSERT_GT(std::ranges::count_if(alone.beams, [](const std::string& beam) { return !beam.ends_with(':'); }), 20)
        << "too few beams with tri-rays";
    for (const int threads : {3, 8})
        EXPECT_TRUE(RunOn(threads, false, false, true) == alone) << threads << " threads";
}

} // namespace
