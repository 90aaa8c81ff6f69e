#include "engine/base/StopRequest.h"
#include "engine/structures/FreqResponse.h"
#include "engine/surfaces/InterfaceIndex.h"
#include "engine/surfaces/Near_test.h"
#include "engine/surfaces/RayContinuation.h"
#include "engine/surfaces/Scene_test.h"

#include <algorithm>
#include <functional>
#include <span>
#include <vector>

namespace {

constexpr const char* concrete = "Concrete (ITU)";
constexpr double channel36Wavelength = 3e8 / 5.18e9;

/// Towards +x, at an angle to that normal.
Vec3 Heading(double degrees) {
    return {std::cos(DegreesToRadians(degrees)), std::sin(DegreesToRadians(degrees)), 0};
}

class ContinuationTest : public testing::Test, protected SurfaceScene {
protected:
    /// What the wall in the plane x = 1 makes of a ray from the z axis.
    ContinuedRays Meet(const Vec3& direction, Volume* nearVolume = nullptr, Volume* farVolume = nullptr,
                       double wavelength = channel6Wavelength) {
        m_incident = RayToWall(direction, wavelength);
        ContinuedRays out;
        m_wall.TransmitRay(m_incident.get(), out, nearVolume ? nearVolume : air, farVolume ? farVolume : air);
        return out;
    }

    /// A ray of that band from the z axis, as far as the first surface that it meets.
    std::unique_ptr<Ray> RayToWall(const Vec3& direction, double wavelength = channel6Wavelength) {
        auto ray = MakeRay({0, 0, 1}, direction);
        ray->SetWavelength(wavelength);
        ray->SetLength(NearestHitPlain(interfaces, *ray).distance);
        return ray;
    }

    Volume& Glass() {
        Volume& glass = AddVolume();
        glass.setRefIndex(1.5);
        return glass;
    }

