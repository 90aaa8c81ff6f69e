#include "engine/propagation/EMSource.h"

#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/BeamQUICK.h"
#include "engine/surfaces/Volume.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

namespace {

class Source : public testing::Test {
protected:
    void SetUp() override {
        volume.Initialize();
        Configure(source, "hall");
    }

    void Configure(EMSource& radio, const std::string& name) {
        radio.Initialize();
        radio.SetName(name);
        radio.GetLayout()->setToCentre(Coordinates(1.0, 2.0, 3.0));
        radio.GetLayout()->setQuickSet(true);
        radio.SetQuickParameterValue(PN_TYP, PV_SOURCE_POINT);
        radio.SetQuickParameterValue(PN_FREQ, NUM_FREQ_2400, PU_HZ, PM_MEGA);
        radio.SetQuickParameterValue(PN_FREQBAND, PV_BAND_5_GHZ);
        radio.SetQuickParameterValue(PN_FREQCHAN, PV_CHANNEL5_8);
        radio.SetQuickParameterValue(PN_PWRWATT, NUM_THOUSAND_100, PU_WAT, PM_MILLI);
        radio.SetQuickParameterValue(PN_GAINTX, 10.0);
        radio.SetQuickParameterValue(PN_RPAT, PV_PATTERN_OMNIDIRECTIONAL);
        radio.SetQuickParameterValue(PN_TRLIM, 6);
        radio.SetQuickParameterValue(PN_ARRSHA, PV_LAYOUT_CIRCLE_EMPTY);
        radio.SetQuickParameterValue(PN_ANG, 180.0);
        radio.SetQuickParameterValue(PN_RAYGAP, 2.0);
    }

    void Spread(eParamValue shape, double opening, double gap) {
        source.SetQuickParameterValue(PN_ARRSHA, shape);
        source.SetQuickParameterValue(PN_ANG, opening);
        source.SetQuickParameterValue(PN_RAYGAP, gap);
    }

    void Aim(double azimuth, double tilt) {
        source.SetQuickParameterValue(PN_RPAT, PV_PATTERN_HPBW);
        for (const auto& [name, value] : {std::pair{PN_HPBWH, 60.0},
                                          {PN_HPBWV, 40.0},
                                          {PN_GAINMIN, -30.0},
                                          {PN_GAINROT, azimuth},
                                          {PN_GAINTLT, tilt}})
            source.SetQuickParameterValue(name, value);
    }

    const BeamQUICK& Emit(EMSource& from) {
        from.QuickSetToChildren(true);
        from.SetVolume(&volume);
        EXPECT_TRUE(from.TransmitRadiation());
        return *GETBEAM(volume.beamIds.back());
    }

    static const Ray& Strongest(const BeamQUICK& beam) {
        return **std::ranges::max_element(*beam.GetRaysVecp(), {}, &Ray::sourcePowerDB);
    }

