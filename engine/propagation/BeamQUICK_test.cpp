#include "engine/propagation/BeamQUICK.h"

#include "engine/evaluation/TestFloor_test.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/surfaces/Interface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <thread>
#include <tuple>

namespace {

Ray* NewRay(int key, const CoordQUICK& from = {0, 0, 0}, const CoordQUICK& to = {1, 0, 0}) {
    Ray* ray = new Ray;
    ray->Set(from, to);
    ray->SetWavelength(0.125);
    ray->beamRayId = key;
    return ray;
}

std::vector<int> Keys(const RayTable& table) {
    std::vector<int> keys;
    for (const auto& [key, ray] : table)
        keys.push_back(key);
    return keys;
}

/// An upright wall from z = -1 to 1.
std::unique_ptr<Interface> Wall(const Vec3& from, const Vec3& to) {
    auto wall = std::make_unique<Interface>();
    wall->Initialize();
    wall->SetParameterValue(PN_TYP, PV_TYPE_POINT_POINT_HEIGHT);
    wall->SetParameterValue(PN_BASE, -1.0);
    wall->SetParameterValue(PN_HEIGHT, 2.0);
    wall->pointList = {from, to};
    wall->QuickSetToChildren(true);
    return wall;
}

TEST(BeamQUICK, IsFoundByItsIdOnlyWhileItLives) {
    const int first = (new BeamQUICK)->beamId;
    const BeamQUICK second;
    EXPECT_EQ(second.beamId, first + 1);
    EXPECT_TRUE(DELETEBEAM(first));
    EXPECT_FALSE(DELETEBEAM(first));
    EXPECT_EQ(GETBEAM(second.beamId), &second);
    for (const int id : {first, -1, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(GETBEAM(id), nullptr);
}

TEST(BeamQUICK, SortsItsRaysByKeyAndGivesAClashingOneANewKey) {
    BeamQUICK beam;
    for (const int key : {-1, -1, 5, 2, 2})
        beam.AddRay(NewRay(key));
    EXPECT_EQ(Keys(*beam.GetRaysp()), (std::vector{-1, 0, 2, 5, 6}));
    EXPECT_EQ(beam.GetRaysVecp()->back()->beamRayId, 6);
    EXPECT_EQ(beam.getRayFromSeq(3), beam.getRayFromId(5));
    EXPECT_EQ(beam.getRayFromSeq(5), nullptr);
}

TEST(BeamQUICK, TakesRaysTogetherAsItTakesThemOneByOne) {
    struct Case {
        std::vector<int> held; ///< The keys of the rays that the beam has already.
        std::vector<int> added;
    };
    const Case cases[] = {
        {{}, {0, 1, 2, 3}}, {{}, {-3, 7, 8}}, {{0, 1}, {2, 5}}, {{0, 4}, {4, 5}}, {{0, 4}, {3, 9}}, {{}, {2, 1, 0}},
        {{}, {1, 1, 1}},    {{}, {}},         {{6}, {}},        {{}, {5}},        {{2}, {-1, 8}},
    };
    // The keys in key order, the keys in the order of arrival, and whether each ray knows its beam.
    const auto outcome = [](BeamQUICK& beam) {
        std::vector<int> arrival;
        bool allKnowTheBeam = true;
        for (const Ray* ray : *beam.GetRaysVecp()) {
            arrival.push_back(ray->beamRayId);
            allKnowTheBeam = allKnowTheBeam && ray->beamId == beam.beamId;
        }
        return std::tuple(Keys(*beam.GetRaysp()), arrival, allKnowTheBeam);
    };
    for (const Case& c : cases) {
        BeamQUICK oneByOne;
        BeamQUICK together;
        std::vector<Ray*> added;
        for (const int key : c.held) {
            oneByOne.AddRay(NewRay(key));
            together.AddRay(NewRay(key));
        }
        for (const int key : c.added) {
            oneByOne.AddRay(NewRay(key));
            added.push_back(NewRay(key));
        }
        together.AddRays(added);
        EXPECT_EQ(outcome(together), outcome(oneByOne))
            << testing::PrintToString(c.held) << " + " << testing::PrintToString(c.added);
    }
}

/// A ray with these bits, not normalised, so that a case can hold zeros of either sign and values that are not
/// numbers.
Ray* RawRay(const CoordQUICK& origin, const CoordQUICK& direction, double length) {
    Ray* ray = new Ray;
    ray->origin.SetValues(origin.x, origin.y, origin.z);
    ray->direction.x = direction.x;
    ray->direction.y = direction.y;
    ray->direction.z = direction.z;
    ray->SetLength(length);
    return ray;
}

/// The box as the plain way takes it: from the first ray's origin, each bound the first of the smallest (or largest)
/// of itself, a ray's origin and its end.
std::array<double, 6> PlainBox(const BeamQUICK& beam) {
    const Ray& front = *beam.GetRaysVecp()->front();
    std::array<double, 6> box = {front.origin.x, front.origin.x, front.origin.y,
                                 front.origin.y, front.origin.z, front.origin.z};
    for (const Ray* ray : *beam.GetRaysVecp()) {
        const CoordXYZ end = ray->End();
        const double origin[3] = {ray->origin.x, ray->origin.y, ray->origin.z};
        const double ends[3] = {end.x, end.y, end.z};
        for (int axis = 0; axis < 3; ++axis) {
            box[2 * axis] = std::min({box[2 * axis], origin[axis], ends[axis]});
            box[2 * axis + 1] = std::max({box[2 * axis + 1], origin[axis], ends[axis]});
        }
    }
    return box;
}

std::array<std::uint64_t, 6> BitsOf(const BeamQUICK& beam) {
    return {std::bit_cast<std::uint64_t>(beam.minX), std::bit_cast<std::uint64_t>(beam.maxX),
            std::bit_cast<std::uint64_t>(beam.minY), std::bit_cast<std::uint64_t>(beam.maxY),
            std::bit_cast<std::uint64_t>(beam.minZ), std::bit_cast<std::uint64_t>(beam.maxZ)};
}

TEST(BeamQUICK, FitsItsBoxAroundTheOriginsAndEndsOfItsRays) {
    // Along the axes, so that every end is exact: x from -2 to 4, y from -1 to 5, z from 0 to 7.
    BeamQUICK beam;
    beam.AddRay(RawRay({1, 2, 3}, {1, 0, 0}, 3));
    beam.AddRay(RawRay({1, 2, 3}, {0, -1, 0}, 3));
    beam.AddRay(RawRay({-2, 5, 0}, {0, 0, 1}, 7));
    EXPECT_TRUE(beam.CheckRayLimits());
    EXPECT_EQ((std::array{beam.minX, beam.maxX, beam.minY, beam.maxY, beam.minZ, beam.maxZ}),
              (std::array<double, 6>{-2, 4, -1, 5, 0, 7}));

    // A beam without rays keeps the box it had.
    BeamQUICK empty;
    empty.minX = 9;
    EXPECT_TRUE(empty.CheckRayLimits());
    EXPECT_EQ(empty.minX, 9);
}

TEST(BeamQUICK, FitsItsBoxToTheBitAsThePlainWayDoes) {
    // Which of two equal zeros, and whether a value that is not a number, ends up in the box depends on the order of
    // the comparisons; the box is compared by its bits.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double values[] = {0.0, -0.0, 1.5, -2.25, nan, HUGE_VAL, -HUGE_VAL};
    std::uint64_t state = 12345;
    const auto next = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::size_t>(state >> 33);
    };
    const auto pick = [&] { return values[next() % std::size(values)]; };
    for (int trial = 0; trial < 400; ++trial) {
        BeamQUICK beam;
        const std::size_t count = 1 + next() % 4;
        for (std::size_t ray = 0; ray < count; ++ray) {
            // Lengths of 0 and 1 leave the ends as the origins or the origins plus the directions, zeros included.
            beam.AddRay(RawRay({pick(), pick(), pick()}, {pick(), pick(), pick()}, static_cast<double>(next() % 2)));
        }
        beam.CheckRayLimits();
        const std::array<double, 6> plain = PlainBox(beam);
        std::array<std::uint64_t, 6> plainBits;
        std::ranges::transform(plain, plainBits.begin(),
                               [](double value) { return std::bit_cast<std::uint64_t>(value); });
        EXPECT_EQ(BitsOf(beam), plainBits) << "trial " << trial;
    }
}

TEST(BeamQUICK, ForgetsABorrowedRayWhenItsOwnerDeletesIt) {
    BeamQUICK collecting;
    collecting.setRayOwn(false);
    {
        BeamQUICK owner;
        owner.AddRay(NewRay(3));
        collecting.AddRay(owner.getRayFromId(3));
        delete new Ray(*owner.getRayFromId(3));
        EXPECT_EQ(collecting.GetRaysCount(), 1);
    }
    EXPECT_EQ(collecting.GetRaysCount(), 0);
    EXPECT_TRUE(collecting.GetRaysVecp()->empty());
}

/// Two ways of tracing three rays against a near wall that only two of them meet, and a far one.
class BeamTracing : public testing::Test {
protected:
    void SetUp() override {
        for (int key = 0; key < 3; ++key)
            beam->AddRay(NewRay(key, {0, 0, 0}, {1, 0.2 * key, 0}));
        beam->AddRay(NewRay(3, {0, 0, 0}, {-1, 0, 0}));
        beam->AddTriRays(TriRayList({{.rayIds = {0, 1, 2}}}));
        beam->sourceName = "hall";
        record.AddBeamRaysp(beam);
    }

    void ExpectNearestHits() {
        EXPECT_NEAR(beam->getRayFromId(1)->End().x, 2, 1e-12);
        EXPECT_NEAR(beam->getRayFromId(2)->End().x, 5, 1e-12);
        EXPECT_EQ(beam->getRayFromId(3)->length, 1);
        EXPECT_EQ(near->currentBeam->GetRaysCount(), 2);
        EXPECT_EQ(far->currentBeam->GetRaysCount(), 1);
        // The collecting beams come from the beam's source and do not own what they collect.
        for (const Interface* wall : {near.get(), far.get()}) {
            EXPECT_EQ(wall->currentBeam->sourceName, "hall");
            EXPECT_FALSE(wall->currentBeam->rayOwn);
        }
    }

    std::unique_ptr<Interface> far = Wall({5, -9, 0}, {5, 9, 0});
    std::unique_ptr<Interface> near = Wall({2, -1, 0}, {2, 0.6, 0});
    std::vector<Interface*> walls{far.get(), nullptr, near.get()};
    EMRadiation record;
    BeamQUICK* beam = new BeamQUICK;
};

TEST_F(BeamTracing, EndsEachRayAtTheNearestWall) {
    EXPECT_TRUE(beam->TransmitToInterfaces(&walls));
    ExpectNearestHits();
    EXPECT_EQ(near->currentBeam->GetTriRaysCount(), 1);
    EXPECT_EQ(far->currentBeam->GetTriRaysCount(), 0);
    const CoordQUICK aboveTheBox(4, 1, 0.5);
    EXPECT_TRUE(beam->containsPoint(&aboveTheBox, 1));
    EXPECT_FALSE(beam->containsPoint(&aboveTheBox, 0.5));
}

TEST_F(BeamTracing, WorkersOnSlicesDoTheSame) {
    std::array<traceSlice, 2> slices;
    {
        std::vector<std::jthread> workers;
        for (int first = 0; traceSlice & slice : slices) {
            slice.beam = beam;
            slice.rays = beam->GetRaysVecp();
            slice.firstRay = first;
            slice.endRay = first += 2;
            slice.interfaces = &walls;
            workers.emplace_back(TraceRaysToFaces, &slice);
        }
    }
    EXPECT_TRUE(slices[0].hit && slices[1].hit);
    ExpectNearestHits();
}

TEST_F(BeamTracing, ARecordTracesOnceAndOnlyIfATestRayHits) {
    record.useTestRays = true;
    beam->AddTestRay(NewRay(0, {0, 0, 0}, {-1, 0, 0}));
    EXPECT_FALSE(record.TransmitToInterfaces(&walls));
    beam->radiationTraced = false;
    beam->AddTestRay(NewRay(1));
    EXPECT_TRUE(record.TransmitToInterfaces(&walls));
    ExpectNearestHits();
    EXPECT_FALSE(record.TransmitToInterfaces(&walls));
}

TEST_F(BeamTracing, ARecordEndsItsRaysAtTheElementThatATestRayMeets) {
    beam->AddTestRay(NewRay(0));
    const auto at = [](double metres) { return EMRadiation::ElementTest([metres](Ray*) { return metres; }); };
    record.TransmitToElements({{at(-1), at(7), at(2)}, {at(6)}, {at(9)}});
    EXPECT_EQ(beam->getRayFromId(2)->length, 6);
}

TEST_F(BeamTracing, ARecordFindsTheElementsOfADocument) {
    TestFloor floor;
    floor.AddWall(4, 3, 4, -3);
    beam->AddTestRay(NewRay(0));
    TransmitToElements(record, {floor.driver.GetWorkingDocument()});
    EXPECT_NEAR(beam->getRayFromId(2)->End().x, 4, 1e-12);
}

TEST(DiffractionSources, ARayMakesOneAtTheFirstEdgeThatItPasses) {
    const auto second = Wall({15, -5, 0}, {15, -0.1, 0});
    const auto first = Wall({10, -5, 0}, {10, -0.2, 0});
    const auto plain = Wall({7, -5, 0}, {7, -0.1, 0});
    const auto end = Wall({30, -5, 0}, {30, 5, 0});
    second->SetParameterValue(PN_BARDIFMDL, PV_DIFFRACT_KNIFE_EDGE);
    plain->SetParameterValue(PN_BARDIFMDL, PV_DIFFRACT_OFF);
    const std::vector walls{second.get(), first.get(), plain.get(), end.get()};
    BeamQUICK beam;
    beam.AddRay(NewRay(0));
    beam.TransmitToInterfaces(&walls);
    EXPECT_TRUE(second->diffractSources.empty() && plain->diffractSources.empty());
    ASSERT_EQ(first->diffractSources.size(), 1u);
    EXPECT_NEAR(first->diffractSources[0].missDist, 0.2, 1e-9);
}

TEST(DiffractionSources, OfTwoCloseOnesTheSmallerAngleSurvives) {
    std::vector<DiffractSource> sources;
    for (const auto& [x, angle] : {std::pair{0.0, 30.0}, {1.0, 10.0}, {3.0, 50.0}, {4.0, 50.0}}) {
        sources.emplace_back().edgePoint = {x, 0, 0};
        sources.back().angle = angle;
    }
    MergeDiffractionSources(sources);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].edgePoint.x, 1);
    EXPECT_EQ(sources[1].edgePoint.x, 4);
}