    Interface& m_wall = AddWall({1, -100, 0}, {1, 100, 0});
    std::unique_ptr<Ray> m_incident;
};

TEST_F(ContinuationTest, ARayIsMirroredAndPassesStraightThroughAThinWall) {
    MadeOf(m_wall, concrete, 0.2);
    const ContinuedRays out = Meet({2, 2, 1});
    ASSERT_EQ(out.reflected.size() + out.transmitted.size(), 2u);
    EXPECT_TRUE(Near(out.reflected[0].direction, Vec3(-2, 2, 1) / 3));
    EXPECT_TRUE(Near(out.transmitted[0].direction, Vec3(2, 2, 1) / 3));
    for (const Ray* ray : {&out.reflected[0], &out.transmitted[0]}) {
        EXPECT_TRUE(Near(ray->origin, {1, 1, 1.5}));
        EXPECT_NEAR(ray->startPhaseDist, 1.5, 1e-12);
        EXPECT_NEAR(ray->startPhase, 1.5 / channel6Wavelength, 1e-9);
        EXPECT_EQ(ray->prevRay, m_incident.get());
        EXPECT_EQ(ray->traceCount, 1);
        EXPECT_EQ(ray->reflectCount + ray->transmitCount, 1);
    }
}

TEST_F(ContinuationTest, MaterialsReflectAfterFresnelAndAbsorbByThickness) {
    MadeOf(m_wall, concrete, 0.2);
    EXPECT_NEAR(Meet(Heading(0)).reflected[0].powerLossDB, -8.05, 0.005);
    EXPECT_NEAR(Meet(Heading(80)).reflected[0].powerLossDB, -3.64, 0.005);
    // 47.566 and 87.600 dB/m at 2.437 and 5.18 GHz, 20.787 and 35.447 for plasterboard (the catalogue's own test
    // works them out), whatever the angle.
    EXPECT_NEAR(Meet(Heading(80)).transmitted[0].powerLossDB, -9.513, 0.005);
    EXPECT_NEAR(Meet(unitX, air, air, channel36Wavelength).transmitted[0].powerLossDB, -17.520, 0.005);
    MadeOf(m_wall, "Plasterboard (ITU)", 0.1);
    EXPECT_NEAR(Meet(unitX).transmitted[0].powerLossDB, -2.079, 0.005);
    EXPECT_NEAR(Meet(unitX, air, air, channel36Wavelength).transmitted[0].powerLossDB, -3.545, 0.005);
    MadeOf(m_wall, "", 0.1);
    EXPECT_EQ(Meet(unitX).transmitted[0].powerLossDB, 0);
    EXPECT_EQ(Meet(unitX).reflected[0].powerLossDB, -120);

    // Glass of index 1.5 reflects 4 % head-on. At Brewster's angle only one polarisation is left, with 14.8 %.
    EXPECT_NEAR(FresnelReflectance(1, 2.25), 0.04, 1e-12);
    EXPECT_NEAR(FresnelReflectance(std::cos(std::atan(1.5)), 2.25), 0.1479 / 2, 1e-4);
    EXPECT_EQ(m_wall.getReflectPowerLossREL(PV_LOSS_CONDUCT_THICKNESS, m_incident.get(), 30, 1 / 2.25), 1);
}

TEST_F(ContinuationTest, RaysBendBySnellsLawAndAreTotallyReflectedBeyondTheCriticalAngle) {
    Volume& glass = Glass();
    EXPECT_TRUE(Near(Meet(Heading(45), air, &glass).transmitted[0].direction, Heading(28.1255), 1e-6));
    EXPECT_TRUE(Near(Meet(Heading(28.1255), &glass, air).transmitted[0].direction, Heading(45), 1e-5));
    EXPECT_EQ(Meet(Heading(45), air, &glass).transmitted[0].volumeId, glass.GetSimObjectID());

    // The critical angle is 41.81 degrees.
    m_wall.reflectOn = false;
    Set(m_wall, PN_BARLOSMDL, PV_LOSS_CONDUCT_PERMITTIVITY);
    EXPECT_EQ(Meet(Heading(41.8), &glass, air).transmitted.size(), 1u);
    const ContinuedRays total = Meet(Heading(41.82), &glass, air);
    EXPECT_TRUE(total.transmitted.empty());
    ASSERT_EQ(total.reflected.size(), 1u);
    EXPECT_TRUE(Near(total.reflected[0].direction, Heading(180 - 41.82)));
    EXPECT_EQ(total.reflected[0].powerLossDB, 0);
    EXPECT_EQ(total.reflected[0].power, 1);

    Set(m_wall, PN_BARREFMDL, PV_REFLECT_OFF);
    EXPECT_EQ(Meet(Heading(45), &glass, air).transmitted.size(), 1u);
    EXPECT_TRUE(Meet(unitX, air, &AddVolume()).transmitted.empty());
}

TEST_F(ContinuationTest, AThickWallChargesThePathWithinIt) {
    Volume& body = AddVolume();
    body.SetMedium(SimObject::resources().GetMedium(concrete));
    Interface& back = AddWall({1.2, -100, 0}, {1.2, 100, 0});
    for (Interface* face : {&m_wall, &back}) {
        Set(*face, PN_BARLOSMDL, PV_LOSS_CONDUCT_PERMITTIVITY);
        face->AddVolume(&body);
        face->reflectOn = false;
    }
    Emit({0, 0, 1}, {unitX});
    Propagate();
    ASSERT_EQ(RaysIn(body).size(), 1u);
    ASSERT_EQ(RaysIn(*air).size(), 2u);
    EXPECT_NEAR(RaysIn(*air)[1]->powerLossDB, -0.2 * 47.566, 0.005);
    EXPECT_NEAR(RaysIn(*air)[1]->startPhaseDist, 1 + 0.2 * 2.31133, 1e-5);
}

TEST_F(ContinuationTest, ALossTableGivesTheLossesAndWeakRaysEnd) {
    EXPECT_NEAR(Meet(unitX).reflected[0].powerLossDB, -3.01, 0.005);
    FreqResponseArray table;
    Set(*table.getResponse(NUM_FREQ_2400, PM_MEGA, true), PN_REFLOSS, 6.0);
    Set(*table.getResponse(NUM_FREQ_2400, PM_MEGA, true), PN_TRANSLOSS, 10.0);
    m_wall.lossTable = &table;
    m_wall.halfReflection = true;
    m_wall.transmitRatio = 0.1;
    EXPECT_NEAR(Meet(unitX).reflected[0].powerLossDB, -9.01, 0.005);
    EXPECT_NEAR(Meet(unitX).transmitted[0].powerLossDB, -20, 1e-9);

    // Each ray of a beam takes the losses of its own band, whichever band the beam's first ray has.
    Set(*table.getResponse(NUM_FREQ_5000, PM_MEGA, true), PN_REFLOSS, 2.0);
    Set(*table.getResponse(NUM_FREQ_5000, PM_MEGA, true), PN_TRANSLOSS, 4.0);
    for (const auto& wavelengths :
         {std::array{channel6Wavelength, channel36Wavelength}, std::array{channel36Wavelength, channel6Wavelength}}) {
        BeamQUICK beam;
        for (const double wavelength : wavelengths)
            beam.AddRay(RayToWall(unitX, wavelength).release());
        beam.setRayOwn(true);
        ContinuedRays out;
        m_wall.TransmitRays(*beam.GetRaysp(), out, air, air);
        ASSERT_EQ(out.reflected.size(), 2u);
        ASSERT_EQ(out.transmitted.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            const bool high = wavelengths[i] == channel36Wavelength;
            EXPECT_NEAR(out.reflected[i].powerLossDB, high ? -5.0103 : -9.0103, 1e-4) << i;
            EXPECT_NEAR(out.transmitted[i].powerLossDB, high ? -14 : -20, 1e-9) << i;
        }
    }

    // One metre of free space takes 40.2 dB.
    Set(m_wall, PN_TRCMIN, -55.0);
    EXPECT_EQ(Meet(unitX).reflected.size(), 1u);
    EXPECT_TRUE(Meet(unitX).transmitted.empty());
    Set(m_wall, PN_TRCMIN, -45.0);
    EXPECT_TRUE(Meet(unitX).reflected.empty());
}

TEST_F(ContinuationTest, ABeamOfMixedBandsLosesInTransmissionWhatEachRayLosesAlone) {
    // A beam's continuation works the loss of passing through out once for its rays' wavelength; a ray of another
    // band must come out as it does from a continuation of its own, to the bit.
    FreqResponseArray table;
    Set(*table.getResponse(NUM_FREQ_2400, PM_MEGA, true), PN_TRANSLOSS, 10.0);
    Set(*table.getResponse(NUM_FREQ_5000, PM_MEGA, true), PN_TRANSLOSS, 4.0);
    // Each sets the wall up for one way of losing power, and tells whether the two bands lose differently by it.
    const std::function<bool()> lossModels[] = {
        [this] { return MadeOf(m_wall, concrete, 0.2), true; },
        [this, &table] {
            Set(m_wall, PN_BARLOSMDL, PV_LOSS_DB);
            m_wall.lossTable = &table;
            m_wall.transmitRatio = 0.3;
            return true;
        },
        [this] {
            m_wall.lossTable = nullptr;
            m_wall.transmitRatio = 0.7;
            return false;
        },
    };
    for (std::size_t model = 0; model < std::size(lossModels); ++model) {
        const bool bandsDiffer = lossModels[model]();
        BeamQUICK beam;
        for (const double wavelength :
             {channel6Wavelength, channel36Wavelength, channel36Wavelength, channel6Wavelength})
            beam.AddRay(RayToWall(Heading(10.0 * static_cast<double>(beam.GetRaysCount())), wavelength).release());
        beam.setRayOwn(true);
        ContinuedRays together;
        m_wall.TransmitRays(*beam.GetRaysp(), together, air, air);
        ASSERT_EQ(together.transmitted.size(), 4u) << model;
        for (std::size_t i = 0; i < 4; ++i) {
            ContinuedRays alone;
            m_wall.TransmitRay(beam.getRayFromSeq(static_cast<int>(i)), alone, air, air);
            ASSERT_EQ(alone.transmitted.size(), 1u) << model << " #" << i;
            EXPECT_EQ(together.transmitted[i].powerLossDB, alone.transmitted[0].powerLossDB) << model << " #" << i;
            EXPECT_EQ(together.transmitted[i].power, alone.transmitted[0].power) << model << " #" << i;
        }
        // Where the bands lose differently, a loss kept from the wrong band would show.
        EXPECT_EQ(together.transmitted[0].powerLossDB != together.transmitted[1].powerLossDB, bandsDiffer) << model;
    }
}

TEST_F(ContinuationTest, DiffuseReflectionSpreadsOverAFanOrACone) {
    m_wall.transmitOn = false;
    const std::pair<eParamValue, double> lobesHeadOn[] = {{PV_REFLECT_UNIFORM_DIFFUSE, 0.3183},
                                                          {PV_REFLECT_LAMBERTIAN, 0.2941},
                                                          {PV_REFLECT_DIRECTIVE, 0.8901},
                                                          {PV_REFLECT_SCATTERING, 0.4619}};
    for (const auto& [model, lobeAtRim] : lobesHeadOn) {
        Set(m_wall, PN_BARREFMDL, model);
        const ContinuedRays out = Meet(unitX);
        ASSERT_EQ(out.diffuseGroups.at(0).size(), 46u);
        EXPECT_TRUE(Near(out.diffuseGroups[0][0].direction, Heading(180 + 22.5)));
        EXPECT_NEAR(FromDecibels(out.diffuseGroups[0][0].powerLossDB), 0.5 * lobeAtRim, 1e-4) << model;
    }
    EXPECT_EQ(Meet(Heading(80)).diffuseGroups.at(0).size(), 33u);
    for (const double gap : {50.0, 0.0}) {
        Set(m_wall, PN_RAYGAP, gap);
        EXPECT_EQ(Meet(unitX).diffuseGroups.at(0).size(), 1u);
    }

    Set(root, PN_TRACEDIM, NUM_DIM_3D);
    Set(m_wall, PN_RAYGAP, 10.0);
    m_wall.transmitOn = true;
    const ContinuedRays out = Meet(Heading(30));
    ASSERT_GT(out.diffuseGroups.at(0).size(), 5u);
    ASSERT_GT(out.transmitted.size(), 5u);
    for (const Ray* ray : out.diffuseGroups[0].All())
        EXPECT_LE(AngleDegrees(ray->direction, -unitX), 22.51);
    for (const Ray* ray : out.transmitted.All())
        EXPECT_LE(AngleDegrees(ray->direction, Heading(30)), 22.51);
}

TEST_F(ContinuationTest, ADiffuseConeFollowsItsInterfaceWhenTheAngleOrTheGapChanges) {
    // The wall keeps its spreading array from ray to ray, yet a wall changed after its first ray must spread like a
    // fresh wall with the new settings.
    m_wall.transmitOn = false;
    Set(root, PN_TRACEDIM, NUM_DIM_3D);
    const auto coneOf = [this](Interface& wall) {
        const std::unique_ptr<Ray> incident = RayToWall(unitX);
        ContinuedRays out;
        wall.TransmitRay(incident.get(), out, air, air);
        std::vector<Vec3> directions;
        for (const Ray* ray : out.diffuseGroups.at(0).All())
            directions.push_back(ray->direction);
        return directions;
    };
    const std::pair<double, double> anglesAndGaps[] = {{45, 10}, {90, 10}, {90, 30}, {20, 5}};
    Set(m_wall, PN_BARREFMDL, PV_REFLECT_UNIFORM_DIFFUSE);
    for (const auto& [angle, gap] : anglesAndGaps) {
        Set(m_wall, PN_DIFFANG, angle);
        Set(m_wall, PN_RAYGAP, gap);
        const std::vector<Vec3> reused = coneOf(m_wall);

        Interface& fresh = AddWall({1, -100, 0}, {1, 100, 0});
        fresh.transmitOn = false;
        Set(fresh, PN_BARREFMDL, PV_REFLECT_UNIFORM_DIFFUSE);
        Set(fresh, PN_DIFFANG, angle);
        Set(fresh, PN_RAYGAP, gap);
        const std::vector<Vec3> expected = coneOf(fresh);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(reused.size(), expected.size()) << angle << " " << gap;
        double widestDegrees = 0;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_TRUE(Near(reused[i], expected[i])) << angle << " " << gap << " #" << i;
            widestDegrees = std::max(widestDegrees, AngleDegrees(reused[i], -unitX));
        }
        // The cone opens half its angle about the back-facing normal.
        EXPECT_LE(widestDegrees, angle / 2 + 0.01) << angle << " " << gap;
    }
}