    Volume volume;
    EMSource source;
};

TEST_F(Source, EmitsOnceWithItsPowerChannelAndPlace) {
    const BeamQUICK& beam = Emit(source);
    EXPECT_FALSE(source.TransmitRadiation());
    EXPECT_EQ(beam.sourceName, "hall");
    ASSERT_EQ(beam.GetRaysCount(), 180);
    const Ray& ray = *beam.getRayFromId(45);
    EXPECT_EQ(Vec3(ray.origin), Vec3(1, 2, 3));
    EXPECT_NEAR(ray.direction.x, 1, 1e-12);
    EXPECT_NEAR(ray.sourcePowerDB, 0, 1e-12);
    EXPECT_NEAR(ray.power, 1, 1e-12);
    EXPECT_NEAR(ray.GetFrequency(), 5040e6, 1);
    EXPECT_EQ(ray.traceLimit, 6);
    EXPECT_EQ(ray.volumeId, volume.GetSimObjectID());
}

TEST_F(Source, ItsBeamsKeepTheNameTheyWereGivenAfterTheSourceIsRenamedOrGone) {
    // Longer than a string holds without allocating, so the beam cannot be reading a copy in place.
    const std::string longName = "the radio above the reception desk, second floor, east wing";
    auto other = std::make_unique<EMSource>();
    Configure(*other, longName);
    const BeamQUICK& fromOther = Emit(*other);
    const BeamQUICK& fromHall = Emit(source);

    source.SetName("lobby");
    other->SetName("renamed");
    other.reset();
    EXPECT_EQ(fromHall.sourceName, "hall");
    EXPECT_EQ(fromOther.sourceName, longName);
    EXPECT_EQ(std::string_view(fromOther.sourceName), longName);
}

TEST_F(Source, LaunchesAsManyRaysAsItsGapGivesAndKeepsNoOldBeams) {
    for (const auto& [gap, count] : {std::pair{6.0, 1133}, {3.0, 4557}}) {
        Spread(PV_LAYOUT_CIRCLE_FULL, 360, gap);
        EXPECT_EQ(Emit(source).GetRaysCount(), count);
    }
    volume.ClearReceivedRadiation();
    const int beams = BeamQUICK::LiveCount();
    source.InitialTransmit(true);
    source.TransmitRadiation();
    volume.ClearReceivedRadiation();
    EXPECT_EQ(BeamQUICK::LiveCount(), beams);
}

TEST_F(Source, TurnsItsBeamTowardsYAndTiltsItDown) {
    Spread(PV_LAYOUT_CIRCLE_FULL, 360, 3);
    Aim(90, 30);
    const Ray& ray = Strongest(Emit(source));
    EXPECT_LT(ray.direction.Angle({0, std::sqrt(0.75), -0.5}), 2);
}

TEST_F(Source, TiltsOnlyTheAntennaOfARing) {
    Aim(90, 20);
    const BeamQUICK& beam = Emit(source);
    for (const Ray* ray : *beam.GetRaysVecp())
        EXPECT_NEAR(ray->direction.z, 0, 1e-12);
    EXPECT_NEAR(Strongest(beam).direction.y, 1, 1e-12);
    EXPECT_NEAR(Strongest(beam).sourcePowerDB, -3, 1e-9);
}

TEST_F(Source, ItsAntennaTurnsWithItFromTheFirstRunOn) {
    Aim(0, 0);
    Layout& placement = *source.GetLayout();
    placement.rotation = placement.CreateChild<Rotation>(Coordinates(0.0, 0.0, 0.0), Direction(0.0, 0.0, 1.0), 90.0);
    source.ApplyTransformation(true);
    for (int run = 0; run < 2; ++run) {
        const Ray& ray = Strongest(Emit(source));
        EXPECT_NEAR(ray.direction.y, 1, 1e-9) << run;
        EXPECT_NEAR(ray.sourcePowerDB, 0, 1e-6) << run;
        source.ApplyTransformation(true);
    }
}

TEST_F(Source, APlaneSendsParallelRaysFromAllOverIt) {
    source.SetQuickParameterValue(PN_TYP, PV_SOURCE_PLANE);
    source.SetQuickParameterValue(PN_ARRSHA, PV_LAYOUT_LINE);
    source.SetQuickParameterValue(PN_CNT, 3);
    source.SetQuickParameterValue(PN_SIZ, 2.0);
    source.RemoveParameter(PN_RAYGAP);
    const BeamQUICK& beam = Emit(source);
    ASSERT_EQ(beam.GetRaysCount(), 3);
    EXPECT_EQ(Vec3(beam.getRayFromId(1)->origin), Vec3(1, 2, 3));
    EXPECT_NEAR(beam.getRayFromId(0)->origin.diff(beam.getRayFromId(2)->origin), 2, 1e-12);
    for (const Ray* ray : *beam.GetRaysVecp())
        EXPECT_EQ(Vec3(ray->direction), unitZ);

    Direction heading(3);
    source.GetRadiation()->GetDirection(heading);
    EXPECT_EQ(Vec3(heading), unitZ);
}

TEST_F(Source, ACopyOfItsRadiationHasRaysOfItsOwn) {
    Emit(source);
    EMRadiation copy;
    copy.Copy(source.GetRadiation());
    source.Empty();
    EXPECT_EQ(source.GetRadiation()->GetRayCount(), 0);
    ASSERT_EQ(copy.GetRayCount(), 180);
    EXPECT_EQ(copy.GetBeamsCount(), 1);
    EXPECT_NEAR(copy.GetWorkingBeams().at(0)->getRayFromId(45)->direction.x, 1, 1e-12);
}

TEST_F(Source, MakesNoRaysOnceAStopIsPending) {
    Spread(PV_LAYOUT_CIRCLE_FULL, 360, 3);
    for (const int threads : {1, 4}) {
        WorkerPool pool(threads);
        const WorkerPool::Scope onPool(&pool);
        const SharedValue stop(true);
        const StopRequest::Scope scope(stop);
        source.QuickSetToChildren(true);
        source.SetVolume(&volume);
        source.TransmitRadiation();
        EXPECT_EQ(source.GetRadiation()->GetRayCount(), 0) << threads;
        EXPECT_TRUE(volume.beamIds.empty()) << threads;
    }
}

// Each value of each ray as bits, in the beam's order, with its key; and the tri-rays' weights.
std::vector<std::uint64_t> Fingerprint(const BeamQUICK& beam) {
    std::vector<std::uint64_t> values;
    const auto add = [&values](std::initializer_list<double> numbers) {
        for (const double number : numbers)
            values.push_back(std::bit_cast<std::uint64_t>(number));
    };
    for (const auto& [key, ray] : *beam.GetRaysp()) {
        for (const CoordQUICK& vector : {ray->origin.Quick(), CoordQUICK(ray->direction.Quick()), ray->End().Quick()})
            add({vector.x, vector.y, vector.z});
        add({ray->length, ray->sourcePowerDB, ray->power, ray->wavelength, ray->startPhase, ray->startPhaseDist});
        for (const int count : {key, ray->beamRayId, ray->volumeId, ray->traceLimit, ray->reflectLimit,
                                ray->transmitLimit, ray->traceCount})
            add({static_cast<double>(count)});
    }
    for (const TriRay& triRay : *beam.GetTriRaysp())
        add({triRay.weight, triRay.share, static_cast<double>(triRay.rayIds[0])});
    return values;
}

// The threads set up the rays that the calculation's thread makes; each has to come out as it does alone.
TEST_F(Source, EmitsTheSameRaysInTheSameOrderOnAPoolAsAlone) {
    const auto sphere = [this] { Spread(PV_LAYOUT_CIRCLE_FULL, 360, 3); };
    const auto plane = [this] {
        source.SetQuickParameterValue(PN_TYP, PV_SOURCE_PLANE);
        source.SetQuickParameterValue(PN_ARRSHA, PV_LAYOUT_SQUARE_FULL);
        source.SetQuickParameterValue(PN_CNT, 400);
        source.SetQuickParameterValue(PN_SIZ, 2.0);
        source.RemoveParameter(PN_RAYGAP);
        Aim(30, 15);
    };
    for (const auto& [name, arrange] :
         {std::pair<const char*, std::function<void()>>{"ring", [] {}},
          {"sphere", sphere},
          {"aimed", [&] { sphere(), Aim(40, 10); }},
          {"tilted ring", [this] { Spread(PV_LAYOUT_CIRCLE_EMPTY, 180, 2), Aim(90, 20); }},
          {"plane", plane}}) {
        arrange();
        const std::vector<std::uint64_t> alone = Fingerprint(Emit(source));
        const std::vector<std::uint64_t> kept = Fingerprint(*source.GetRadiation()->GetWorkingBeams().at(0));
        WorkerPool pool(4);
        const WorkerPool::Scope onPool(&pool);
        source.InitialTransmit(true);
        EXPECT_EQ(Fingerprint(Emit(source)), alone) << name;
        EXPECT_EQ(Fingerprint(*source.GetRadiation()->GetWorkingBeams().at(0)), kept) << name;
        EXPECT_GT(alone.size(), 100u) << name;
    }
}

TEST_F(Source, MovesAChannelOfTheOtherBandToTheFirstOfItsOwn) {
    source.SetQuickParameterValue(PN_FREQBAND, PV_BAND_2_4_GHZ);
    EXPECT_NEAR(Emit(source).getRayFromId(0)->GetFrequency(), 2412e6, 1);
    source.SetQuickParameterValue(PN_FREQBAND, PV_BAND_NONE);
    source.SetQuickParameterValue(PN_FREQ, 900.0, PU_HZ, PM_MEGA);
    EXPECT_NEAR(Emit(source).getRayFromId(0)->GetFrequency(), 900e6, 1);
    EXPECT_TRUE(source.TestParameterValue(PN_FREQCHAN, PV_CHANNEL_NONE));
}

TEST_F(Source, SendsAShareOfItsRaysAhead) {
    source.SetQuickParameterValue(PN_CNT, 10);
    source.SetQuickParameterValue(PN_TRAT, 0.25);
    source.RemoveParameter(PN_RAYGAP);
    EXPECT_EQ(Emit(source).GetRaysCount(), 10);
    std::vector<Ray*> testRays;
    EXPECT_TRUE(source.TransmitTestRays(&testRays));
    EXPECT_FALSE(source.TransmitTestRays(&testRays));
    EXPECT_EQ(testRays.size(), 2u);
    for (const Ray* ray : testRays)
        delete ray;
}

TEST_F(Source, BadSettingsGiveFewRaysAndFinitePowers) {
    source.SetQuickParameterValue(PN_PWRWATT, 0.0);
    source.SetQuickParameterValue(PN_RPAT, PV_PATTERN_FROM_FILE);
    source.SetQuickParameterValue(PN_RPFIL, "missing.pat");
    for (const double gap : {0.0, -1.0, 1e-9, 400.0}) {
        Spread(PV_LAYOUT_CIRCLE_FULL, 360, gap);
        const BeamQUICK& beam = Emit(source);
        EXPECT_LE(beam.GetRaysCount(), 1) << gap;
        for (const Ray* ray : *beam.GetRaysVecp())
            EXPECT_EQ(ray->sourcePowerDB, -110);
    }
}

TEST_F(Source, EmitsTheSameAfterSavingAndLoading) {
    Aim(40, 10);
    const Ray& saved = Strongest(Emit(source));
    CElement element;
    source.ToXml(&element, false);
    EMSource loaded;
    ASSERT_TRUE(loaded.FromXml(&element));
    const Ray& ray = Strongest(Emit(loaded));
    EXPECT_TRUE(ray.equals(&saved));
    EXPECT_EQ(ray.sourcePowerDB, saved.sourcePowerDB);
    EXPECT_EQ(ray.wavelength, saved.wavelength);
    EXPECT_EQ(EMSource::sourceList(), (std::vector{&source, &loaded}));
}

TEST_F(Source, DrawsAllItsRaysOrTheSuccessfulOnesUpToTheirTarget) {
    source.SetQuickParameterValue(PN_TRACERENDERAS, PV_RENDER_SUCCESS_PATH);
    Emit(source);
    EMRadiation& radiation = *source.GetRadiation();
    Ray& ray = *radiation.GetWorkingBeams().at(0)->getRayFromId(45);
    ray.raySuccess = true;
    ray.successDist = 4;
    const auto drawn = [&] {
        ObjectRenderList records;
        radiation.ToRenderData(&records);
        return records.at(0)->vertexData;
    };
    EXPECT_EQ(drawn(), (std::vector<float>{0.9F, 0, 0, 1, 2, 3, 0.9F, 0, 0, 5, 2, 3}));
    radiation.RemoveParameter(PN_TRACERENDERAS);
    EXPECT_EQ(drawn().size(), 180u * 2 * 6);
}

TEST_F(Source, ItsPulsePeaksAfterItsDuration) {
    constexpr double periodS = 1 / 5040e6;
    source.QuickSetToChildren(true);
    EXPECT_NEAR(source.GetFieldValue(nullptr, periodS / 4), 1, 1e-9);
    source.SetQuickParameterValue(PN_WAVFRM, PV_WAVE_FLAT);
    source.SetQuickParameterValue(PN_WAVLOP, PV_ENVELOPE_GAUSSIAN);
    source.SetQuickParameterValue(PN_WAVDUR, NUM_HUNDRED_10);
    source.QuickSetToChildren(true);
    EXPECT_NEAR(source.GetFieldValue(nullptr, 10 * periodS), 1, 1e-9);
    EXPECT_NEAR(source.GetFieldValue(nullptr, 15 * periodS), std::exp(-1), 1e-9);
}

} // namespace
