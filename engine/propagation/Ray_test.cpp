#include "engine/propagation/Ray.h"

#include "engine/base/WorkerPool.h"
#include "engine/propagation/RayMemory.h"
#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <type_traits>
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

/// The models that PathGainBoundsDb bounds, with an exponent where they take one.
constexpr std::pair<eParamValue, double> boundedModels[] = {
    {PV_NONE, -1},
    {PV_PATHLOSS_FREE_SPACE, -1},
    {PV_PATHLOSS_EXPONENT, 3.5},
    {PV_PATHLOSS_EXPONENT, -1.5}, // turns the bounds round
    {PV_PATHLOSS_EXPONENT, 0},
    {PV_PATHLOSS_ITU_INH_LOS, -1},
    {PV_PATHLOSS_ITU_INH_NLOS, -1},
    {PV_PATHLOSS_ITU_UMI_LOS, -1},
    {PV_PATHLOSS_WINNER_II_A1, -1},
    {PV_PATHLOSS_WINNER_II_B1, -1},
    {PV_PATHLOSS_WINNER_PLUS, -1}, // its breakpoint lies near 1 km at this frequency
};

TEST(PathLoss, TheBoundsHoldTheGainAsComputed) {
    // Powers of two, and their neighbours, are where the binary exponent that the bounds rest on changes.
    const double distances[] = {
        1e-3, 0.25, 0.5, std::nextafter(1.0, 0.0), 1, std::nextafter(1.0, 2.0), 2, 3.7, 64, 999, 1000, 1100,
        4096, 3e4,  1e11};
    for (const double wavelengthM : {channel6M, 3e8 / 5.2e9}) {
        for (const auto& [model, exponent] : boundedModels) {
            for (const double metres : distances) {
                const double gainDb = PathGainDb(model, exponent, metres, wavelengthM);
                const std::optional<GainBoundsDb> bounds = PathGainBoundsDb(model, exponent, metres, wavelengthM);
                ASSERT_TRUE(bounds) << model << " at " << metres;
                EXPECT_LE(bounds->low, gainDb) << model << " at " << metres;
                EXPECT_GE(bounds->high, gainDb) << model << " at " << metres;
                // Close enough to decide against a floor some way off.
                EXPECT_LT(bounds->high - bounds->low, 15) << model << " at " << metres;
            }
        }
    }
    // Where the gain is no plain logarithm of the distance, or the distance no plain number, there are none.
    EXPECT_FALSE(PathGainBoundsDb(PV_PATHLOSS_FREE_SPACE, -1, 0, channel6M));
    EXPECT_FALSE(PathGainBoundsDb(PV_PATHLOSS_ITU_INH_NLOS, -1, -2, channel6M));
    EXPECT_FALSE(PathGainBoundsDb(PV_PATHLOSS_ITU_INH_NLOS, -1, 1e-310, channel6M));
    EXPECT_FALSE(PathGainBoundsDb(PV_PATHLOSS_ITU_INH_NLOS, -1, HUGE_VAL, channel6M));
    EXPECT_FALSE(PathGainBoundsDb(PV_PATHLOSS_FREE_SPACE, -1, std::nan(""), channel6M));
    EXPECT_FALSE(PathGainBoundsDb(PV_PATHLOSS_EXPONENT, std::nan(""), 10, channel6M));
}

TEST(PathLoss, TheUpperBoundOfAFallingGainHoldsAtEveryLongerPath) {
    // The catch bounds the power that a beam brings anywhere from the upper bound of the gain at its shortest path,
    // for the models whose gain falls with distance: all but a negative exponent and the one with a breakpoint.
    // Powers of two and their neighbours, where the bounds step; the breakpoint of the one model that has one.
    std::vector<double> metres = {1e-3, 0.25, 0.5, 1, 2, 3.7, 64, 146, 999, 1000, 4096, 3e4, 1e11, 1e300, HUGE_VAL};
    for (const double value : std::vector(metres)) {
        metres.push_back(std::nextafter(value, 0.0));
        metres.push_back(std::nextafter(value, HUGE_VAL));
    }
    std::ranges::sort(metres);
    for (const double wavelengthM : {channel6M, 3e8 / 5.2e9}) {
        for (const auto& [model, exponent] : boundedModels) {
            const bool falls = PathGainFallsWithDistance(model, exponent);
            EXPECT_EQ(falls, !(model == PV_PATHLOSS_EXPONENT && exponent < 0) && model != PV_PATHLOSS_WINNER_PLUS)
                << model << " " << exponent;
            if (!falls)
                continue;
            const PathGainBounds bounds(model, exponent, wavelengthM);
            for (std::size_t shortest = 0; shortest < metres.size(); ++shortest) {
                const std::optional<GainBoundsDb> gain = bounds.At(metres[shortest]);
                if (!gain)
                    continue;
                for (std::size_t longer = shortest; longer < metres.size(); ++longer) {
                    ASSERT_LE(PathGainDb(model, exponent, metres[longer], wavelengthM), gain->high)
                        << model << " from " << metres[shortest] << " at " << metres[longer];
                }
            }
        }
    }
}

