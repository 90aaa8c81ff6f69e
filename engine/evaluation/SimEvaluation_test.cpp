#include "engine/base/ErrorLog_test.h"
#include "engine/base/SharedValue.h"
#include "engine/base/WorkerPool.h"
#include "engine/evaluation/CatchGrid.h"
#include "engine/evaluation/SimControl.h"
#include "engine/evaluation/StrongestCatch.h"
#include "engine/evaluation/TestFloor_test.h"
#include "engine/fdtd/FDTDWrapper.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/propagation/EMSource.h"
#include "engine/scene/ElementPresets.h"
#include "engine/structures/Barrier.h"
#include "engine/surfaces/Volume.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <limits>
#include <numbers>
#include <random>

namespace {

constexpr double noPower = 1000;

double Dbm(TestPoint* point) {
    return TestFloor::PowerDbm(point).value_or(noPower);
}

/// The rays of a point found the slow way: every ray of every beam, with an angle and a sine.
std::vector<Ray*> CatchPlainly(const SimulationResults& results, TestPoint& point) {
    const CoordQUICK centre(point.GetCentre());
    const double radius = point.GetRayCatchSize();
    std::vector<Ray*> caught;
    for (const EMRadiation* radiation : results.emRadiations) {
        for (const int id : radiation->beamIds) {
            BeamQUICK* beam = GETBEAM(id);
            if (!beam || !beam->containsPoint(&centre, radius))
                continue;
            for (Ray* ray : *beam->GetRaysVecp()) {
                const double distance = ray->origin.diff(centre);
                const double angle =
                    ray->direction.Quick().AngleDiff(centre, ray->origin.Quick()) * std::numbers::pi / 180;
                if (ray->IsForward(centre) && radius + ray->length > distance && distance * std::sin(angle) < radius)
                    caught.push_back(ray);
            }
        }
    }
    return caught;
}

/// A calculation that cannot pass its first stage until the test lets it.
class Gate : public ElementGroup {
public:
    bool ResetDetection() override {
        reached.set_value();
        open.get_future().get();
        return true;
    }

    std::promise<void> reached;
    std::promise<void> open;
};

Gate& AddGate(TestFloor& floor) {
    SimulationData* scene = floor.driver.GetWorkingDocument()->GetTopActionable();
    Gate* gate = scene->CreateChild<Gate>();
    scene->childGroups.push_back(gate);
    return *gate;
}

} // namespace

TEST(SimEvaluation, GivesFriisInTheOpenAndTheWallsLossBehindIt) {
    for (const bool in3d : {false, true}) {
        TestFloor floor({.in3d = in3d, .rayGapDegrees = in3d ? 3.0 : 2.0});
        const double height = in3d ? 1.5 : 0;
        floor.AddWall(9, -10, 9, 0);
        floor.AddSource(2, -5, height);
        TestPoint* inFront = floor.AddPoint(7, -5, height);
        TestPoint* behind = floor.AddPoint(12, -5, height);
        for (int run = 0; run < 2; ++run) {
            ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);
            EXPECT_NEAR(Dbm(inFront), -34.16, 0.01) << in3d;
            // 0.2 m of concrete at 47.566 dB/m (worked out in KnownPowers_test.cpp).
            EXPECT_NEAR(Dbm(behind), -40.18 - 9.51, 0.02) << in3d;
        }
    }
}

TEST(SimEvaluation, ARunFollowsObjectsThatHaveMoved) {
    TestFloor floor;
    floor.AddSource(2, -5);
    TestPoint* point = floor.AddPoint(7, -5);
    floor.Run();
    point->GetLayout()->setToCentre({12, -5, 0});
    floor.Run();
    EXPECT_NEAR(Dbm(point), -40.18, 0.01);
}

TEST(SimEvaluation, EveryStageReachesNestedGroups) {
    TestFloor floor;
    floor.AddWall(9, -10, 9, 0);
    floor.AddSource(2, -5);
    TestPoint* behind = floor.AddPoint(12, -5);
    auto* group =
        static_cast<ElementGroup*>(floor.driver.GetWorkingDocument()->GetTopActionable()->CreateFromPreset(NEW_GROUP));
    group->AddChild(&floor.building);
    group->opticElements.push_back(&floor.building);

    floor.Run();
    const int beamsAfterOneRun = BeamQUICK::LiveCount();
    floor.Run();
    EXPECT_NEAR(Dbm(behind), -40.18 - 9.51, 0.02);
    EXPECT_EQ(BeamQUICK::LiveCount(), beamsAfterOneRun);
}

