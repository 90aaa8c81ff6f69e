#include "engine/propagation/Ray.h"

#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

std::vector<double> ValuesOf(const VectorQUICK& vector) {
    return {vector.x, vector.y, vector.z};
}

constexpr double channel6M = 3e8 / 2.437e9;

double LossDb(eParamValue model, double metres, double exponent = -1) {
    return -PathGainDb(model, exponent, metres, channel6M);
}

TEST(PathLoss, FreeSpaceFollowsFriis) {
    // 20 log10(d) + 20 log10(f) - 147.558, with d in metres, f in hertz and light at 3e8 m/s.
    for (const double metres : {0.5, 1.0, 10.0, 1234.5}) {
        const double friisDb = 20 * std::log10(metres) + 20 * std::log10(2.437e9) - 147.5582;
        EXPECT_NEAR(LossDb(PV_PATHLOSS_FREE_SPACE, metres), friisDb, 1e-3);
        EXPECT_EQ(LossDb(PV_NONE, metres), LossDb(PV_PATHLOSS_FREE_SPACE, metres));
        EXPECT_EQ(LossDb(PV_PATHLOSS_EXPONENT, metres, 2), LossDb(PV_PATHLOSS_FREE_SPACE, metres));
        EXPECT_NEAR(LossDb(PV_PATHLOSS_EXPONENT, metres, 3), 1.5 * friisDb, 1e-3);
    }
    EXPECT_EQ(LossDb(PV_PATHLOSS_FREE_SPACE, 1e11), 240);
}

TEST(PathLoss, TheEmpiricalModelsGiveTheirPublishedLosses) {
    const struct {
        eParamValue model;
        double metres;
        double lossDb;
    } cases[] = {
        {PV_PATHLOSS_ITU_INH_LOS, 10, 57.44},     {PV_PATHLOSS_ITU_INH_LOS, 100, 74.34},
        {PV_PATHLOSS_ITU_INH_NLOS, 10, 62.54},    {PV_PATHLOSS_ITU_INH_NLOS, 100, 105.84},
        {PV_PATHLOSS_ITU_UMI_LOS, 100, 79.74},    {PV_PATHLOSS_ITU_UMI_LOS, 1000, 107.40},
        {PV_PATHLOSS_WINNER_II_A1, 100, 77.96},   {PV_PATHLOSS_WINNER_II_B1, 100, 80.16},
        {PV_PATHLOSS_WINNER_II_B1, 1000, 108.26}, {PV_PATHLOSS_WINNER_PLUS, 100, 80.14},
        {PV_PATHLOSS_WINNER_PLUS, 1000, 108.26},
    };
    for (const auto& [model, metres, lossDb] : cases)
        EXPECT_NEAR(LossDb(model, metres), lossDb, 0.006) << model << " at " << metres;
}

TEST(Ray, HoldsItsPointsAndDirectionToTheBitOfTheFullVectors) {
    // The ray keeps x, y and z alone; what it holds and gives must be what the full vectors would have held.
    const struct {
        CoordQUICK start;
        CoordQUICK finish;
    } cases[] = {
        {{0, 0, 0}, {3, 4, 12}},
        {{0.1, -7.3, 1.7}, {1e-3, 2.9, 1.7}},
        {{5, 5, 5}, {5, 5, 5}}, // no length: the direction stays zero
        {{1e6, -1e-6, 3}, {-2e5, 7e-3, 2.5}},
    };
    for (const auto& [start, finish] : cases) {
        Ray ray;
        ray.Set(start, finish);
        DirQUICK direction(3);
        direction.CopyDiff(start, finish);
        EXPECT_EQ(ValuesOf(ray.direction.Quick()), ValuesOf(direction));
        EXPECT_EQ(ray.length, start.diff(finish));
        EXPECT_EQ(ray.end.diff(finish), 0);
        // A copy into a full direction is brought back to unit length, as one full direction copied into another.
        const DirQUICK copied(ray.direction.Quick());
        const DirQUICK copiedFull(direction);
        EXPECT_EQ(ValuesOf(copied), ValuesOf(copiedFull));

        const Ray copy(ray);
        EXPECT_EQ(ValuesOf(copy.direction.Quick()), ValuesOf(direction));
        ray.SetLength(2.5);
        EXPECT_EQ(ValuesOf(ray.end.Quick()), ValuesOf(ray.PointAt(2.5)));
    }
}