TEST_F(ContinuationTest, AContinuationKeptFromBeamToBeamContinuesAsAFreshOne) {
    // What a ray becomes, every value that its continuation sets or carries over.
    const auto outcome = [](const ContinuedRays& out) {
        std::vector<std::vector<double>> values;
        for (const NewRays* rays : {&out.reflected, &out.transmitted}) {
            for (const Ray* ray : rays->All()) {
                values.push_back({ray->direction.x, ray->direction.y, ray->direction.z, ray->origin.x, ray->power,
                                  ray->powerLossDB, ray->startPhase, ray->startPhaseDist, ray->wavelength,
                                  double(ray->volumeId), double(ray->reflectCount), double(ray->transmitCount),
                                  double(ray->fromInterfaceId), double(rays == &out.reflected)});
            }
        }
        return values;
    };
    const auto beamAt = [this](double wavelength) {
        auto beam = std::make_unique<BeamQUICK>();
        for (const double degrees : {0.0, 30.0, 50.0})
            beam->AddRay(RayToWall(Heading(degrees), wavelength).release());
        beam->setRayOwn(true);
        return beam;
    };
    MadeOf(m_wall, concrete, 0.2);
    Interface& tabled = AddWall({1, -100, 0}, {1, 100, 0});
    Set(tabled, PN_BARLOSMDL, PV_LOSS_CONDUCT_PERMITTIVITY);
    Volume& glass = Glass();
    Volume& flint = AddVolume();
    flint.setRefIndex(1.9);
    Volume& bare = AddVolume(); // neither a medium nor an index: nothing can cross into it
    Volume& dense = AddVolume();
    dense.SetMedium(SimObject::resources().GetMedium(concrete));

    struct Step {
        Interface* interface;
        Volume* nearVolume;
        Volume* farVolume;
        double wavelength;
        bool givesRays;
    };
    // Each beam in turn through one kept continuation; each differs from the one before it in one thing or none.
    const Step steps[] = {
        {&m_wall, air, &glass, channel6Wavelength, true},     {&m_wall, air, &glass, channel6Wavelength, true},
        {&m_wall, air, &flint, channel6Wavelength, true},     {&m_wall, &flint, air, channel6Wavelength, true},
        {&m_wall, air, &dense, channel6Wavelength, true},     {&m_wall, air, &dense, channel36Wavelength, true},
        {&tabled, air, &dense, channel36Wavelength, true},    {&tabled, &dense, air, channel36Wavelength, true},
        {&tabled, &dense, &dense, channel36Wavelength, true}, {&m_wall, &dense, &dense, channel36Wavelength, true},
        {&m_wall, air, &bare, channel6Wavelength, false},     {&m_wall, air, &bare, channel6Wavelength, false},
    };
    MediumMemos memos;
    LastContinuation last(memos);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step& step = steps[i];
        const std::unique_ptr<BeamQUICK> beam = beamAt(step.wavelength);
        ContinuedRays kept;
        ContinuedRays fresh;
        EXPECT_EQ(step.interface->TransmitRays(*beam->GetRaysp(), kept, step.nearVolume, step.farVolume, last),
                  step.givesRays);
        step.interface->TransmitRays(*beam->GetRaysp(), fresh, step.nearVolume, step.farVolume);
        EXPECT_EQ(outcome(kept).empty(), !step.givesRays) << i;
        EXPECT_EQ(outcome(kept), outcome(fresh)) << i;
    }

    // A volume can be given its medium between two beams of an interface, and then rays cross into it.
    bare.SetMedium(SimObject::resources().defaultMedium);
    const std::unique_ptr<BeamQUICK> beam = beamAt(channel6Wavelength);
    ContinuedRays kept;
    ContinuedRays fresh;
    EXPECT_TRUE(m_wall.TransmitRays(*beam->GetRaysp(), kept, air, &bare, last));
    m_wall.TransmitRays(*beam->GetRaysp(), fresh, air, &bare);
    EXPECT_EQ(kept.transmitted.size(), 3u);
    EXPECT_EQ(outcome(kept), outcome(fresh));
}