TEST(SimEvaluation, ASourceStartsInTheVolumeThatTheSurfacesAboveAndBelowShare) {
    TestFloor floor;
    Barrier& slab = *floor.building.CreateChild<Barrier>();
    ApplySettings(slab, {{PN_ORIENTATION, PV_ORIENTATION_HORIZONTAL},
                         {PN_MED, "Brick (ITU)"},
                         {PN_HEIGHT, 1.0},
                         {PN_THICKNESS, 1.0},
                         {PN_XMIN, 0.0},
                         {PN_XMAX, 10.0},
                         {PN_YMIN, -10.0},
                         {PN_YMAX, 0.0}});
    slab.QuickSetToChildren(true);
    for (const double height : {0.5, 1.5, 2.5})
        floor.AddSource(2, -5, height);
    SimEvaluation::AssignSourcesToVolumes();
    EXPECT_EQ(floor.building.sources[0]->GetVolume(), Volume::Default());
    EXPECT_EQ(floor.building.sources[1]->GetVolume(), floor.building.volumes.at(0));
    EXPECT_EQ(floor.building.sources[2]->GetVolume(), Volume::Default());
}

TEST(SimEvaluation, ASavedSceneGivesTheSamePowersWhenLoaded) {
    const ScratchFolder folder;
    const DecimalCommaLocale german;
    std::vector<double> expected;
    {
        TestFloor floor({.in3d = true, .rayGapDegrees = 6, .pathLoss = PV_PATHLOSS_ITU_INH_NLOS});
        floor.AddRooms(3, 1);
        floor.AddWall(1, -4, 4, -4.5, "Brick (ITU)", 0.25, PV_LOSS_CONDUCT_PERMITTIVITY);
        floor.AddSource(2.2, -2.1, 2.5);
        for (int x = 1; x < 15; x += 2)
            floor.AddPoint(x + 1.0 / 3, -3, 1);
        floor.Run();
        std::ranges::transform(floor.building.testPoints, std::back_inserter(expected), Dbm);
        SimulationDocument& document = *floor.driver.GetWorkingDocument();
        document.SetFileDir(folder.Path());
        ASSERT_TRUE(document.LoadDataToDocument(false) && document.LoadDocumentToFile());
    }

    TestFloor other;
    SimulationDocument& document = *other.driver.GetWorkingDocument();
    document.SetFileDir(folder.Path());
    ASSERT_TRUE(document.LoadFileToDocument() && document.LoadDocumentToData());
    other.Run();
    std::vector<double> powers;
    std::ranges::transform(other.driver.GetSystem()->testPoints, std::back_inserter(powers), Dbm);
    EXPECT_EQ(powers, expected);
    EXPECT_LT(expected.front(), 0);
}

TEST(SimEvaluation, AThreadedRunKeepsTheSceneToItselfAndAnnouncesItsEnd) {
    TestFloor floor;
    floor.AddSource(2, -5);
    TestPoint* point = floor.AddPoint(12, -5);
    Gate& gate = AddGate(floor);
    std::promise<void> finished;
    floor.driver.SetFinishedCallback([&] { finished.set_value(); });

    EXPECT_EQ(TestFloor::Run(floor.driver, true, false), CalculationOutcome::Running);
    EXPECT_FALSE(floor.driver.UpdateCheckDone());
    EXPECT_EQ(floor.driver.startNewSystem(PV_TYPE_BUILDING), nullptr);
    EXPECT_EQ(floor.driver.GetActionable(ACTSRC_VIEW_3D, 0), nullptr);
    gate.open.set_value();
    finished.get_future().get();
    EXPECT_TRUE(floor.driver.UpdateCheckDone());
    EXPECT_FALSE(floor.driver.StillProcessing());
    EXPECT_EQ(floor.driver.GetOutcome(), CalculationOutcome::Complete);
    EXPECT_NEAR(Dbm(point), -40.18, 0.01);
}

