#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/geometry/Direction.h"
#include "engine/propagation/SpentRays.h"
#include "engine/surfaces/GradedIndex.h"
#include "engine/surfaces/Near_test.h"
#include "engine/surfaces/Scene_test.h"

#include <array>
#include <atomic>
#include <cmath>
#include <vector>

namespace {

class VolumeTest : public testing::Test, protected SurfaceScene {};

TEST_F(VolumeTest, IsKnownByItsIdUntilItEndsAndThenLeavesItsInterfaces) {
    Interface& wall = AddWall({1, -1, 0}, {1, 1, 0});
    auto volume = std::make_unique<Volume>();
    const int id = volume->volId;
    wall.AddVolume(id);
    EXPECT_EQ(wall.volume2, volume.get());
    EXPECT_TRUE(Volume(*volume).Interfaces().empty());
    volume.reset();
    EXPECT_EQ(wall.volume2, nullptr);
    EXPECT_EQ(Volume::GetVolumeFromId(id), nullptr);
    EXPECT_GT(Volume().volId, id);
}

TEST_F(VolumeTest, ListsEachInterfaceOnceInTheOrderOfArrivalUntilItLeaves) {
    // Each wall lies in the air already, and so has one side free.
    Interface& a = AddWall({0, 0, 0}, {1, 0, 0});
    Interface& b = AddWall({0, 1, 0}, {1, 1, 0});
    Interface& c = AddWall({0, 2, 0}, {1, 2, 0});
    Volume& room = AddVolume();
    room.AddInterface(&a);
    room.AddInterface(&b);
    room.AddInterface(&a);
    c.AddVolume(&room);
    room.AddInterface(&c);
    EXPECT_EQ(room.Interfaces(), (std::vector<Interface*>{&a, &b, &c}));
    EXPECT_EQ(b.volume2, &room);

    // Both sides of `a` are taken, so a third volume is refused until one is free.
    Volume& hall = AddVolume();
    hall.AddInterface(&a);
    EXPECT_TRUE(hall.Interfaces().empty());
    room.RemoveInterface(&a, true);
    EXPECT_EQ(a.volume2, nullptr);
    hall.AddInterface(&a);
    EXPECT_EQ(hall.Interfaces(), std::vector<Interface*>{&a});

    room.RemoveInterface(&a, true);
    b.RemoveVolume(&room, true);
    EXPECT_EQ(room.Interfaces(), std::vector<Interface*>{&c});
    room.AddInterface(&b);
    EXPECT_EQ(room.Interfaces(), (std::vector<Interface*>{&c, &b}));
    std::erase(interfaces, &c);
    root.RemoveChild(&c, true);
    EXPECT_EQ(room.Interfaces(), std::vector<Interface*>{&b});
    room.RemoveInterface(nullptr, true);
    EXPECT_TRUE(room.Interfaces().empty());
    EXPECT_EQ(b.volume2, nullptr);
    room.AddInterface(&b);
    EXPECT_EQ(room.Interfaces(), std::vector<Interface*>{&b});
}

TEST_F(VolumeTest, ForgetsAFrameThatIsDeleted) {
    Volume volume;
    volume.UpdateCentre();
    volume.axis2 = volume.CreateChild<Direction>(0.0, 1.0, 0.0);
    volume.RemoveChild(volume.axis2, true);
    EXPECT_EQ(volume.axis2, nullptr);
    EXPECT_NE(volume.centre, nullptr);
    volume.RemoveChild(volume.centre, true);
    EXPECT_EQ(volume.centre, nullptr);
}

TEST_F(VolumeTest, HandsOverOneRecordForAllItsBeamsUnlessItIsGraded) {
    AddWall({1, -1, 0}, {1, 1, 0});
    Emit({0, 0, 1}, {unitX});
    Emit({0, 0, 1}, {unitX});
    std::vector<EMRadiation*> collected;
    Set(*air, PN_VOLTYP, PV_VOLUME_STEPPED);
    EXPECT_FALSE(air->TransmitRadiation(&collected));
    EXPECT_EQ(air->CountReceivedRadiation(), 2);

    Set(*air, PN_VOLTYP, PV_VOLUME_HOMOGENEOUS);
    EXPECT_TRUE(air->TransmitRadiation(&collected));
    interfaces[0]->TransmitRadiation();
    air->TransmitRadiation(&collected);
    ASSERT_EQ(collected.size(), 1u);
    Clear();
    const std::unique_ptr<EMRadiation> record(collected[0]);
    EXPECT_EQ(record->GetRayCount(), 6);
}

/// On the pool's threads, rays are searched in shares while the beams that collect them are opened in the order of
/// the beams; a beam's rays join the beam that collects them only once all of them are searched. The rays that are
/// searched ask whether anyone wants what comes after them, and the asking stops the step halfway.
TEST_F(VolumeTest, OnThePoolABeamIsHandedOverInOrderAndOnlyWhenAllItsRaysAreSearched) {
    Interface& wall = AddWall({5, -100, 0}, {5, 100, 0});
    constexpr int beamCount = 300;
    constexpr int raysPerBeam = 20;
    constexpr int rayCount = beamCount * raysPerBeam;
    for (const int threads : {2, 8}) {
        for (const bool stopHalfway : {false, true}) {
            std::vector<BeamQUICK*> beams;
            for (int beam = 0; beam < beamCount; ++beam) {
                std::vector<Vec3> directions;
                for (int ray = 0; ray < raysPerBeam; ++ray) {
                    const double radians = (beam * raysPerBeam + ray) * 2.0 / rayCount - 1;
                    directions.push_back({std::cos(radians), std::sin(radians), 0});
                }
                // At their limit, so that each hit asks whether it is wanted.
                beams.push_back(&Emit({0, 0, 1}, directions, 0));
            }
            SharedValue stop(false);
            std::atomic<int> asked = 0;
            const SpentRays spent([&](const VectorQUICK&) {
                if (++asked == rayCount / 2 && stopHalfway)
                    stop.Set(true);
                return true;
            });
            {
                WorkerPool pool(threads);
                const WorkerPool::Scope onPool(&pool);
                const StopRequest::Scope stoppable(stop);
                const bool hit = air->TransmitRadiation(nullptr);
                EXPECT_TRUE(hit || stopHalfway) << threads;
            }

            std::size_t handedOver = 0;
            for (BeamQUICK* beam : beams) {
                int moved = 0;
                for (const auto& [key, ray] : *beam->GetRaysp())
                    moved += ray->beamId != beam->beamId;
                if (moved == 0)
                    continue;
                EXPECT_EQ(moved, raysPerBeam) << threads << " threads, beam " << beam->beamId;
                ASSERT_LT(handedOver, wall.beamIds.size());
                // Each beam's rays reach the wall in a beam of their own, opened in the order of the beams.
                const BeamQUICK* collecting = GETBEAM(wall.beamIds[handedOver++]);
                ASSERT_NE(collecting, nullptr);
                EXPECT_EQ(collecting->GetRaysCount(), raysPerBeam);
                for (const auto& [key, ray] : *collecting->GetRaysp()) {
                    EXPECT_EQ(ray->hitInterfaceId, wall.GetSimObjectID());
                    EXPECT_NEAR(ray->End().Quick().x, 5, 1e-9);
                    EXPECT_EQ(GETBEAM(ray->beamId), collecting);
                }
            }
            EXPECT_EQ(handedOver, wall.beamIds.size()) << threads;
            if (stopHalfway) {
                // At most one ray more for each thread is searched after the request.
                EXPECT_LT(handedOver, beams.size()) << threads;
            } else {
                EXPECT_EQ(handedOver, beams.size()) << threads;
            }
            Clear();
        }
    }
}

/// Beams of every size, with empty ones first, among the others and after the last ray, and some far larger than a
/// thread's share of the rays: on the pool each ray joins the beam that its wall opens for its beam, as on one thread,
/// each beam's box is fitted as there, and what the walls collected before the step takes nothing of it.
TEST_F(VolumeTest, OnThePoolBeamsOfEverySizeAreHandedOverAsOnOneThread) {
    Interface& east = AddWall({5, -100, 0}, {5, 100, 0});
    Interface& west = AddWall({-5, -100, 0}, {-5, 100, 0});
    std::vector<int> sizes = {0, 0, 3};
    for (int beam = 0; beam < 400; ++beam)
        sizes.push_back(beam % 7 == 0 ? 0 : beam * 37 % 23 + (beam % 50 == 1 ? 300 : 0));
    sizes.insert(sizes.end(), {0, 0});

    struct Outcome {
        bool operator==(const Outcome&) const = default;

        std::vector<std::array<double, 6>> boxes; ///< Of each beam.
        /// Of each wall, the ends of the rays of each beam that it collects, in order.
        std::vector<std::vector<std::vector<double>>> collected;
    };
    const auto run = [&](int threads) {
        std::vector<BeamQUICK*> beams;
        int rayCount = 0;
        for (const int size : sizes) {
            std::vector<Vec3> directions;
            // Turning by 0.7 rad: east, west and along the walls, where a ray hits neither, all come in turn.
            for (int ray = 0; ray < size; ++ray, ++rayCount)
                directions.push_back({std::cos(rayCount * 0.7), std::sin(rayCount * 0.7), 0});
            beams.push_back(&Emit({0, 0, 1}, directions));
        }
        // A beam left collecting by an earlier step.
        bool started = false;
        const BeamQUICK& stale = east.CollectingFor(air, 4, started);
        EXPECT_TRUE(started);
        {
            WorkerPool pool(threads);
            const WorkerPool::Scope onPool(&pool);
            EXPECT_TRUE(air->TransmitRadiation(nullptr)) << threads;
        }
        EXPECT_EQ(stale.GetRaysCount(), 0) << threads;

        Outcome outcome;
        for (const BeamQUICK* beam : beams)
            outcome.boxes.push_back({beam->minX, beam->maxX, beam->minY, beam->maxY, beam->minZ, beam->maxZ});
        for (const Interface* wall : {&east, &west}) {
            auto& ofWall = outcome.collected.emplace_back();
            for (const int id : wall->beamIds) {
                const BeamQUICK* collecting = GETBEAM(id);
                auto& ends = ofWall.emplace_back();
                for (const auto& [key, ray] : *collecting->GetRaysp()) {
                    EXPECT_EQ(GETBEAM(ray->beamId), collecting) << threads;
                    ends.push_back(ray->End().Quick().y);
                }
            }
        }
        Clear();
        return outcome;
    };
    const Outcome alone = run(1);
    ASSERT_GT(alone.collected[0].size(), 300u);
    ASSERT_GT(alone.collected[1].size(), 300u);
    for (const int threads : {2, 8})
        EXPECT_TRUE(run(threads) == alone) << threads << " threads";
}

TEST_F(VolumeTest, TellsInsideFromOutsideByItsBoundary) {
    EXPECT_EQ(air->DistanceOutside({}), 0);
    AddClosed(PV_SURFACE_CUBE, 4);
    EXPECT_NEAR(air->DistanceOutside({1, 0, 0}), -1, 1e-9);
    EXPECT_NEAR(air->DistanceOutside({-5, 0, 0}), 3, 1e-9);
    EXPECT_EQ(air->DistanceOutside({5, 0, 0}), 1);

    // Now a shell between the cube and a sphere.
    AddClosed(PV_SURFACE_SPHERICAL, 20);
    EXPECT_FALSE(air->Contains({1, 0, 0}));
    EXPECT_TRUE(air->Contains({-5, 0, 0}));
    EXPECT_FALSE(air->Contains({-11, 0, 0}));
    DirQUICK normal;
    ASSERT_TRUE(air->GetNormal({0, 9.9, 0.1}, normal));
    EXPECT_TRUE(Near(normal, Normalized({0, 9.9, 0.1})));
}

TEST_F(VolumeTest, MeasuresSimpleShapesFromTheirSizes) {
    Set(*air, PN_SIZ, 2.0);
    Set(*air, PN_WID, 0.2);
    Set(*air, PN_HEIGHT, 3.0);
    air->UpdateSize();
    air->UpdateCentre();
    const struct {
        eParamValue shape;
        Vec3 point;
        double distance;
    } cases[] = {
        {PV_OBJECT_CYLINDER, {0, 0, 1.5}, 0.5},         {PV_OBJECT_CYLINDER, {0.2, 0, 0.9}, -0.8},
        {PV_OBJECT_BLOCK, {0.7, 0.9, 0}, -0.1},         {PV_OBJECT_BLOCK, {1.4, 1.2, 0}, 0.2},
        {PV_OBJECT_BLOCK, {0.7, 1.2, 0}, 0.2},          {PV_OBJECT_SEGMENT_BLOCK, {1.05, 0, 1.4}, -0.05},
        {PV_OBJECT_SEGMENT_BLOCK, {0, 0, -1.75}, 0.25},
    };
    for (const auto& each : cases) {
        Set(*air, PN_OBJSHAP, each.shape);
        EXPECT_NEAR(air->DistanceOutside(each.point), each.distance, 1e-12) << &each - cases;
    }
}

TEST(GradedIndex, EachSlopeIsTheDerivativeOfItsIndex) {
    for (const eParamValue profile : {PV_INDEX_FLAT, PV_INDEX_CONE, PV_INDEX_GAUSSIAN, PV_INDEX_POWER_LAW}) {
        const GradedIndex graded = {.profile = profile, .radius = 2};
        const double numeric = (graded.At(1.5001).index - graded.At(1.4999).index) / 0.0002;
        EXPECT_NEAR(graded.At(1.5).slope, numeric, 0.004 * std::abs(numeric)) << profile;
    }
}

TEST_F(VolumeTest, AParabolicIndexFocusesARayAfterAQuarterPitch) {
    // For n = 2 - 0.2 r^2 a ray near the axis swings with the period 2 pi / sqrt(0.2).
    const double quarterPitch = std::numbers::pi / 2 / std::sqrt(0.2);
    Interface& screen = AddPlate(PV_APERTURE_SQUARE, 2, quarterPitch);
    Set(*air, PN_RINDPROF, PV_INDEX_POWER_LAW);
    Set(*air, PN_RINDMIN, 1.9);
    air->radius = 1;
    const BeamQUICK& beam = Emit({0.1, 0, 0}, {unitZ});
    EXPECT_FALSE(air->stepTransmit(beam.GetRaysp(), false));
    Set(*air, PN_VOLSTEPDIST, 0.005);
    ASSERT_TRUE(air->stepTransmit(beam.GetRaysp(), false));
    const Ray& ray = *beam.getRayFromSeq(0);
    EXPECT_TRUE(Near(ray.End(), {0, 0, quarterPitch}, 0.001));
    EXPECT_NEAR(ray.ProgressPoints()->size(), quarterPitch / 0.005, 2);
    EXPECT_EQ(screen.currentBeam->getRayFromSeq(0), &ray);
}

} // namespace