TEST_F(ContinuationTest, RaysThatMeetAWallAtTheSameAngleLoseWhatEachLosesAlone) {
    // Mirrored headings meet the wall at the same angle to the bit; more angles than a continuation keeps losses for
    // make some take the places of others, and the beam goes twice, the second time the other way round.
    MadeOf(m_wall, concrete, 0.2);
    std::vector<double> headings;
    for (int step = 0; step < 700; ++step) {
        const double degrees = 0.125 * step;
        headings.insert(headings.end(), {degrees, -degrees});
    }
    const auto lossesAlone = [&](std::span<const double> order) {
        std::vector<double> losses;
        for (const double degrees : order)
            losses.push_back(Meet(Heading(degrees)).reflected[0].powerLossDB);
        return losses;
    };
    MediumMemos memos;
    LastContinuation last(memos);
    for (const bool backwards : {false, true}) {
        std::vector<double> order = headings;
        if (backwards)
            std::ranges::reverse(order);
        BeamQUICK beam;
        beam.setRayOwn(true);
        for (const double degrees : order)
            beam.AddRay(RayToWall(Heading(degrees)).release());
        ContinuedRays out;
        ASSERT_TRUE(m_wall.TransmitRays(*beam.GetRaysp(), out, air, air, last));
        ASSERT_EQ(out.reflected.size(), order.size());
        std::vector<double> losses;
        for (const Ray* ray : out.reflected.All())
            losses.push_back(ray->powerLossDB);
        EXPECT_EQ(losses, lossesAlone(order)) << (backwards ? "backwards" : "forwards");
    }
}

