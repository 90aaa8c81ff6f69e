#include "app/document/plan/Catalogues.h"
#include "app/document/plan/PlanXml.h"
#include "app/document/sample/SampleSurvey.h"
#include "app/shell/base/Files.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

TEST(CBarriers, IdsRiseAndOnlyTheLatestCanBeTakenBack) {
    CBarriers barriers;
    const auto add = [&](int id) {
        _Barrier barrier;
        barrier.id = id;
        return barriers.Add(barrier);
    };
    EXPECT_EQ(add(-1), 0);
    EXPECT_EQ(add(7), 7);
    EXPECT_EQ(add(-1), 8);
    barriers.Remove(8);
    barriers.CancelId(8);
    EXPECT_EQ(add(-1), 8);
    add(3);
    barriers.CancelId(3);
    EXPECT_EQ(add(-1), 9) << "8 is still in use";
}

TEST(CRadios, NameWhatHasNoNameAndCompareWithoutIt) {
    CRadios radios;
    _RadioInfo radio;
    radio.channel = 6;
    radio.gain = 2.5;
    radio.pattern = AntennaPattern::Dipole;
    EXPECT_EQ(radios.AddRadio(radio), 0);
    EXPECT_EQ(radio.name, "Radio Ch 6 20mW 2.5dB Dipole");
    _RadioInfo renamed = radio;
    renamed.name = "Hall";
    EXPECT_TRUE(renamed == radio);
    renamed.id = 4;
    EXPECT_FALSE(radios.UpdateRadio(renamed));
    EXPECT_EQ(radios.FindOtherRadioOfAP(0, -1).id, -1);
}

TEST(CRadios, IdsGrowPastAnyGivenOneAndStartAgainAfterClearing) {
    CRadios radios;
    const auto add = [&](int id, const QString& name = {}) {
        _RadioInfo radio;
        radio.id = id;
        radio.name = name;
        return radios.AddRadio(radio);
    };
    EXPECT_EQ(add(-1), 0);
    EXPECT_EQ(add(-1), 1);
    EXPECT_EQ(add(7, "Lobby"), 7);
    EXPECT_EQ(add(3), 3);
    EXPECT_EQ(add(-1), 8);
    EXPECT_EQ(radios.LastAddedId(), 8);
    _RadioInfo lobby;
    ASSERT_TRUE(radios.GetRadio(7, lobby));
    EXPECT_EQ(lobby.name, "Lobby");
    EXPECT_EQ(radios.GetCount(), 5);

    _RadioInfo untouched;
    untouched.channel = 11;
    EXPECT_FALSE(radios.GetRadio(-1, untouched));
    EXPECT_EQ(untouched.channel, 11);
    EXPECT_EQ(radios.TakeRadio(42).id, -1);
    EXPECT_EQ(radios.GetCount(), 5);

    radios.Clear();
    EXPECT_EQ(std::pair(radios.GetCount(), radios.LastAddedId()), std::pair(0, -1));
    EXPECT_EQ(add(-1), 0);
}

TEST(Catalogues, ShippedTablesLoadAndPercentagesFollowTheCeiling) {
    EXPECT_EQ(MaterialTable().size(), 27u);
    EXPECT_EQ(MaterialRow("concrete"), 3);
    EXPECT_EQ(MaterialRow("cheese"), 0);
    for (int type = 1; type <= 12; ++type)
        EXPECT_EQ(BarrierTypeDefaults(BarrierType(type)).type, BarrierType(type));
    EXPECT_EQ(BarrierTypeDefaults(BarrierType::Wall).ToBarrier(4).height, 4);
    EXPECT_EQ(BarrierTypeDefaults(BarrierType::Door).ToBarrier(4).height, 2.1);
}

TEST(Catalogues, CustomTypesSurviveSavingAndADamagedFileIsReported) {
    const ScratchFolder folder;
    const QString path = QString::fromStdString(folder.File("types.xml"));
    const std::vector<BarrierTypeInfo> types{
        {"Fire <wall>", BarrierType::Wall, kNoMaterial, 3, {80, true}, 0.25, {0.1}}};
    std::vector<BarrierTypeInfo> read = types;
    ASSERT_TRUE(LoadBarrierTypes(path, read));
    EXPECT_TRUE(read.empty());

    ASSERT_TRUE(SaveCustomBarrierTypes(path, types));
    ASSERT_TRUE(LoadBarrierTypes(path, read));
    EXPECT_EQ(read, types);

    ASSERT_TRUE(WriteFileAtomically(path, "<barrierTypes><barrierType id='13'/></barrierTypes>"));
    EXPECT_FALSE(LoadBarrierTypes(path, read));
    EXPECT_EQ(read, types);
    EXPECT_FALSE(SaveCustomBarrierTypes(path + "/below", types));
}

TEST(PlanXml, TheClipboardCarriesAWallWithItsOpeningsAndAWholeConfiguration) {
    const PredictivePlan plan = MakeSampleSurvey().plan;
    const auto wall = ReadBarriersFromXml(CopyBarriersToXml(plan, 0), 4);
    ASSERT_TRUE(wall);
    EXPECT_EQ(wall->barrier.height, 4) << "a full-height wall, pasted under a higher ceiling";
    ASSERT_EQ(wall->subBarriers.size(), 8u);
    EXPECT_EQ(wall->subBarriers[0].barrier, *plan.barriers.Find(1));
    EXPECT_EQ(wall->subBarriers[0].placement, plan.subBarriers[1]);

    const auto radios = ReadRadiosFromXml(CopyRadiosToXml(plan, 0, -1, -1), 3);
    ASSERT_TRUE(radios);
    ASSERT_EQ(radios->configs.at(0).aps.size(), 8u);
    EXPECT_EQ(radios->configs[0].aps[1].radios.at(0).radio.channel, 11);
    EXPECT_FALSE(ReadBarriersFromXml("some text", 3));
    EXPECT_FALSE(ReadRadiosFromXml("<predictRadios><radio><gain>nan</gain></radio></predictRadios>", 3));
}