TEST(PathLoss, TheEmpiricalModelsGiveTheSameBitsWhicheverWavelengthCameBefore) {
    // Each thread keeps the logarithm of the last frequency; WINNER II takes another one at the same wavelength.
    const double otherM = 3e8 / 5.2e9;
    const auto nlosDb = [](double metres, double wavelengthM) {
        return 43.3 * std::log10(metres) + 11.5 + 20 * std::log10(3e8 / wavelengthM / 1e9);
    };
    const auto winnerDb = [](double metres, double wavelengthM) {
        return 18.7 * std::log10(metres) + 46.8 + 20 * std::log10(3e8 / wavelengthM / 1e9 / 5);
    };
    const struct {
        eParamValue model;
        double wavelengthM;
    } sequence[] = {
        {PV_PATHLOSS_ITU_INH_NLOS, channel6M}, {PV_PATHLOSS_WINNER_II_A1, channel6M},
        {PV_PATHLOSS_ITU_INH_NLOS, otherM},    {PV_PATHLOSS_ITU_INH_NLOS, channel6M},
        {PV_PATHLOSS_WINNER_II_A1, otherM},    {PV_PATHLOSS_WINNER_II_A1, otherM},
    };
    for (const auto& [model, wavelengthM] : sequence) {
        const double expectedDb =
            model == PV_PATHLOSS_ITU_INH_NLOS ? nlosDb(7.5, wavelengthM) : winnerDb(7.5, wavelengthM);
        EXPECT_EQ(-PathGainDb(model, -1, 7.5, wavelengthM), expectedDb) << model << " at " << wavelengthM;
    }
}

TEST(PathLoss, EachEmpiricalModelGivesTheBitsOfItsFormulaOnBothSidesOfItsBreakpoint) {
    // The formulas as they are published, summed from left to right; WINNER+ turns at 146 m on channel 6.
    const auto heightGainDb = [](double perDecade) {
        return perDecade * std::log10(10.0) + perDecade * std::log10(1.5);
    };
    const auto lossDb = [&](eParamValue model, double metres, double wavelengthM) {
        const double logD = std::log10(metres);
        const double ghz = 3e8 / wavelengthM / 1e9;
        const double logF = std::log10(ghz);
        const double logFw = std::log10(ghz / 5);
        switch (model) {
        case PV_PATHLOSS_ITU_INH_LOS:
            return 16.9 * logD + 32.8 + 20 * logF;
        case PV_PATHLOSS_ITU_INH_NLOS:
            return 43.3 * logD + 11.5 + 20 * logF;
        case PV_PATHLOSS_ITU_UMI_LOS:
            return std::max(22 * logD + 28 + 20 * logF, 40 * logD + 7.8 - heightGainDb(18) + 2 * logF);
        case PV_PATHLOSS_WINNER_II_A1:
            return 18.7 * logD + 46.8 + 20 * logFw;
        case PV_PATHLOSS_WINNER_II_B1:
            return std::max(22.7 * logD + 41 + 20 * logFw, 40 * logD + 9.45 - heightGainDb(17.3) + 2.7 * logFw);
        default:
            return metres < 4 * 9 * 0.5 / wavelengthM ? 22.7 * logD + 27 + 20 * logF
                                                      : 40 * logD + 7.56 - heightGainDb(17.3) + 2.7 * logF;
        }
    };
    const double breakpointM = 4 * 9 * 0.5 / channel6M;
    for (const double wavelengthM : {channel6M, 3e8 / 5.2e9}) {
        for (const eParamValue model : {PV_PATHLOSS_ITU_INH_LOS, PV_PATHLOSS_ITU_INH_NLOS, PV_PATHLOSS_ITU_UMI_LOS,
                                        PV_PATHLOSS_WINNER_II_A1, PV_PATHLOSS_WINNER_II_B1, PV_PATHLOSS_WINNER_PLUS}) {
            for (const double metres : {0.3, 1.0, 7.5, 60.0, std::nextafter(breakpointM, 0.0), breakpointM, 1e3, 4e4}) {
                EXPECT_EQ(-PathGainDb(model, -1, metres, wavelengthM), lossDb(model, metres, wavelengthM))
                    << model << " at " << metres << " m, " << wavelengthM << " m";
            }
        }
    }
}