TEST_F(ContinuationTest, ARayWithoutATraceLimitEndsBetweenTwoMirrors) {
    m_wall.transmitOn = AddWall({-1, -100, 0}, {-1, 100, 0}).transmitOn = false;
    Emit({0, 0, 1}, {unitX}, Ray::noLimit);
    Propagate();
    // After 40 bounces: 40 x 3.01 dB, and 78.1 dB for 79 m. The next is below -200 dB.
    EXPECT_EQ(RaysIn(*air).size(), 41u);
}

TEST_F(ContinuationTest, EachBeamIsCollectedAndSentOnOnceAndNothingOutlivesTheRun) {
    const int beamsBefore = BeamQUICK::LiveCount();
    Set(m_wall, PN_BARREFMDL, PV_REFLECT_SPECULAR);
    Emit({0, 0, 1}, {Heading(0), Heading(10), Heading(180)}).sourceName = "tx1";
    Emit({0, 0, 1}, {Heading(20)});
    EXPECT_TRUE(air->TransmitRadiation(nullptr));
    ASSERT_EQ(m_wall.beamIds.size(), 2u);
    EXPECT_EQ(GETBEAM(m_wall.beamIds[0])->GetRaysCount(), 2);
    EXPECT_TRUE(m_wall.TransmitRadiation());
    EXPECT_FALSE(m_wall.TransmitRadiation());
    ASSERT_EQ(air->CountReceivedRadiation(), 4);
    EXPECT_EQ(GETBEAM(air->beamIds[1])->sourceName, "tx1");

    const SharedValue stop(true);
    const StopRequest::Scope scope(stop);
    EXPECT_FALSE(Turn());
    Clear();
    EXPECT_EQ(BeamQUICK::LiveCount(), beamsBefore);
}