TEST(Ray, FollowsTheModelOfItsVolumeOverTheUnfoldedPath) {
    Ray ray;
    ray.Set(CoordQUICK(0, 0, 0), CoordQUICK(8, 0, 0));
    ray.SetWavelength(channel6M);
    ray.startPhaseDist = 2;
    ray.sourcePowerDB = -10;
    ray.powerLossDB = -4;
    {
        Volume volume;
        volume.Initialize();
        ray.SetVolumeID(volume.GetSimObjectID());
        EXPECT_NEAR(ray.getPowerAtDistDB(Ray::wholeLength, 3), -11 - 60.18, 0.006);
        volume.SetParameterValue(PN_VOLPROPMDL, PV_PATHLOSS_ITU_INH_NLOS);
        EXPECT_NEAR(ray.getPowerAtDistDB(8, 3), -11 - 62.54, 0.006);
    }
    EXPECT_NEAR(ray.GetPowerLossFromDistDB(), -62.54, 0.006); // the volume is gone
}

TEST(Ray, LosesSixDecibelsAtGrazingOverAKnifeEdgeAndMoreInItsShadow) {
    Ray incident;
    incident.Set(CoordQUICK(-10, 0, 0), CoordQUICK(0, 0, 0));
    const auto edgeLossDb = [&](double dropM, eParamValue model) {
        Ray ray;
        ray.Set(CoordQUICK(0, 0, 0), CoordQUICK(10, 0, -dropM));
        ray.SetWavelength(0.125);
        ray.setPrevRay(&incident);
        ray.diffractModel = model;
        const double withoutEdge = ray.GetPowerLossFromDistDB();
        ray.isDiffractSource = true;
        return withoutEdge - ray.GetPowerLossFromDistDB();
    };
    EXPECT_NEAR(edgeLossDb(0, PV_DIFFRACT_KNIFE_EDGE), 6.03, 0.01);
    // The edge stands 0.56 m above the line of sight: v = 1, for which ITU-R P.526 gives 13.9 dB.
    EXPECT_NEAR(edgeLossDb(1.118, PV_DIFFRACT_KNIFE_EDGE), 13.9, 0.1);
    EXPECT_EQ(edgeLossDb(1.118, PV_DIFFRACT_BERG), 0);
}

TEST(Ray, EndsOnlyBeyondItsLimits) {
    Ray ray;
    ray.SetTraceCount(6)->SetTraceLimit(6);
    EXPECT_FALSE(ray.TraceAgePastLimit());
    EXPECT_TRUE(ray.SetTraceCount(7)->TraceAgePastLimit());
    ray.SetTraceLimit(Ray::noLimit)->SetReflectCount(3)->SetReflectLimit(2)->SetTransmitCount(3)->SetTransmitLimit(0);
    EXPECT_FALSE(ray.TraceAgePastLimit());
    EXPECT_TRUE(ray.SetTransmitLimit(2)->TraceAgePastLimit());
}

// Rays come from a pool that keeps its free list inside the slots of deleted rays: what it writes there must stay
// within the slot, and a slot must serve the next ray whole.
TEST(Ray, ASlotOfTheirPoolServesTheNextRayWithoutTouchingItsNeighbours) {
    const auto make = [](int key) {
        auto ray = std::make_unique<Ray>();
        ray->Set(CoordQUICK(key, 2.0 * key, 3.0 * key), DirQUICK(0, 0, 1), 1.5);
        ray->beamRayId = key;
        ray->reflectLimit = key + 1;
        return ray;
    };
    const auto intact = [](const Ray& ray, int key) {
        return ray.origin.x == key && ray.origin.z == 3.0 * key && ray.GetLength() == 1.5 && ray.beamRayId == key &&
               ray.reflectLimit == key + 1 && ray.beamId == -1;
    };
    std::vector<std::unique_ptr<Ray>> rays;
    for (int key = 0; key < 9; ++key)
        rays.push_back(make(key));
    std::vector<const Ray*> freed;
    for (int key = 1; key < 9; key += 2)
        freed.push_back(std::exchange(rays[static_cast<std::size_t>(key)], nullptr).get());
    for (int key = 1; key < 9; key += 2)
        rays[static_cast<std::size_t>(key)] = make(key);

    for (int key = 0; key < 9; ++key)
        EXPECT_TRUE(intact(*rays[static_cast<std::size_t>(key)], key)) << key;
#ifndef __SANITIZE_ADDRESS__
    // The last deleted is the first reused.
    for (int key = 1, position = 3; key < 9; key += 2, --position)
        EXPECT_EQ(rays[static_cast<std::size_t>(key)].get(), freed[static_cast<std::size_t>(position)]);
#endif
}

} // namespace