TEST(PathLoss, KeptBoundsServeOnlyTheirOwnModelExponentAndWavelength) {
    const double wavelengths[] = {channel6M, 3e8 / 5.2e9};
    for (const auto& [model, exponent] : boundedModels) {
        for (const double wavelengthM : wavelengths) {
            const PathGainBounds kept(model, exponent, wavelengthM);
            for (const auto& [otherModel, otherExponent] : boundedModels) {
                for (const double otherWavelengthM : wavelengths) {
                    const bool same =
                        otherModel == model && otherExponent == exponent && otherWavelengthM == wavelengthM;
                    EXPECT_EQ(kept.AreFor(otherModel, otherExponent, otherWavelengthM), same)
                        << model << " " << exponent << " for " << otherModel << " " << otherExponent;
                }
            }
            // At any distance, what one-off bounds give.
            for (const double metres : {1e-3, 0.5, 1.0, 3.7, 999.0, 3e4}) {
                const std::optional<GainBoundsDb> once = PathGainBoundsDb(model, exponent, metres, wavelengthM);
                const std::optional<GainBoundsDb> again = kept.At(metres);
                ASSERT_EQ(again.has_value(), once.has_value()) << model << " at " << metres;
                if (once) {
                    EXPECT_EQ(again->low, once->low) << model << " at " << metres;
                    EXPECT_EQ(again->high, once->high) << model << " at " << metres;
                }
            }
        }
    }
}

TEST(Ray, DecidesItsFloorAsTheWholePowerDoes) {
    Ray incident;
    incident.Set(CoordQUICK(-10, 0, 0), CoordQUICK(0, 0, 0));
    for (const auto& [model, exponent] : boundedModels) {
        for (const bool diffracted : {false, true}) {
            Ray ray;
            ray.Set(CoordQUICK(0, 0, 0), CoordQUICK(10, 0, -1));
            ray.SetWavelength(channel6M);
            ray.startPhaseDist = 6.25;
            ray.sourcePowerDB = -10;
            ray.powerLossDB = -7.5;
            ray.propagationModel = model;
            ray.pathLossExponent = exponent;
            // A knife edge adds a loss of its own, which the bounds leave to the whole sum.
            ray.setPrevRay(&incident);
            ray.diffractModel = PV_DIFFRACT_KNIFE_EDGE;
            ray.isDiffractSource = diffracted;
            const PathGainBounds bounds = ray.GainBounds();
            for (const double along : {0.0, 2.0, Ray::wholeLength}) {
                const double powerDb = ray.PowerAtDistDbFetched(along);
                for (const double floorDb : {-200.0, powerDb - 20, powerDb - 1, std::nextafter(powerDb, -HUGE_VAL),
                                             powerDb, std::nextafter(powerDb, HUGE_VAL), powerDb + 1, powerDb + 20}) {
                    EXPECT_EQ(ray.PowerAtDistAboveFetched(along, floorDb), powerDb > floorDb)
                        << model << " at " << along << " against " << floorDb;
                    EXPECT_EQ(ray.PowerAtDistAboveFetched(along, floorDb, bounds), powerDb > floorDb)
                        << model << " at " << along << " against " << floorDb << ", with kept bounds";
                }
            }
        }
    }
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
        EXPECT_EQ(ray.End().diff(finish), 0);
        // A copy into a full direction is brought back to unit length, as one full direction copied into another.
        const DirQUICK copied(ray.direction.Quick());
        const DirQUICK copiedFull(direction);
        EXPECT_EQ(ValuesOf(copied), ValuesOf(copiedFull));

        const Ray copy(ray);
        EXPECT_EQ(ValuesOf(copy.direction.Quick()), ValuesOf(direction));
        ray.SetLength(2.5);
        EXPECT_EQ(ValuesOf(ray.End().Quick()), ValuesOf(ray.PointAt(2.5)));
    }
}