TEST(BeamRange, HoldsAllItsRaysAndCullsOnlyWhatTheyCannotHit) {
    BeamQUICK beam;
    for (int key = 0; key < 8; ++key)
        beam.AddRay(NewRay(key, {0, 0.1 * key, 0}, {5, key - 3.0, 0.3 * (key % 3)}));
    ASSERT_TRUE(beam.updateBeamRange(false));
    EXPECT_FALSE(beam.updateBeamRange(true));
    const beamRange& cone = beam.ranges().at(0);
    for (const Ray* ray : cone.rays) {
        EXPECT_LE(cone.axis.Angle(ray->direction.Quick()), cone.halfAngle + 1e-9);
        EXPECT_LE(cone.apex.diff(ray->origin.Quick()), cone.reach + 1e-9);
    }
    const auto ahead = Wall({9, 5, 0}, {9, 15, 0});
    const auto behind = Wall({-9, -1, 0}, {-9, 1, 0});
    ahead->PrepareMesh();
    behind->PrepareMesh();
    EXPECT_TRUE(BeamQUICK::TestFaceAndRange(ahead.get(), cone));
    EXPECT_FALSE(BeamQUICK::TestFaceAndRange(behind.get(), cone));
}

TEST(BeamRange, SortsRaysIntoTheNearestOfItsGridOfCones) {
    BeamQUICK beam;
    for (const CoordQUICK& to : {CoordQUICK(1, 0, 0), {1, 0.1, 0}, {1, 0.3, 0}, {0, 0, -1}})
        beam.AddRay(NewRay(0, {0, 0, 0}, to));
    ASSERT_TRUE(beam.updateBeamRange(true));
    std::vector<std::size_t> filled;
    for (const beamRange& cone : beam.ranges()) {
        if (!cone.rays.empty())
            filled.push_back(cone.rays.size());
    }
    EXPECT_EQ(beam.ranges().size(), 11u * 24 + 2);
    EXPECT_EQ(filled, (std::vector<std::size_t>{2, 1, 1}));
}