TEST(SimEvaluation, AStoppedOrFailedRunIsNeverComplete) {
    const CapturedErrors errors;
    for (const bool fails : {false, true}) {
        TestFloor floor;
        floor.AddSource(2, -5);
        TestPoint* point = floor.AddPoint(12, -5);
        Gate& gate = AddGate(floor);
        TestFloor::Run(floor.driver, true, false);
        gate.reached.get_future().get();
        if (fails) {
            gate.open.set_exception(std::make_exception_ptr(std::bad_alloc()));
        } else {
            floor.driver.StopProcessing();
            EXPECT_TRUE(floor.driver.UpdateStart(true, false)) << "starts nothing, and does not cancel the stop";
            gate.open.set_value();
        }
        floor.driver.WaitUntilDone();
        EXPECT_EQ(floor.driver.GetOutcome(), fails ? CalculationOutcome::Failed : CalculationOutcome::Stopped);
        EXPECT_EQ(Dbm(point), noPower);
    }
    EXPECT_EQ(BeamQUICK::LiveCount(), 0);

    // A field-solver volume without a time step cannot be brought to a later time.
    SimEvaluation driver;
    FDTDWrapper volume;
    volume.SetSize(0.01, 0.01, 0.01);
    volume.SetDim(4, 4, 4);
    ASSERT_TRUE(volume.Init());
    SimObject::SetTime(1e-9);
    driver.UpdateReq(EVALREQ_FDTD, true);
    EXPECT_TRUE(driver.UpdateStart(false, false));
    SimObject::SetTime(0);
    EXPECT_EQ(driver.GetOutcome(), CalculationOutcome::Failed);
    EXPECT_EQ(volume.elapsedTime, 0.0);
}

TEST(TestPointPass, CatchesTheSameRaysInTheSameOrderAsThePlainMethod) {
    std::mt19937 random(4);
    const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
    for (const bool in3d : {false, true}) {
        TestFloor floor({.in3d = in3d, .rayGapDegrees = in3d ? 15.0 : 3.0});
        for (int wall = 0; wall < 10; ++wall)
            floor.AddWall(between(0, 20), between(-10, 0), between(0, 20), between(-10, 0));
        floor.AddSource(8, -4, in3d ? 2.5 : 0);
        for (int point = 0; point < 60; ++point)
            floor.AddPoint(between(0, 20), between(-10, 0), in3d ? between(0.5, 1.5) : 0, between(0.1, 1.5));

        floor.driver.SetThreadCount(4);
        for (const bool parallel : {false, true}) {
            floor.Run(parallel);
            std::size_t catches = 0;
            for (TestPoint* point : floor.building.testPoints) {
                ASSERT_EQ(point->GetCaughtRays(), CatchPlainly(*floor.driver.GetEvaluatedData(), *point));
                catches += point->GetCaughtRays().size();
            }
            EXPECT_GT(catches, 100U);
        }
    }
}