TEST_F(ContinuationTest, ABeamGoesOnOnlyIfOneOfItsTestRaysDoes) {
    Set(m_wall, PN_BARREFMDL, PV_REFLECT_UNIFORM_DIFFUSE);
    Set(m_wall, PN_RAYGAP, 20.0);
    for (const double testPowerDB : {-300.0, 0.0}) {
        const auto testRay = MakeRay({0, 0, 1}, unitX);
        testRay->sourcePowerDB = testPowerDB;
        testRay->SetLength(m_wall.TestRayHit(testRay.get(), noLimit));
        Emit({0, 0, 1}, {Heading(0), Heading(5)});
        air->TransmitRadiation(nullptr);
        m_wall.ReceiveTestRay(testRay.get());
        EXPECT_EQ(m_wall.TransmitRadiation(), testPowerDB == 0);
        EXPECT_EQ(air->CountReceivedRadiation(), testPowerDB == 0 ? 3 : 0);
        Clear();
    }
}

TEST_F(ContinuationTest, TestRaysThatNoNewBeamTakesEndWithTheirBeam) {
    // The first beam's own rays are too weak to pass the wall and its test ray is not, so no new beam takes what that
    // test ray becomes; the second beam's new beam must get the second test ray's continuation alone.
    m_wall.reflectOn = false;
    std::vector<std::unique_ptr<Ray>> testRays;
    for (const double raysPowerDB : {-300.0, 0.0}) {
        for (Ray* ray : *Emit({0, 0, 1}, {Heading(0), Heading(5)}).GetRaysVecp())
            ray->sourcePowerDB = raysPowerDB;
        air->TransmitRadiation(nullptr);
        auto& testRay = testRays.emplace_back(MakeRay({0, 0, 1}, unitX));
        testRay->SetLength(m_wall.TestRayHit(testRay.get(), noLimit));
        m_wall.ReceiveTestRay(testRay.get());
    }
    ASSERT_EQ(m_wall.beamIds.size(), 2u);
    EXPECT_TRUE(m_wall.TransmitRadiation());
    ASSERT_EQ(air->beamIds.size(), 1u);
    const BeamQUICK& launched = *GETBEAM(air->beamIds[0]);
    EXPECT_EQ(launched.GetRaysCount(), 2);
    ASSERT_EQ(launched.GetTestRaysCount(), 1);
    EXPECT_EQ(launched.GetTestRaysp()->begin()->second->getPrevRay(), testRays[1].get());
    Clear();
}

} // namespace

// A list whose rays partly went to a beam before a failure deletes only the others, or the beam's would go twice.
TEST(NewRays, DeletesOnlyTheRaysThatItWasNotToldHaveAnotherOwner) {
    auto* beam = new BeamQUICK();
    NewRays rays;
    for (double x : {1.0, 2.0, 3.0}) {
        auto ray = std::make_unique<Ray>();
        ray->Set(VectorQUICK(0, 0, 0), VectorQUICK(x, 0, 0));
        beam->AddRay(ray.get());
        rays.Add(std::move(ray));
    }
    Ray* kept = &rays[1];
    rays.Forget(1, 2);
    rays.clear();
    // A ray that is deleted strikes itself off its beam.
    ASSERT_EQ(beam->GetRaysCount(), 1);
    EXPECT_EQ(beam->getRayFromSeq(0), kept);
    EXPECT_TRUE(DELETEBEAM(beam->beamId));
}