TEST(BeamWaveFront, ARayGetsTheMeanShareOfTheTriRaysAroundIt) {
    // Two octants that mirror each other about the edge from ray 0 to ray 1, and a ray outside both.
    BeamQUICK beam;
    for (int key = 0; const CoordQUICK& to : {CoordQUICK(1, 0, 0), {0, 1, 0}, {0, 0, 1}, {0, 0, -1}, {-1, 0, 0}})
        beam.AddRay(NewRay(key++, {0, 0, 0}, to));
    beam.AddTriRays(TriRayList({{.rayIds = {0, 1, 2}, .share = 0.25}, {.rayIds = {0, 1, 3}, .share = 0.75}}));
    beam.intensityTriraysToRays();
    EXPECT_NEAR(beam.GetEndIntensity(0), 0.5, 1e-12);
    EXPECT_NEAR(beam.GetLimits()->minIntensity, 0.25, 1e-12);
    EXPECT_NEAR(beam.GetLimits()->maxIntensity, 0.75, 1e-12);
}

TEST(BeamWaveFront, InterpolatesALinearPhaseExactlyAndLeavesACopyAlone) {
    BeamQUICK beam;
    const CoordQUICK ends[] = {{0, 0, 1}, {2, 0, 1}, {0, 2, 1}};
    for (int key = 0; const CoordQUICK& end : ends) {
        Ray* ray = NewRay(key++, {end.x, end.y, 0}, end);
        ray->startPhase = 3 * end.x - end.y; // the ray's own length adds 8
        ray->power = 10;
        beam.AddRay(ray);
    }
    beam.AddTriRays(TriRayList({{.rayIds = {0, 1, 2}, .baseWeight = 1}}));
    BeamQUICK copy;
    copy.Copy(beam);

    beam.EvaluateIntensity();
    beam.EvaluateLimits();
    beam.EvaluateGradients();
    EXPECT_EQ(beam.getConnectedRays(1), (std::vector{0, 2}));
    EXPECT_EQ(beam.GetLimits()->phaseSpan, 8);
    EXPECT_NEAR(beam.GetPhaseGradient(0)->x, 3, 1e-12);
    EXPECT_NEAR(beam.GetPhaseGradient(0)->y, -1, 1e-12);
    EXPECT_EQ(copy.GetTriRaysp()->Items()[0].share, -1);

    double value = 0;
    ASSERT_TRUE(beam.InterpolatePhaseFlat({0.5, 0.25, 1}, value));
    EXPECT_NEAR(value, 9.25, 1e-12);
    ASSERT_TRUE(beam.InterpolatePhaseSmooth({2, 0, 1}, value));
    EXPECT_NEAR(value, 14, 1e-12);
    ASSERT_TRUE(beam.InterpolateIntensitySmooth({0.5, 0.25, 1}, value));
    EXPECT_NEAR(value, 5, 1e-12); // 10 W over 2 square metres
    EXPECT_FALSE(beam.InterpolateIntensityFlat({1.2, 1.2, 1}, value));
}

} // namespace