TEST(TestPointPass, FindsTheStrongestRayOfEachPointAsOfferingItEveryRayItCatches) {
    // Rooms and a wall that the rays cross again and again, so that most beams, coming later and weaker, are passed
    // over without their rays being walked; and a model whose gain does not simply fall, which has no such bound.
    const std::pair<eParamValue, bool> models[] = {
        {PV_PATHLOSS_EXPONENT, true}, {PV_PATHLOSS_ITU_INH_NLOS, true}, {PV_PATHLOSS_WINNER_PLUS, false}};
    for (const auto& [model, passesOver] : models) {
        std::mt19937 random(9);
        const auto between = [&](double low, double high) { return std::uniform_real_distribution(low, high)(random); };
        TestFloor floor({.in3d = true, .rayGapDegrees = 6, .pathLoss = model});
        floor.AddRooms(4, 2);
        floor.AddWall(1, -1, 9, -8, "Brick (ITU)", 0.3, PV_LOSS_CONDUCT_PERMITTIVITY);
        floor.AddSource(7.3, -1.9, 2.5);
        for (int point = 0; point < 80; ++point)
            floor.AddPoint(between(0, 20), between(-10, 0), between(0.5, 1.5), between(0.2, 1.5));
        // Beyond the reach of every ray, so that its bar never rises.
        floor.AddPoint(300, -300, 1);
        ASSERT_EQ(floor.Run(), CalculationOutcome::Complete);

        const std::vector<TestPoint*>& points = floor.building.testPoints;
        std::vector<int> ids;
        for (const EMRadiation* radiation : floor.driver.GetEvaluatedData()->emRadiations)
            ids.insert(ids.end(), radiation->beamIds.begin(), radiation->beamIds.end());
        // Every ray offered to every point that catches it, in their order.
        std::vector<Ray*> plain;
        for (TestPoint* point : points) {
            StrongestRay strongest = point->StartComparing();
            const Coordinates& centre = point->GetCentre();
            const CoordQUICK at(centre[0], centre[1], centre[2]);
            for (const int id : ids) {
                BeamQUICK& beam = *GETBEAM(id);
                if (!beam.containsPoint(&at, point->GetRayCatchSize()))
                    continue;
                for (Ray* ray : *beam.GetRaysVecp()) {
                    double squaredDistance = 0;
                    bool fetched = false;
                    if (TestPoint::Catches(ray->origin.Quick(), ray->direction.Quick(), ray->length,
                                           {centre[0], centre[1], centre[2]}, point->GetRayCatchSize(),
                                           &squaredDistance))
                        strongest.OfferCaught(*ray, squaredDistance, fetched);
                }
            }
            plain.push_back(strongest.Found());
        }
        ASSERT_GT(std::ranges::count(plain, nullptr), 0) << "a point that no ray reaches";
        ASSERT_GT(std::ranges::count_if(plain, [](Ray* ray) { return ray != nullptr; }), 40);

        const CatchGrid grid = CatchGrid::Of(points, &TestPoint::GetRayCatchSize);
        const SharedValue going(false);
        StrongestCatchCounts counts;
        EXPECT_EQ(CatchStrongest(grid, ids, points, nullptr, going, &counts), plain) << model;
        EXPECT_EQ(counts.beams, ids.size());
        // Where the open space's model has no bound, only the beams within the walls, which keep their own, are.
        if (passesOver)
            EXPECT_GT(counts.beamsPassedOver, counts.beams / 2) << model;
        else
            EXPECT_LT(counts.beamsPassedOver, counts.beams / 10) << model;
        for (const int threads : {2, 5}) {
            WorkerPool pool(threads);
            EXPECT_EQ(CatchStrongest(grid, ids, points, &pool, going, &counts), plain) << model << " " << threads;
            EXPECT_EQ(counts.beams, ids.size());
        }
        // Ids of beams that are not there, first, last, alone and in runs longer than the beams looked up ahead, are
        // passed by and change nothing.
        std::vector<int> withMissing = {-1};
        for (std::size_t place = 0; place < ids.size(); ++place) {
            withMissing.push_back(ids[place]);
            for (std::size_t gap = 0; gap < place % 7 && place % 3 == 0; ++gap)
                withMissing.push_back(place % 2 ? -1 - static_cast<int>(gap) : std::numeric_limits<int>::max());
        }
        withMissing.push_back(-1);
        for (const int threads : {1, 3}) {
            WorkerPool pool(threads);
            EXPECT_EQ(CatchStrongest(grid, withMissing, points, &pool, going, &counts), plain)
                << model << " " << threads;
            EXPECT_EQ(counts.beams, ids.size());
        }
    }
}

TEST(CatchGrid, TheLimitsOfACatchAreStrict) {
    const std::tuple<const char*, CatchSphere, int> cases[] = {
        {"on the ray", {5, 0, 0, 1}, 1},
        {"passed at just under the radius", {5, 0.999, 0, 1}, 1},
        {"passed at the radius", {5, 0, 1, 1}, 0},
        {"passed at the radius beside it", {5, -1, 0, 1}, 0},
        {"beside the origin", {0, 0.5, 0, 1}, 0},
        {"less than a radius beyond the end", {10.999, 0, 0, 1}, 1},
        {"a radius beyond the end", {11, 0, 0, 1}, 0},
        {"a negative radius", {5, 0, 0, -1}, 0},
        {"nowhere", {NAN, 0, 0, 1}, 0},
    };
    for (const auto& [description, sphere, expected] : cases) {
        // Alone, and with company so far away that the grid is absurdly stretched.
        for (const auto& spheres : {std::vector{sphere}, std::vector{sphere, CatchSphere{1e300, -1e300, 0, 1}}}) {
            int catches = 0;
            CatchGrid(spheres).ForEachCatch({0, 0, 0}, {1, 0, 0}, 10, [&](const CatchSphere&) { ++catches; });
            EXPECT_EQ(catches, expected) << description;
        }
    }
}