// A ray works its end out from its length; only an end given off that line, and the points of a bent path, are kept
// apart. Whatever was kept for a ray must go with its copies and must not outlive it into the next ray of its slot.
TEST(Ray, KeepsAnEndOffItsLineAndItsBentPathOnlyForItselfAndItsCopies) {
    const CoordQUICK bentEnd(1.25, -0.5, 3);
    auto ray = std::make_unique<Ray>();
    ray->Set(CoordQUICK(0, 0, 0), DirQUICK(0, 0, 1), 2);
    ray->SetEnd(bentEnd);
    ray->AddProgressPoint(CoordQUICK(0, 0, 1));
    ray->AddProgressPoint(CoordQUICK(0.5, 0, 2));
    ASSERT_EQ(ValuesOf(ray->End().Quick()), ValuesOf(bentEnd));

    const Ray copy(*ray);
    EXPECT_EQ(ValuesOf(copy.End().Quick()), ValuesOf(bentEnd));
    ASSERT_NE(copy.ProgressPoints(), nullptr);
    EXPECT_EQ(copy.ProgressPoints()->size(), 2u);
    EXPECT_NE(copy.ProgressPoints(), ray->ProgressPoints()); // a copy of its own

    // Taking over a straight ray's geometry takes its end too, and keeps this ray's own path.
    Ray straight;
    straight.Set(CoordQUICK(1, 1, 1), DirQUICK(1, 0, 0), 4);
    Ray taker(copy);
    taker.Copy(&straight);
    EXPECT_EQ(ValuesOf(taker.End().Quick()), ValuesOf(straight.PointAt(4)));
    EXPECT_EQ(taker.ProgressPoints()->size(), 2u);

    // A new length puts the end back on the line; the path stays.
    ray->SetLength(3);
    EXPECT_EQ(ValuesOf(ray->End().Quick()), ValuesOf(ray->PointAt(3)));
    ASSERT_NE(ray->ProgressPoints(), nullptr);
    ray->SetEnd(bentEnd);

    const Ray* slot = ray.get();
    ray.reset();
    auto next = std::make_unique<Ray>();
#ifndef __SANITIZE_ADDRESS__
    EXPECT_EQ(next.get(), slot); // the pool hands the slot out again
#endif
    next->Set(CoordQUICK(0, 0, 0), DirQUICK(0, 1, 0), 2);
    EXPECT_EQ(ValuesOf(next->End().Quick()), ValuesOf(next->PointAt(2)));
    EXPECT_EQ(next->ProgressPoints(), nullptr);
    next->AddProgressPoint(CoordQUICK(0, 1, 0));
    EXPECT_EQ(next->ProgressPoints()->size(), 1u); // nothing of the ray before it
    // The copy outlives what it was copied from.
    EXPECT_EQ(ValuesOf(copy.End().Quick()), ValuesOf(bentEnd));
    EXPECT_EQ(copy.ProgressPoints()->back().x, 0.5);
}

