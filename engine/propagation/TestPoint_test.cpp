#include "engine/propagation/TestPoint.h"

#include "engine/geometry/Layout.h"
#include "engine/propagation/BeamQUICK.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <thread>

namespace {

/// A test point at (10, 0, 0), and rays of 1 W at a wavelength of 0.125 m.
class Catching : public testing::Test {
protected:
    void SetUp() override {
        beam.sourceName = otherBeam.sourceName = "hall";
        point.Initialize();
        point.SetName("desk");
        point.GetLayout()->setToCentre(Coordinates(10.0, 0.0, 0.0));
        point.checkParams();
    }

    Ray* Catch(const CoordQUICK& from, const CoordQUICK& to, BeamQUICK* into = nullptr) {
        Ray* ray = new Ray;
        ray->Set(from, to);
        ray->SetWavelength(0.125);
        ray->sourcePowerDB = 0;
        ray->SetPower(1);
        (into ? *into : beam).AddRay(ray);
        point.AddRay(ray);
        return ray;
    }

    void SetGain(double gainDb) {
        point.SetParameterValue(PN_GAINRX, gainDb);
        point.checkParams();
    }

    BeamQUICK beam;
    BeamQUICK otherBeam;
    TestPoint point;
};

TEST(TestPoint, CatchesWhatTheAnglesSayItShould) {
    std::mt19937 random(1);
    std::uniform_real_distribution coordinate(-3.0, 3.0);
    const auto anywhere = [&] { return CoordQUICK{coordinate(random), coordinate(random), coordinate(random)}; };
    int caught = 0;
    for (int trial = 0; trial < 20000; ++trial) {
        Ray ray;
        ray.Set(anywhere(), anywhere());
        const CoordQUICK centre = anywhere();
        const double distance = centre.diff(ray.origin.Quick());
        const double offLine =
            distance * std::sin(DegreesToRadians(ray.direction.Quick().AngleDiff(centre, ray.origin.Quick())));
        const bool expected = ray.IsForward(centre) && 1.5 + ray.length > distance && offLine < 1.5;
        ASSERT_EQ(TestPoint::Catches(ray.origin.Quick(), ray.direction.Quick(), ray.length, centre, 1.5), expected);
        caught += expected;
    }
    EXPECT_GT(caught, 1000);

    Ray ray;
    ray.Set(CoordQUICK(0, 0, 0), CoordQUICK(4, 0, 0));
    for (const CoordQUICK& onTheBoundary : {CoordQUICK(5, 0, 0), {2, 1, 0}, {0, 0.5, 0}, {0, 0, 0}})
        EXPECT_FALSE(TestPoint::Catches(ray.origin.Quick(), ray.direction.Quick(), ray.length, onTheBoundary, 1));
}

TEST_F(Catching, CountsOnlyRaysWithAPowerThatReachPastTheCentre) {
    Catch({0, 0, 0}, {10, 0, 0});
    Catch({11, 0, 0}, {20, 0, 0});
    Catch({9, 0, 0}, {20, 0, 0})->sourcePowerDB = std::nan("");
    double powerDbw = 7;
    EXPECT_FALSE(point.GetMaxPowerdB(powerDbw));
    EXPECT_EQ(powerDbw, 7);

    Catch({0, 0, 0}, {10.001, 0, 0});
    Catch({0, 0, 0}, {20, 0, 0})->powerLossDB = -1;
    SetGain(3);
    EXPECT_TRUE(point.GetMaxPowerdB(powerDbw));
    EXPECT_NEAR(powerDbw, -57.05, 0.005);
}

TEST_F(Catching, FindsTheSameMaximumAsAskingEveryRay) {
    std::mt19937 random(2);
    std::uniform_real_distribution unit(0.0, 1.0);
    for (int trial = 0; trial < 400; ++trial) {
        point.ClearRays();
        double expected = -1e9;
        for (int count = 0; count < 30; ++count) {
            Ray* ray = Catch({9 * unit(random), unit(random), 0}, {30, 0, 0});
            ray->propagationModel = static_cast<eParamValue>(PV_PATHLOSS_FREE_SPACE + (trial + count / 20) % 9);
            ray->pathLossExponent = trial % 2 ? 3 : -1;
            ray->wavelength = count % 7 ? 0.125 : 0.06;
            ray->startPhaseDist = trial % 3 ? 20 * unit(random) : 136 + unit(random);
            ray->powerLossDB = -0.05 * std::floor(4 * unit(random));
            expected = std::max(expected, ray->getPowerAtDistDB(ray->origin.diff(CoordQUICK(10, 0, 0))));
        }
        double powerDbw = 0;
        ASSERT_TRUE(point.GetMaxPowerdB(powerDbw));
        ASSERT_EQ(powerDbw, expected) << trial;
    }
}

TEST_F(Catching, TheBarIsTheMostPowerBeforeTheGainThatTheStrongestStillKeeps) {
    // Gains whose sums with the powers round, up or down, and some that are far larger than the powers' steps.
    std::mt19937 random(6);
    std::uniform_real_distribution unit(0.0, 1.0);
    for (const double gainDb : {0.0, 3.0, 0.1, -7.3, 1e-13, 123.456, -0.30000000000000004}) {
        SetGain(gainDb);
        StrongestRay strongest = point.StartComparing();
        EXPECT_EQ(strongest.Bar(), -HUGE_VAL);
        for (int trial = 0; trial < 200; ++trial) {
            point.ClearRays();
            Ray* ray = Catch({0, 0, 0}, {20, 0, 0});
            ray->sourcePowerDB = 10 * unit(random) - 5;
            ray->powerLossDB = -unit(random);
            strongest = point.StartComparing();
            strongest.Offer(*ray);
            ASSERT_EQ(strongest.Found(), ray);
            const double bar = strongest.Bar();
            // A ray that brings the bar before the gain is not taken, and the bar lies no lower than rounding needs.
            ASSERT_LE(bar + gainDb, strongest.PowerDbw()) << gainDb << " " << trial;
            ASSERT_LE(strongest.PowerDbw() - gainDb - bar, 1e-13) << gainDb << " " << trial;
        }
    }
}

TEST_F(Catching, OffersOfCaughtRaysFindWhatPlainOffersFind) {
    // Rays from all around that pass the point at all distances and end before or beyond it; those that the point
    // catches are offered both ways, with the distance that the catch found.
    std::mt19937 random(5);
    std::uniform_real_distribution unit(0.0, 1.0);
    const CoordQUICK centre(10, 0, 0);
    int caught = 0;
    for (int trial = 0; trial < 200; ++trial) {
        StrongestRay plain = point.StartComparing();
        StrongestRay caughtOnly = point.StartComparing();
        for (int count = 0; count < 40; ++count) {
            const CoordQUICK from(20 * unit(random), 4 * unit(random) - 2, 2 * unit(random) - 1);
            const CoordQUICK towards(10 + 2 * unit(random) - 1, unit(random) - 0.5, unit(random) - 0.5);
            CoordQUICK heading = towards;
            heading -= from;
            heading.Normalize();
            Ray* ray = Catch(from, from);
            ray->Set(from, heading, from.diff(towards) * (0.8 + 0.4 * unit(random)));
            ray->SetWavelength(count % 5 ? 0.125 : 0.06);
            ray->sourcePowerDB = -unit(random);
            ray->propagationModel = static_cast<eParamValue>(PV_PATHLOSS_FREE_SPACE + (trial + count / 10) % 9);
            ray->pathLossExponent = trial % 2 ? 3 : -1;
            ray->startPhaseDist = trial % 3 ? 10 * unit(random) : 0;
            ray->powerLossDB = -0.05 * std::floor(4 * unit(random));
            double squaredDistance = -1;
            if (!TestPoint::Catches(ray->origin.Quick(), ray->direction.Quick(), ray->length,
                                    {centre.x, centre.y, centre.z}, 0.5, &squaredDistance))
                continue;
            ASSERT_EQ(std::sqrt(squaredDistance), ray->origin.diff(centre));
            plain.Offer(*ray);
            bool fetched = false;
            caughtOnly.OfferCaught(*ray, squaredDistance, fetched);
            ASSERT_EQ(caughtOnly.Found(), plain.Found()) << trial << " " << count;
            ASSERT_EQ(caughtOnly.PowerDbw(), plain.PowerDbw()) << trial << " " << count;
            ++caught;
        }
    }
    EXPECT_GT(caught, 1000);
}

TEST_F(Catching, MarksTheWholePathAlsoThroughTheCopyBehindAnEdge) {
    Ray first;
    Ray passing;
    passing.setPrevRay(&first);
    Ray copy;
    copy.setPrevRay(&passing);
    copy.raySuccess = true; // from an earlier pass
    Ray* ray = Catch({4, 0, 0}, {20, 0, 0});
    ray->setPrevRay(&copy);
    ray->diffractModel = PV_DIFFRACT_BERG;
    point.tracebackRaySuccess();
    EXPECT_TRUE(ray->raySuccess && passing.raySuccess && first.raySuccess);
    EXPECT_EQ(ray->successDist, 6);
}

TEST_F(Catching, WritesItsLinesWithADecimalPoint) {
    const DecimalCommaLocale german;
    std::ostringstream out;
    EXPECT_FALSE(point.writeSumRayPowerLine(out));
    SetGain(2);
    Catch({10, 10, 0}, {10, -1.5, 0})->powerLossDB = -6;
    Catch({10, 10, 0}, {10, -1.5, 0});
    Catch({0, 0, 0}, {20, 0, 0}, &otherBeam);

    point.writeMaxLine(out);
    point.writeSumRayPowerLine(out);
    EXPECT_EQ(out.str(),
              "hall, desk, 10, -1.5, 0, 0, -1, 0, 270, 0, 0, Y, -58.046, 0, 10, 58.046, 10, 10, 0, 0, -1, 0, "
              "270, 0, 0, 1, 0, 10, 3.33333e-08 \n"
              "hall, desk, 10, 0, 0, Y, -55.0357, 0, 10, 55.0357, 2, 10, 10, 0, 0, 1, 0, \n");

    const ScratchFolder folder;
    EXPECT_FALSE(point.Export(folder.File("missing/rays.csv")));
    ASSERT_TRUE(point.Export(folder.File("rays.csv")));
    std::ifstream file(folder.File("rays.csv"));
    int lines = 0;
    for (std::string line; std::getline(file, line); ++lines)
        EXPECT_EQ(std::ranges::count(line, ','), 28);
    EXPECT_EQ(lines, 4);
}

TEST_F(Catching, PlotsWithinRangesThatOnlyWiden) {
    const auto stemTop = [this](int stem) {
        ObjectRenderData record;
        point.ToIRRenderData(&record);
        return std::pair(record.vertexData.at(12 * stem + 9), record.vertexData.at(12 * stem + 10));
    };
    Ray* direct = Catch({0, 0, 0}, {20, 0, 0});
    EXPECT_EQ(stemTop(0), std::pair(-0.75F, -0.75F));
    Catch({40, 0, 0}, {0, 0, 0});
    EXPECT_EQ(stemTop(1), std::pair(0.75F, -0.75F));
    point.ClearRays();
    point.AddRay(direct);
    EXPECT_EQ(stemTop(0), std::pair(-0.75F, 0.75F));

    ObjectRenderData outline;
    point.ToIRRenderOutline(&outline);
    ASSERT_EQ(outline.labelTexts.size(), 16u);
    EXPECT_EQ(outline.labelTexts[10], "-60.05");
    EXPECT_EQ(outline.labelTexts[11], " 33.33");
}

TEST_F(Catching, PlotsArrivalsFromAllAround) {
    Catch({0, 0, 0}, {20, 0, 0});
    Catch({20, 0, -10}, {0, 0, 10});
    Catch({10, 9, 0}, {10, -9, 0});
    ObjectRenderData dots;
    point.ToDOARenderData(&dots);
    ASSERT_EQ(dots.pointCount, 3);
    // 180 degrees of 0 to 270 across, and 45 of 0 to 45 up.
    EXPECT_FLOAT_EQ(dots.vertexData.at(9), 0.25F);
    EXPECT_FLOAT_EQ(dots.vertexData.at(10), 0.75F);

    ObjectRenderData outline;
    point.ToDOARenderOutline(&outline);
    EXPECT_EQ(outline.labelTexts.at(10), " 45");
    EXPECT_EQ(outline.labelTexts.at(15), "216");
}

TEST_F(Catching, HasAMarkerOnlyInABuildingCityOrRegion) {
    ObjectRenderData record;
    EXPECT_FALSE(point.ToRenderData(&record));
    Component city;
    city.SetParameterValue(PN_SYSTYP, PV_TYPE_URBAN_CITY);
    point.SetParent(&city);
    ASSERT_TRUE(point.ToRenderData(&record));
    point.SetParent(nullptr);
    EXPECT_EQ(record.vertexData, (std::vector<float>{6.5, 3.5, 0, 13.5, 3.5, 0, 13.5, -3.5, 0, 6.5, -3.5, 0}));
    EXPECT_EQ(std::ranges::count(record.textureData, 1.0F), 56);
}

std::array<double, 3> Values(Coordinates& point) {
    return {*point.Get(0), *point.Get(1), *point.Get(2)};
}

/// Places the point off the origin with no hold, and gives the centre that placing it gives.
std::array<double, 3> PlaceOutsideAnyHold(TestPoint& point) {
    point.Initialize();
    point.GetLayout()->setToCentre(Coordinates(0.1, -2.3, 0.7));
    point.QuickSetToChildren(true);
    return Values(point.GetCentre());
}

// A scene is placed and its test points then read their centres in one hold: the centre that placing a point left
// serves then, and only then. It must be the one that placing the centre anew gives, to the bit.
TEST(TestPoint, ReadsTheCentreThatPlacingItLeftOnlyWithinTheSameHold) {
    TestPoint point;
    const std::array<double, 3> placedAnew = PlaceOutsideAnyHold(point);
    EXPECT_NEAR(placedAnew[0] + placedAnew[1] + placedAnew[2], 0.1 - 2.3 + 0.7, 1e-12);
    {
        const SimObject::PlacementsHeld held;
        point.ApplyTransformation(true);
        point.QuickSetToChildren(true);
        EXPECT_EQ(Values(point.GetCentre()), placedAnew);

        // A centre moved since it was placed is placed anew.
        Coordinates& centre = point.GetCentre();
        centre.Transformed(false);
        centre.SetValues(1, 1, 1);
        point.QuickSetToChildren(true);
        EXPECT_EQ(Values(point.GetCentre()), placedAnew);
    }

    // Moved after that hold and not placed since, the point is where its layout puts it now.
    point.GetLayout()->setToCentre(Coordinates(4.0, 5.0, 6.0));
    point.QuickSetToChildren(true);
    {
        const SimObject::PlacementsHeld held;
        EXPECT_EQ(Values(point.GetCentre()), (std::array{4.0, 5.0, 6.0}));
    }
    point.GetLayout()->setToCentre(Coordinates(-1.0, 0.0, 2.0));
    point.QuickSetToChildren(true);
    EXPECT_EQ(Values(point.GetCentre()), (std::array{-1.0, 0.0, 2.0})) << "outside any hold";
}

// Threads of the pool read the points' centres within the hold of the thread that placed them. A point may be read
// there only while reading it writes nothing but the point: where the placing of that hold left its centre, or once
// its parameters are read.
TEST(TestPoint, ReadsOnlyItselfOnAThreadThatJoinedTheHoldItWasPlacedIn) {
    TestPoint point;
    const std::array<double, 3> placedAnew = PlaceOutsideAnyHold(point);
    point.QuickSetToChildren(true);
    EXPECT_FALSE(point.ReadsOnlyItself()) << "placed in no hold";

    {
        const SimObject::PlacementsHeld held;
        point.ApplyTransformation(true);
        point.QuickSetToChildren(true);
        EXPECT_TRUE(point.ReadsOnlyItself());
        const unsigned long hold = SimObject::PlacementsHeld::Current();
        bool alone = true;
        bool joined = false;
        std::array<double, 3> readThere = {};
        std::thread([&] {
            alone = point.ReadsOnlyItself();
            const SimObject::PlacementsHeld::Joined join(hold);
            joined = point.ReadsOnlyItself();
            readThere = Values(point.GetCentre());
        }).join();
        EXPECT_FALSE(alone) << "outside the hold";
        EXPECT_TRUE(joined);
        EXPECT_EQ(readThere, placedAnew);
        EXPECT_TRUE(point.ReadsOnlyItself()) << "read already";
    }

    // Once the hold is over, reading it places it anew, which reads its layout and the ones above.
    point.QuickSetToChildren(true);
    EXPECT_FALSE(point.ReadsOnlyItself());
}

TEST(TestPoint, TheListKeepsItsOrderAsPointsGo) {
    std::vector<std::unique_ptr<TestPoint>> points(7);
    std::ranges::generate(points, std::make_unique<TestPoint>);
    for (const int gone : {0, 5, 2, 3, 6})
        points[gone].reset();
    const TestPoint last;
    EXPECT_TRUE(std::ranges::equal(TestPoint::testPointList(),
                                   std::array<const TestPoint*, 3>{points[1].get(), points[4].get(), &last}));
}

} // namespace
