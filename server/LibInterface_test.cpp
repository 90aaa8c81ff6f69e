#include "engine/propagation/RayMemory.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/Volume.h"
#include "server/CInterface.h"
#include "server/LibInterface.h"
#include "server/SystemBuilder.h"
#include "server/SystemCheck.h"
#include "tests/support/SampleSystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

namespace {

template <class Record>
int Length(const Record* head) {
    int length = 0;
    for (; head; head = head->next)
        ++length;
    return length;
}

TEST(LibInterface, DescribesTheCatalogue) {
    const LibInterface engine;
    std::vector<std::string> materials;
    engine.GetMaterialDescriptions(materials);
    EXPECT_EQ(materials.at(MEDIUM_METAL), "material Metal (ITU) details from ITU documentation: \n"
                                          "ralative permittivity a = 1 , b =0\n"
                                          "ralative permeability a = 1\n"
                                          "condictivity c = 1e+07 , d =0\n");
    std::vector<std::string> accessPoints;
    engine.GetAPDescriptions(accessPoints);
    EXPECT_EQ(accessPoints.at(3), "brand = Aruba\nname = Aruba 303 Series\ndescription = Enterprise AP\nlink = \n"
                                  "standards = 802.11a/b/g/n/ac\nfrequency = 2400MHz, 5000MHz, \n"
                                  "bandwidth = 20MHz, 40MHz, 80MHz, \nradiationPattern = \nantennas = 2\n"
                                  "mimo = 2x2 su/mu mimo\ngain = 2.1dBi@2400MHz, 5.7dBi@5000MHz, \n");
    std::vector<std::string> antennas;
    engine.GetAntennaDescriptions(antennas);
    EXPECT_TRUE(antennas.at(3).ends_with("frequency = 2400MHz, \nhBeamWidth = -1deg@2400MHz, \n"
                                         "vBeamWidth = 32deg@2400MHz, \ngain = 5.5dBi@2400MHz, \n"));
}

TEST(LibInterface, AgreesWithTheBuildersFreeSpaceEstimate) {
    const e_Vector_ radio{1, 2, 5};
    LibInterface engine;
    engine.SetSystem(std::make_unique<System_>(
        SystemBuilder().GetSystemFromParams({.apLocation = &radio, .sampleCount = 9}).release()));
    engine.SetSystem(std::make_unique<System_>(engine.GetSystem()));
    ASSERT_TRUE(engine.BeginUpdate(false, true));
    ASSERT_TRUE(engine.UpdateSuccessful());
    EXPECT_FALSE(engine.UpdateFailed());
    ASSERT_EQ(Length(engine.GetSystem()->samplePoints), 9);
    // The estimate is for 2400 MHz and the radio sends at 2412 MHz.
    for (const e_SamplePoint_* sample = engine.GetSystem()->samplePoints; sample; sample = sample->next)
        EXPECT_NEAR(sample->receivedPower_dBm, sample->expectedPower_dBm - 0.04, 0.1);
}

TEST(LibInterface, ARefusedSystemIsCompleteAndFailed) {
    LibInterface engine;
    EXPECT_FALSE(engine.UpdateComplete());
    EXPECT_FALSE(engine.BeginUpdate(true, false));
    EXPECT_TRUE(engine.UpdateComplete());
    EXPECT_TRUE(engine.UpdateFailed());
    EXPECT_FALSE(engine.UpdateSuccessful());
}

TEST(LibInterface, DeletesALargeSceneOnceTheResultsAreInTheRecordAndStillAnswersForThem) {
    // 2 x 2 rooms have 12 walls of one segment each.
    std::vector<double> powers;
    for (const auto& [deletedFrom, deleted] : {std::pair{12, true}, {13, false}}) {
        LibInterface engine;
        engine.SetSceneDeletedFrom(deletedFrom);
        engine.SetSystem(std::make_unique<System_>(OfficeFloor(2, 2, 20).release()));
        ASSERT_TRUE(engine.BeginUpdate(false, false));
        ASSERT_FALSE(Interface::interfaceList().empty());
        ASSERT_TRUE(engine.UpdateSuccessful());
        EXPECT_EQ(Interface::interfaceList().empty(), deleted);
        EXPECT_EQ(Volume::volumeMap().empty(), deleted);
        const e_SamplePoint_* sample = engine.GetSystem()->samplePoints;
        ASSERT_NE(sample, nullptr);
        EXPECT_NE(sample->receivedPower_dBm, 0); // what a record holds before it has a result
        powers.push_back(sample->receivedPower_dBm);
        // Asking again leaves the record as it was.
        EXPECT_TRUE(engine.UpdateComplete() && engine.UpdateSuccessful() && !engine.UpdateFailed());
        EXPECT_EQ(sample->receivedPower_dBm, powers.back());
        EXPECT_EQ(engine.ClearResults(), !deleted);
        // Cleared, the update is over whether its scene went early or only now.
        EXPECT_FALSE(engine.UpdateComplete() || engine.UpdateSuccessful()) << deletedFrom;
    }
    EXPECT_EQ(powers[0], powers[1]);
}

TEST(LibInterface, ARunThatOutgrowsItsMemoryFailsWithAReasonAndTheNextOneWorks) {
    const std::size_t usualLimit = SetRayMemoryLimit(4 << 20);
    LibInterface engine;
    for (const int traceLimit : {std::numeric_limits<int>::max(), 2}) {
        SystemPtr system = OfficeFloor(2, 2, 20);
        system->traceLimit = traceLimit;
        engine.SetSystem(std::make_unique<System_>(system.release()));
        testing::internal::CaptureStderr();
        EXPECT_TRUE(engine.BeginUpdate(false, false));
        EXPECT_EQ(engine.UpdateSuccessful(), traceLimit == 2);
        EXPECT_EQ(engine.UpdateFailed(), traceLimit != 2);
        const std::string errors = testing::internal::GetCapturedStderr();
        EXPECT_EQ(errors.find("traceLimit") == std::string::npos, traceLimit == 2) << errors;
    }
    SetRayMemoryLimit(usualLimit);
}

TEST(SystemBuilder, MakesItsLayouts) {
    const SystemBuilder builder;
    EXPECT_FALSE(builder.GetSystem(7) || builder.GetSystem(-1) || builder.GetSystemFromFile("missing.xml"));
    for (const auto& [number, walls] : {std::pair{2, 0}, {4, 2}, {5, 7}, {6, 13}})
        EXPECT_EQ(Length(builder.GetSystem(number)->barriers), walls);

    const SystemPtr office = builder.GetCustomSystem();
    EXPECT_EQ(Length(office->barriers), 40);
    EXPECT_EQ(Length(office->samplePoints), 100);
    const e_SamplePoint_& third = *office->samplePoints->next->next;
    EXPECT_EQ(std::tuple(third.location.x, third.location.y, third.expectedPower_dBm), std::tuple(1.75, 8.75, -58));
}

TEST(CInterface, ComparesAndRoundTripsRecords) {
    const SystemPtr office = SystemBuilder().GetCustomSystem();
    const SystemPtr copy(SystemFromXML(SystemToXML(office.get())));
    copy->rayGap = 9;
    EXPECT_TRUE(EqualSystems(office.get(), copy.get()));
    copy->barriers->next->points->next->next = GetNewVector(0, 0, 0);
    EXPECT_FALSE(EqualSystems(office.get(), copy.get()));
    ClearSystem(copy.get());
    EXPECT_TRUE(EqualSystems(copy.get(), SystemPtr(GetNewSystem()).get()));
    EXPECT_EQ(SystemFromXML("no XML"), nullptr);
}

TEST(CInterface, RunsRoundsOnOneRecordAndFreesItOnce) {
    EXPECT_FALSE(BeginUpdate() || UpdateComplete() || GetSystem() || GetMaterialNames());
    ASSERT_TRUE(BeginInterface());
    EXPECT_STREQ(GetLibVersion(), "Kestrane_Voxtra_00.10.05");
    testing::internal::CaptureStdout();
    EXPECT_EQ(GetMaterialNames(), GetMaterialNames());
    EXPECT_NE(GetMaterialDescriptions(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "the host program's output is its own";
    EXPECT_STREQ(GetMaterialNames()->next->text, "Concrete (ITU)");
    // The models and antennas of the catalogue, in the order of the server's own lists.
    const auto texts = [](const e_StringList_* list) {
        std::vector<std::string> read;
        for (; list; list = list->next)
            read.emplace_back(list->text ? list->text : "(null)");
        return read;
    };
    const LibInterface reference;
    const std::pair<e_StringList_* (*)(), bool (LibInterface::*)(std::vector<std::string>&) const> lists[] = {
        {GetAPNames, &LibInterface::GetAPNames},
        {GetAPDescriptions, &LibInterface::GetAPDescriptions},
        {GetAntennaNames, &LibInterface::GetAntennaNames},
        {GetAntennaDescriptions, &LibInterface::GetAntennaDescriptions},
    };
    for (const auto& [list, ofServer] : lists) {
        std::vector<std::string> expected;
        ASSERT_TRUE((reference.*ofServer)(expected));
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(list(), list());
        EXPECT_EQ(texts(list()), expected);
    }

    e_System_* system = SystemBuilder().GetCustomSystem().release();
    std::vector<double> powers;
    for (const double watts : {0.01, 0.1}) {
        system->accessPoints->power = watts;
        ASSERT_TRUE(SetSystem(system) && BeginUpdate());
        while (!UpdateComplete())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(UpdateSuccessful());
        powers.push_back(GetSystem()->samplePoints->receivedPower_dBm);
    }
    EXPECT_NEAR(powers[1] - powers[0], 10, 1e-9);
    EXPECT_EQ(system->accessPoints->location.z, 0);

    BeginUpdate();
    EXPECT_TRUE(EndInterface());
}

} // namespace

namespace {

/// Whether the engine refuses the system while the scene may take `limitMb`, and with what reason.
std::string RefusalUnder(int limitMb, SystemPtr system) {
    const std::size_t usualLimit = SetSceneMemoryLimit(std::size_t(limitMb) << 20);
    LibInterface engine;
    engine.SetSystem(std::make_unique<System_>(system.release()));
    testing::internal::CaptureStderr();
    const bool started = engine.BeginUpdate(false, false);
    const bool failed = engine.UpdateFailed();
    const std::string errors = testing::internal::GetCapturedStderr();
    SetSceneMemoryLimit(usualLimit);
    EXPECT_EQ(started, !failed) << errors;
    return started ? "" : errors;
}

TEST(LibInterface, ABuildingTooLargeForTheMachineIsRefusedWithAReason) {
    // 10 x 6 rooms have 136 walls of one segment each: 2.1 MB of scene at 16 KB a thin segment, and 21.3 MB at 160 KB
    // a thick one.
    const struct {
        bool thin;
        int limitMb;
        const char* refusal; ///< Null where the building is accepted.
    } cases[] = {
        {true, 2, "its 136 walls, 0 radios and 0 sample points would take about 2 MB, more than the 2 MB"},
        {true, 3, nullptr},
        {false, 21, "its 136 walls, 0 radios and 0 sample points would take about 21 MB, more than the 21 MB"},
        {false, 22, nullptr},
    };
    for (const auto& [thin, limitMb, refusal] : cases) {
        SystemPtr system = OfficeFloor(10, 6, 30);
        DeleteList(std::exchange(system->accessPoints, nullptr));
        DeleteList(std::exchange(system->samplePoints, nullptr));
        for (e_Barrier_* wall = system->barriers; wall; wall = wall->next)
            wall->thinBarrier = thin;
        const std::string errors = RefusalUnder(limitMb, std::move(system));
        if (refusal)
            EXPECT_NE(errors.find(refusal), std::string::npos) << errors;
        else
            EXPECT_EQ(errors, "");
    }
}

TEST(LibInterface, RadiosAndSamplePointsCountTowardsTheSceneToo) {
    // A sample point is reckoned at 16 KB, and a radio at 96 KB and 1 KB for each ray that it starts with: 36 in the
    // plane at a ray gap of 10 degrees, and 36 x 36 / pi = 412 in space.
    const auto system = [](int radios, int samples, bool only2d) {
        SystemPtr made(NewSystem());
        made->xMax = made->yMax = 10;
        made->rayGap = 10;
        made->only2d = only2d;
        for (int radio = 0; radio < radios; ++radio)
            SetVec(&NewAccessPoint(made.get())->location, 1, 1 + radio * 0.01, 1);
        ListAppender points(made->samplePoints);
        for (int sample = 0; sample < samples; ++sample)
            SetVec(&points.Append().location, 5, 5, 1);
        return made;
    };
    const struct {
        int radios;
        int samples;
        bool only2d;
        int limitMb;
        const char* refusal; ///< Null where the system is accepted.
    } cases[] = {
        // 1,000 x 16 KB = 15.6 MB
        {0, 1000, true, 15, "its 0 walls, 0 radios and 1000 sample points would take about 15 MB, more than the 15"},
        {0, 1000, true, 16, nullptr},
        // 50 x (96 + 36) KB = 6.4 MB
        {50, 0, true, 6, "its 0 walls, 50 radios and 0 sample points would take about 6 MB, more than the 6 MB"},
        {50, 0, true, 7, nullptr},
        // 10 x (96 + 412) KB = 5.0 MB, and one sample point more
        {10, 1, false, 4, "its 0 walls, 10 radios and 1 sample point would take about 4 MB, more than the 4 MB"},
        {10, 1, false, 5, nullptr},
    };
    for (const auto& [radios, samples, only2d, limitMb, refusal] : cases) {
        const std::string errors = RefusalUnder(limitMb, system(radios, samples, only2d));
        if (refusal)
            EXPECT_NE(errors.find(refusal), std::string::npos) << errors;
        else
            EXPECT_EQ(errors, "");
    }

    // However much memory the machine has, no building needs more than these.
    constexpr int enough = 1 << 20; // a terabyte
    EXPECT_NE(RefusalUnder(enough, system(1001, 1, true)).find("its 1001 radios are more than the 1000"),
              std::string::npos);
    EXPECT_NE(RefusalUnder(enough, system(1, 100'001, true)).find("its 100001 sample points are more than the 100000"),
              std::string::npos);
}

TEST(SystemCheck, CountsOneSegmentForAWallOfTwoCornersOrFewerAndOneMoreForEachFurtherCorner) {
    const SystemPtr system(NewSystem());
    std::size_t total = 0;
    for (const auto& [corners, segments] : {std::pair{0, 1}, {1, 1}, {2, 1}, {3, 2}, {5, 4}}) {
        e_Barrier_* wall = NewBarrier(system.get());
        e_Vector_** next = &wall->points;
        for (int corner = 0; corner < corners; ++corner) {
            *next = NewVector(corner, 0, 0);
            next = &(*next)->next;
        }
        EXPECT_EQ(WallSegments(*wall), std::size_t(segments)) << corners;
        total += segments;
    }
    EXPECT_EQ(WallSegments(*system), total);
}

} // namespace