// A source's rays get their short first length before the antenna's pattern turns them. Their end, where nothing
// takes them, is the point at that length on the turned line, not on the line that they had before.
TEST(Ray, EndsOnItsLineAfterItIsTurned) {
    Ray ray;
    ray.Set(CoordQUICK(1, 2, 3), DirQUICK(1, 0, 0), 1e-4);
    const DirQUICK turned(0.6, 0.8, 0);
    ray.direction.Copy(turned);
    const CoordXYZ end = ray.End();
    EXPECT_EQ(ValuesOf(end.Quick()), ValuesOf(ray.PointAt(1e-4)));
    EXPECT_DOUBLE_EQ(end.y, 2 + 0.8e-4);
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

namespace {

/// Memory that holds a ray, filled with a pattern first, so that a member that a constructor leaves out shows.
struct alignas(Ray) RaySpace {
    RaySpace() { std::memset(bytes, 0xA5, sizeof bytes); }
    unsigned char bytes[sizeof(Ray)];
};

/// The way a continued ray was made before it had a constructor of its own: a fresh segment, whose members are then
/// overwritten one by one.
Ray* ContinuedStepByStep(RaySpace& space, Ray& incident, const CoordQUICK& start, const CoordQUICK& heading,
                         int interfaceId, double phaseDist, int volume, Ray::Turn turn) {
    Ray* ray = ::new (space.bytes) Ray;
    ray->Set(start, heading, Ray::untracedLength);
    ray->wavelength = incident.wavelength;
    ray->startPhase = incident.GetEndPhase();
    ray->fromInterfaceId = interfaceId;
    ray->traceCount = incident.traceCount + 1;
    ray->traceLimit = incident.traceLimit;
    ray->beamRayId = incident.beamRayId;
    ray->power = incident.power;
    ray->sourcePowerDB = incident.sourcePowerDB;
    ray->powerLossDB = incident.powerLossDB;
    ray->prevRay = &incident;
    if (turn == Ray::Turn::Unsaid)
        return ray;
    ray->startPhaseDist = phaseDist;
    ray->SetVolumeID(volume);
    if (turn == Ray::Turn::Reflected) {
        ray->reflectCount = incident.reflectCount + 1;
        ray->reflectLimit = incident.reflectLimit;
    } else {
        ray->transmitCount = incident.transmitCount + 1;
        ray->transmitLimit = incident.transmitLimit;
    }
    return ray;
}

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

/// Every member, doubles by their bits; the bytes between members are padding and may differ.
void ExpectSameMembers(const Ray& made, const Ray& expected, const std::string& what) {
    SCOPED_TRACE(what);
    const auto expectSame = [](const auto& a, const auto& b, const char* name) {
        if constexpr (std::is_same_v<std::decay_t<decltype(a)>, double>)
            EXPECT_EQ(Bits(a), Bits(b)) << name << ": " << a << " against " << b;
        else
            EXPECT_EQ(a, b) << name;
    };
    const auto expectSameXyz = [&](const auto& a, const auto& b, const char* name) {
        expectSame(a.x, b.x, name);
        expectSame(a.y, b.y, name);
        expectSame(a.z, b.z, name);
    };
    expectSameXyz(made.origin, expected.origin, "origin");
    expectSameXyz(made.direction, expected.direction, "direction");
    expectSameXyz(made.hitNormal, expected.hitNormal, "hitNormal");
    expectSame(made.length, expected.length, "length");
    expectSame(made.sourcePowerDB, expected.sourcePowerDB, "sourcePowerDB");
    expectSame(made.powerLossDB, expected.powerLossDB, "powerLossDB");
    expectSame(made.startPhaseDist, expected.startPhaseDist, "startPhaseDist");
    expectSame(made.wavelength, expected.wavelength, "wavelength");
    expectSame(made.successDist, expected.successDist, "successDist");
    expectSame(made.volumeId, expected.volumeId, "volumeId");
    expectSame(made.raySuccess, expected.raySuccess, "raySuccess");
    expectSame(made.isDiffractSource, expected.isDiffractSource, "isDiffractSource");
    expectSame(made.isDiffuseSource, expected.isDiffuseSource, "isDiffuseSource");
    expectSame(made.tested, expected.tested, "tested");
    expectSame(made.volumeStale, expected.volumeStale, "volumeStale");
    expectSame(made.propagationModel, expected.propagationModel, "propagationModel");
    expectSame(made.pathLossExponent, expected.pathLossExponent, "pathLossExponent");
    expectSame(made.refractiveIndex, expected.refractiveIndex, "refractiveIndex");
    expectSame(made.prevRay, expected.prevRay, "prevRay");
    expectSame(made.startPhase, expected.startPhase, "startPhase");
    expectSame(made.power, expected.power, "power");
    expectSame(made.diffractModel, expected.diffractModel, "diffractModel");
    expectSame(made.fromInterfaceId, expected.fromInterfaceId, "fromInterfaceId");
    expectSame(made.hitInterfaceId, expected.hitInterfaceId, "hitInterfaceId");
    expectSame(made.traceCount, expected.traceCount, "traceCount");
    expectSame(made.traceLimit, expected.traceLimit, "traceLimit");
    expectSame(made.transmitCount, expected.transmitCount, "transmitCount");
    expectSame(made.transmitLimit, expected.transmitLimit, "transmitLimit");
    expectSame(made.reflectCount, expected.reflectCount, "reflectCount");
    expectSame(made.reflectLimit, expected.reflectLimit, "reflectLimit");
    expectSame(made.beamId, expected.beamId, "beamId");
    expectSame(made.beamRayId, expected.beamRayId, "beamRayId");
    expectSame(made.endApart, expected.endApart, "endApart");
    expectSame(made.hasProgress, expected.hasProgress, "hasProgress");
    EXPECT_EQ(made.End().x, expected.End().x);
    EXPECT_EQ(made.End().y, expected.End().y);
    EXPECT_EQ(made.End().z, expected.End().z);
}

} // namespace

TEST(Ray, MadeInOneStepAContinuedRayHasEveryMemberOfOneMadeStepByStep) {
    // The first segment of a source, given its end, which is kept apart.
    Ray fromSource;
    fromSource.Set(CoordQUICK(0.5, -1.25, 1.5), CoordQUICK(7.125, 3.5, 0.25));
    fromSource.SetWavelength(channel6M);
    fromSource.sourcePowerDB = -13.75;
    fromSource.power = 0.0421;
    fromSource.SetBeamRayId(17);
    fromSource.SetVolumeID(-1);
    // A segment that has been reflected and transmitted, with limits and a phase of its own, in a fetched volume.
    Ray continued;
    continued.Set(CoordQUICK(2, 3, 1), CoordQUICK(0.1, -0.7, 0.05), 4.375);
    continued.SetWavelength(3e8 / 5.18e9);
    continued.startPhase = 123.456;
    continued.startPhaseDist = 9.8125;
    continued.sourcePowerDB = -3.5;
    continued.powerLossDB = -11.0625;
    continued.power = 1.5e-3;
    continued.SetBeamRayId(4242);
    continued.SetTraceCount(2)->SetTraceLimit(6)->SetReflectCount(1)->SetReflectLimit(3);
    continued.SetTransmitCount(1)->SetTransmitLimit(4);
    continued.TakeOptics(nullptr);
    continued.prevRay = &fromSource;

    const struct {
        Ray* incident;
        const char* name;
    } incidents[] = {{&fromSource, "first segment of a source"}, {&continued, "continued segment"}};
    const struct {
        Ray::Turn turn;
        const char* name;
    } turns[] = {{Ray::Turn::Reflected, "reflected"},
                 {Ray::Turn::Transmitted, "transmitted"},
                 {Ray::Turn::Unsaid, "diffracted"}};
    // The heading is not of unit length: both ways bring it back to it.
    const CoordQUICK start(3.25, -0.5, 1.125);
    const CoordQUICK heading(1, -2, 0.5);
    constexpr int interfaceId = 31;
    constexpr int volume = 12;
    for (const auto& [incident, incidentName] : incidents) {
        for (const auto& [turn, turnName] : turns) {
            // A diffracted ray has its phase distance and volume set afterwards: until then a fresh segment's.
            const bool unsaid = turn == Ray::Turn::Unsaid;
            const double phaseDist = unsaid ? -1 : incident->EndPhaseDistFetched();
            const int rayVolume = unsaid ? -1 : volume;
            RaySpace oldSpace, newSpace;
            Ray* old =
                ContinuedStepByStep(oldSpace, *incident, start, heading, interfaceId, phaseDist, rayVolume, turn);
            Ray* made = ::new (newSpace.bytes) Ray(*incident, start, heading, interfaceId, phaseDist, rayVolume, turn);
            ExpectSameMembers(*made, *old, std::string(turnName) + " from the " + incidentName);
            // And by hand, what a test of the two ways against each other could not catch.
            EXPECT_EQ(made->prevRay, incident);
            EXPECT_EQ(made->traceCount, incident->traceCount + 1);
            EXPECT_EQ(made->reflectCount, turn == Ray::Turn::Reflected ? incident->reflectCount + 1 : 0);
            EXPECT_EQ(made->transmitCount, turn == Ray::Turn::Transmitted ? incident->transmitCount + 1 : 0);
            EXPECT_DOUBLE_EQ(made->startPhase, incident->startPhase + incident->GetLength() / incident->wavelength);
            EXPECT_DOUBLE_EQ(made->direction.x, 1 / std::sqrt(5.25));
            EXPECT_EQ(made->GetLength(), Ray::untracedLength);
            made->~Ray();
            old->~Ray();
        }
    }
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

// What a batch took and gave back goes out again in the order in which the batch had it, so that the rays of a run lie
// as they would have lain without batches.
TEST(Ray, ABatchGivesBackItsSlotsToBeTakenAgainInTheOrderInWhichItTookThem) {
#ifndef __SANITIZE_ADDRESS__
    constexpr std::size_t count = 40;
    std::vector<const Ray*> inBatch;
    {
        const RayBatch batch;
        std::vector<std::unique_ptr<Ray>> rays;
        for (std::size_t item = 0; item < count; ++item)
            rays.push_back(std::make_unique<Ray>());
        for (const std::unique_ptr<Ray>& ray : rays)
            inBatch.push_back(ray.get());
        while (!rays.empty())
            rays.pop_back();
    }
    std::vector<std::unique_ptr<Ray>> after;
    for (std::size_t item = 0; item < count; ++item) {
        after.push_back(std::make_unique<Ray>());
        EXPECT_EQ(after.back().get(), inBatch[item]) << item;
    }
#endif
}

// Batches on several threads draw on the pool at once, as it grows by new blocks: no slot may go to two rays, and each
// ray must keep what its thread wrote.
TEST(Ray, BatchesOnThreadsTakeEachSlotOnceWhileThePoolGrows) {
    constexpr std::size_t threads = 4;
    // Enough for each thread to find the pool out of slots several times.
    constexpr std::size_t raysPerThread = 20'000;
    WorkerPool pool(static_cast<int>(threads));
    std::vector<std::vector<std::unique_ptr<Ray>>> made(threads);
    pool.ForEachThread(threads, [&](std::size_t first, std::size_t end, std::size_t) {
        for (std::size_t thread = first; thread < end; ++thread) {
            const RayBatch batch;
            for (std::size_t item = 0; item < raysPerThread; ++item) {
                made[thread].push_back(std::make_unique<Ray>());
                made[thread].back()->beamRayId = static_cast<int>(thread * raysPerThread + item);
            }
        }
    });
    std::vector<const Ray*> slots;
    for (std::size_t thread = 0; thread < threads; ++thread) {
        ASSERT_EQ(made[thread].size(), raysPerThread);
        for (std::size_t item = 0; item < raysPerThread; ++item) {
            EXPECT_EQ(made[thread][item]->beamRayId, static_cast<int>(thread * raysPerThread + item));
            slots.push_back(made[thread][item].get());
        }
    }
    std::ranges::sort(slots);
    EXPECT_EQ(std::ranges::adjacent_find(slots), slots.end());
    // Deleted outside batches, the last of them lets the pool start over for the tests that follow.
    made.clear();
}

// Made on a pool, rays have to lie where making them one by one puts them, and a failure must leave none behind.
TEST(Ray, MadeInOrderOnAPoolTheyTakeTheSlotsOfRaysMadeOneByOne) {
    constexpr std::size_t count = 1000;
    const MakeRayIn make = [](std::size_t item, void* memory) {
        Ray* ray = ::new (memory) Ray();
        ray->beamRayId = static_cast<int>(item);
        return ray;
    };
    std::vector<const Ray*> oneByOne;
    for (std::size_t item = 0; item < count; ++item)
        oneByOne.push_back(make(item, Ray::operator new(sizeof(Ray))));
    // Deleted last first, they are handed out again in the same order.
    for (const Ray* ray : oneByOne | std::views::reverse)
        delete ray;

    WorkerPool pool(4);
    const WorkerPool::Scope onPool(&pool);
    std::vector<std::unique_ptr<Ray>> made = MakeRaysInOrder(count, 16, make);
    ASSERT_EQ(made.size(), count);
    for (std::size_t item = 0; item < count; ++item) {
        EXPECT_EQ(made[item]->beamRayId, static_cast<int>(item));
#ifndef __SANITIZE_ADDRESS__
        EXPECT_EQ(made[item].get(), oneByOne[item]) << item;
#endif
    }
    for (std::unique_ptr<Ray>& ray : made | std::views::reverse)
        ray.reset();

    const MakeRayIn failing = [&make](std::size_t item, void* memory) {
        if (item == 700)
            throw std::runtime_error("no ray 700");
        return make(item, memory);
    };
    for (const std::size_t fewest : {16, 5000})
        EXPECT_THROW(MakeRaysInOrder(count, fewest, failing), std::runtime_error) << fewest;
#ifndef __SANITIZE_ADDRESS__
    // All were given back, so the pool starts over.
    const std::unique_ptr<Ray> next = std::make_unique<Ray>();
    EXPECT_EQ(next.get(), oneByOne.front());
#endif
}

} // namespace
