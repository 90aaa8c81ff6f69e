#include "app/predict/model/SimSystem.h"

#include "app/predict/model/PlanFixture_test.h"

#include <gtest/gtest.h>

namespace {

TEST(SampleGrid, HasTwoMetreStepsUntilTheFloorIsLarge) {
    // At 41 m the spacing drops to 41 / 22, finer than just below.
    const SampleGrid expected[] = {{20, 10, 2, 11, 6},      {25, 15, 2, 13, 8},     {50, 30, 2.1739, 24, 14},
                                   {1, 1, 2, 1, 1},         {40.9, 10, 2, 21, 6},   {41, 10, 1.8636, 23, 6},
                                   {10, 41, 1.8636, 6, 23}, {100, 5, 3.7037, 28, 2}};
    for (const SampleGrid& want : expected) {
        const SampleGrid grid = SampleGrid::Covering(want.widthM, want.depthM);
        EXPECT_NEAR(grid.spacingM, want.spacingM, 1e-4);
        EXPECT_EQ(QSize(grid.columns, grid.rows), QSize(want.columns, want.rows)) << want.widthM;
    }
}

TEST(SimSystem, TranslatesChannelsAndMaterials) {
    const std::pair<int, int> channels[] = {{6, 6},    {35, 29}, {36, 30}, {64, 40}, {100, 41},
                                            {165, 56}, {50, 1},  {170, 1}, {0, 1},   {-3, 1}};
    for (const auto& [channel, index] : channels)
        EXPECT_EQ(ChannelIndex(channel), index) << channel;
    EXPECT_EQ(MaterialNumber(MaterialRow("concrete")), 1);
    EXPECT_EQ(MaterialNumber(MaterialRow("metal")), 9);
    EXPECT_EQ(MaterialNumber(MaterialRow("blank")), 0);
    EXPECT_EQ(MaterialNumber(-1), 0);
}

TEST(SimSystem, DescribesThePlanInTheServersAxesAndUnits) {
    OpenPlan open;
    _Barrier wall = MakeBarrier({1, -2}, {4, -6});
    wall.elevation = 0.5;
    wall.height = 2;
    open.author.Add(wall);
    open.author.RadioAt({1, -1}, -1, false);
    open.author.Radio({.name = "A",
                       .position = {2, 2.2f, -8},
                       .height = 0.5,
                       .channel = 11,
                       .power = 100,
                       .gain = 3,
                       .pattern = AntennaPattern::Dipole,
                       .rotateHorizontal = 90});
    open.author.Radio({.name = "B", .position = {2, 2.25f, -8}, .height = -1});

    const std::vector<SimRadio> radios = GetCheckedAccessPoints(open.plan);
    ASSERT_EQ(radios.size(), 2u);
    EXPECT_EQ(radios[1].accessPoint.location.z, 2.25);
    const SystemPtr system = BuildSystem(SimBuilding::From(open.plan, 20, 10), radios[0].accessPoint);
    const e_AccessPoint_& radio = *system->accessPoints;
    EXPECT_EQ(std::tuple(radio.location.x, radio.location.y, radio.location.z), std::tuple(2, -8, 1.5));
    EXPECT_EQ(std::tuple(radio.channel, radio.power, radio.gain, radio.radPattern, radio.size, radio.rotateHorizontal),
              std::tuple(11, 0.1, 3, 2, 0.125, 0));
    EXPECT_EQ(std::tuple(system->xMax, system->yMin, system->height, system->floorMaterial), std::tuple(20, -10, 3, 1));
    EXPECT_EQ(std::tuple(system->only2d, system->rayGap, system->traceLimit, system->pathLoss_model),
              std::tuple(false, 6, 6, 2));
    const e_Barrier_& slab = *system->barriers;
    EXPECT_EQ(std::tuple(slab.points->y, slab.points->next->x, slab.height_lower, slab.height_upper, slab.medium),
              std::tuple(-2, 4, 0.5, 2.5, 3));
    const e_Vector_& second = system->samplePoints->next->location;
    EXPECT_EQ(std::tuple(second.x, second.y, second.z), std::tuple(2, -10, 1));
}

} // namespace