TEST(CatchGrid, DecidesAsTheTestPointDoesToTheLastBitOfTheRadius) {
    // Centres placed a hair inside, on and outside the radius, across the ray and above or below it, where a cheap
    // early rejection could round differently from the whole test.
    std::mt19937 random(7);
    std::uniform_real_distribution coordinate(-20.0, 20.0);
    const auto anywhere = [&] { return Vec3{coordinate(random), coordinate(random), coordinate(random)}; };
    int caught = 0;
    int missed = 0;
    for (int trial = 0; trial < 4000; ++trial) {
        const Vec3 origin = anywhere();
        // Level, nearly level and steep rays, passed beside or at a slant.
        const Vec3 heading = anywhere();
        const double climbs[] = {0, 1e-3, 1};
        const Vec3 direction = Normalized({heading.x, heading.y, heading.z * climbs[trial % 3]});
        const double length = std::abs(coordinate(random)) + 0.5;
        const Vec3 across = Normalized(Cross(direction, trial % 2 ? unitZ : Vec3{direction.y, -direction.x, 0.3}));
        const double radius = 0.2 + std::abs(coordinate(random)) / 10;
        const Vec3 foot = origin + (length / 2) * direction;
        for (const double scale : {1 - 4e-16, 1 - 1e-16, 1.0, 1 + 1e-16, 1 + 4e-16, 0.5, 2.0}) {
            const Vec3 centre = foot + (radius * scale) * across;
            const CatchSphere sphere = {centre.x, centre.y, centre.z, radius};
            const bool expected =
                TestPoint::Catches(CoordQUICK(origin.x, origin.y, origin.z),
                                   DirQUICK(direction.x, direction.y, direction.z), length, centre, radius);
            ASSERT_EQ(sphere.Catches(CoordQUICK(origin.x, origin.y, origin.z),
                                     DirQUICK(direction.x, direction.y, direction.z), length),
                      expected)
                << trial << " " << scale;
            (expected ? caught : missed) += 1;
        }
    }
    EXPECT_GT(caught, 4000);
    EXPECT_GT(missed, 4000);
}

TEST(CatchGrid, CatchesWhatTestingEverySphereCatches) {
    // A lattice of spheres, some of them in rows and columns that a ray runs along, and rays that are level, along an
    // axis, or all but so: steps of zero, of a hair and below the smallest normal number, where stepping through the
    // grid by the inverse of a step could lose a sphere that dividing by it would keep.
    std::vector<CatchSphere> spheres;
    for (int column = 0; column < 12; ++column) {
        for (int row = 0; row < 9; ++row)
            spheres.push_back(
                {0.5 * column, 0.5 * row, (column + row) % 3 * 0.25, 0.2 + 0.02 * (row % 4), spheres.size()});
    }
    const CatchGrid grid(spheres);
    std::mt19937 random(11);
    std::uniform_real_distribution unit(0.0, 1.0);
    const double hairs[] = {0, 1e-310, 1e-300, 1e-17, 1e-9, 0.3};
    int caught = 0;
    for (int trial = 0; trial < 6000; ++trial) {
        // Origins on the lattice's lines now and then, so that rays run along a row or a column of centres.
        const auto coordinate = [&](double most) {
            return trial % 4 == 0 ? 0.5 * std::floor(unit(random) * most * 2) : unit(random) * (most + 2) - 1;
        };
        const CoordQUICK origin(coordinate(5.5), coordinate(4), trial % 5 == 0 ? 0.25 : unit(random) - 0.25);
        const double across = hairs[trial % 6] * (unit(random) < 0.5 ? -1 : 1);
        const double climb = hairs[(trial / 6) % 6] * (unit(random) < 0.5 ? -1 : 1);
        const double along = unit(random) < 0.5 ? -1 : 1;
        Vec3 heading = trial % 2 ? Vec3{along, across, climb} : Vec3{across, along, climb};
        heading = Normalized(heading);
        const DirQUICK direction(heading.x, heading.y, heading.z);
        const double length = 1 + 6 * unit(random);

        std::vector<std::size_t> expected;
        for (const CatchSphere& sphere : spheres) {
            if (sphere.Catches(origin, direction, length))
                expected.push_back(sphere.index);
        }
        std::vector<std::size_t> found;
        grid.ForEachCatch(origin, direction, length, [&](const CatchSphere& sphere) { found.push_back(sphere.index); });
        std::ranges::sort(found);
        ASSERT_EQ(found, expected) << trial;
        caught += static_cast<int>(found.size());
    }
    EXPECT_GT(caught, 6000);
}

TEST(CatchGrid, TurnsAwayOnlyRaysThatPassBesideTheSpheres) {
    // A row of spheres along x, and rays that come from beyond its ends and sides or pass just beside them, where the
    // grid turns rays away before it walks its rows.
    std::vector<CatchSphere> spheres;
    for (int column = 0; column < 5; ++column)
        spheres.push_back({1.0 * column, 0, 0, 0.5, spheres.size()});
    const CatchGrid grid(spheres);
    const auto plainly = [&](const CoordQUICK& origin, const DirQUICK& direction, double length) {
        int catches = 0;
        for (const CatchSphere& sphere : spheres)
            catches += sphere.Catches(origin, direction, length) ? 1 : 0;
        return catches;
    };
    struct Case {
        const char* description;
        Vec3 origin;
        Vec3 direction;
        double length;
        int expected;
    };
    const Case cases[] = {
        {"ends a radius short of the first", {-2, 0, 0}, {1, 0, 0}, 1.5, 0},
        {"ends a hair less than that short", {-2, 0, 0}, {1, 0, 0}, 1.5 + 1e-9, 1},
        {"heads away from the row", {-2, 0, 0}, {-1, 0, 0}, 10, 0},
        {"comes back along the row from beyond its end", {10, 0, 0}, {-1, 0, 0}, 6, 1},
        {"passes the last at just under the radius", {4.4999, -3, 0}, {0, 1, 0}, 6, 1},
        {"passes the last at the radius", {4.5, -3, 0}, {0, 1, 0}, 6, 0},
        {"passes the first at just under the radius", {-0.4999, 3, 0}, {0, -1, 0}, 6, 1},
        {"falls beside the last", {5.1, 0, 5}, {0, 0, -1}, 10, 0},
        {"falls through the last", {4, 0, 5}, {0, 0, -1}, 10, 1},
        {"has no length, inside a sphere and heading out of it past its centre", {2, 0.1, 0}, {0, -1, 0}, 0, 1},
        {"has no length, beyond the row", {6, 0, 0}, {-1, 0, 0}, 0, 0},
        {"crosses the row at a slant from far away", {-40, -30, 0}, {0.8, 0.6, 0}, 60, 1},
        {"runs endlessly along the row", {-10, 0, 0}, {1, 0, 0}, HUGE_VAL, 5},
        {"runs endlessly across the row", {2, -10, 0}, {0, 1, 0}, HUGE_VAL, 1},
        {"runs endlessly beside the row", {2, -10, 0.6}, {0, 1, 0}, HUGE_VAL, 0},
        {"starts nowhere", {NAN, 0, 0}, {1, 0, 0}, 10, 0},
        {"starts infinitely far", {-HUGE_VAL, 0, 0}, {1, 0, 0}, HUGE_VAL, 0},
    };
    for (const Case& test : cases) {
        const CoordQUICK origin(test.origin.x, test.origin.y, test.origin.z);
        const DirQUICK direction(test.direction.x, test.direction.y, test.direction.z);
        int catches = 0;
        grid.ForEachCatch(origin, direction, test.length, [&](const CatchSphere&) { ++catches; });
        EXPECT_EQ(catches, test.expected) << test.description;
        EXPECT_EQ(plainly(origin, direction, test.length), test.expected) << test.description;
    }

    // Rays from all around, most of them far beyond the row's ends.
    std::mt19937 random(13);
    std::uniform_real_distribution coordinate(-30.0, 30.0);
    int caught = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        const CoordQUICK origin(coordinate(random), coordinate(random) / 10, coordinate(random) / 30);
        const Vec3 heading =
            Normalized({coordinate(random), coordinate(random) / (1 + trial % 30), coordinate(random) / 30});
        const DirQUICK direction(heading.x, heading.y, heading.z);
        const double length = std::abs(coordinate(random)) * 2;
        int catches = 0;
        grid.ForEachCatch(origin, direction, length, [&](const CatchSphere&) { ++catches; });
        ASSERT_EQ(catches, plainly(origin, direction, length)) << trial;
        caught += catches;
    }
    EXPECT_GT(caught, 1000);
}

TEST(CatchGrid, OffersTheSpheresOfAPlaceInTheOrderGiven) {
    // Three spheres at each of five places along x, handed over with the places mixed up. A ray along the row meets
    // the places from left to right, and the spheres of each place in the order in which they came: the order in
    // which the test points later take their rays.
    const int placeOfEach[] = {3, 0, 4, 0, 2, 1, 3, 4, 1, 0, 2, 3, 4, 1, 2};
    std::vector<CatchSphere> spheres;
    for (const int place : placeOfEach)
        spheres.push_back({1.0 * place, 0, 0, 0.5, spheres.size()});
    std::vector<std::size_t> expected;
    for (int place = 0; place < 5; ++place) {
        for (const CatchSphere& sphere : spheres) {
            if (sphere.x == place)
                expected.push_back(sphere.index);
        }
    }
    std::vector<std::size_t> found;
    CatchGrid(spheres).ForEachCatch({-2, 0, 0}, {1, 0, 0}, 10,
                                    [&](const CatchSphere& sphere) { found.push_back(sphere.index); });
    EXPECT_EQ(found, expected);
}

TEST(CommTask, TravelsAsAFixedHeaderAndItsContent) {
    CommTask task;
    EXPECT_FALSE(task.SetServer(std::string(128, 'a'), 1));
    ASSERT_TRUE(task.SetServer(std::string(127, 'a'), 12000));
    task.SetContentMessage(std::string_view("abc"));
    const std::vector<char> message = task.ToFullMessage();
    ASSERT_EQ(message.size(), 455U);
    const std::pair<int, int> words[] = {{0, -1},   {20, 0},      {24, getpid()}, {28, -1},
                                         {292, -1}, {424, 12000}, {444, 3},       {448, -1}};
    for (const auto& [offset, expected] : words)
        EXPECT_EQ(std::memcmp(&message[offset], &expected, 4), 0) << offset;

    CommTask received;
    EXPECT_FALSE(received.FromFullMessage(std::span(message).first(454)));
    ASSERT_TRUE(received.FromFullMessage(message));
    EXPECT_EQ(received.GetContentMessage().data(), &message[452]);
    EXPECT_EQ(received.ToFullMessage(), message);
}

TEST(ProcessInfo, RefusesWhatDoesNotFitAndMergesSets) {
    ServerInfo server;
    EXPECT_FALSE(server.SetIP("1234567890123456"));
    EXPECT_FALSE(server.SetStatus(408));
    DispatcherInfo first, second;
    first.servers = {&server, &server};
    second.servers = {&server};
    EXPECT_FALSE(first.Duplicate(&second)) << "it has no address";
    second.SetIP("127.0.0.1");
    EXPECT_TRUE(first.Duplicate(&second));
    EXPECT_EQ(first.servers.size(), 3U);
    EXPECT_EQ(ProcessInfo::GetProcessInVector(&second, {&server, &first, &second}), &first);
}

TEST(SimControl, RenamesTheCurrentFileAndMarksItToBeWritten) {
    SimControl control;
    control.renameFile("a", "/x");
    EXPECT_FALSE(control.files()[0].updateToFile);
    control.addFile("b", "/x");
    control.renameFile("c", "/y");
    EXPECT_TRUE(control.files()[0].updateToFile);
    EXPECT_FALSE(control.removeFile("a", "/x"));
    EXPECT_TRUE(control.removeFile("c", "/y"));
    EXPECT_EQ(control.files()[0].fileName, "b");
}
