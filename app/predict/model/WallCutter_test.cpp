#include "app/predict/model/WallCutter.h"

#include "app/predict/model/PlanFixture_test.h"

#include <gmock/gmock.h>

#include <random>

namespace {

using testing::ElementsAre;

/// "x z to x z, lower-upper, thickness material", to the millimetre.
std::vector<std::string> Described(const PredictivePlan& plan) {
    std::vector<std::string> texts;
    for (const WallSlab& slab : BuildBarrierList(plan)) {
        QString text = "%1 %2 to %3 %4, %5-%6, %7 %8";
        for (double value :
             {slab.start.x, slab.start.z, slab.end.x, slab.end.z, slab.lower, slab.upper, slab.thickness})
            text = text.arg(std::round(value * 10000) / 10000 + 0.0);
        texts.push_back(text.arg(MaterialTable()[slab.materialRow].name).toStdString());
    }
    return texts;
}

class WallCutter : public testing::Test {
protected:
    WallCutter() {
        _Barrier wall = MakeBarrier({0, 0}, {5, 0});
        wall.height = 2.5;
        wall.vertMaterial = MaterialRow("brick");
        plan.barriers.Add(wall);
    }

    void AddOpening(BarrierType type, double from, double to, double elevation, double height) {
        _Barrier opening = MakeBarrier({from, 0}, {to, 0}, type);
        opening.elevation = elevation;
        opening.height = height;
        plan.subBarriers[plan.barriers.Add(opening)].parentId = 0;
    }

    PredictivePlan plan;
};

TEST_F(WallCutter, APlainWallIsOneSlab) {
    EXPECT_THAT(Described(plan), ElementsAre("0 0 to 5 0, 0-2.5, 0.12 brick"));
}

TEST_F(WallCutter, CutsAroundAWindowWhicheverWayItPoints) {
    AddOpening(BarrierType::Window, 2, 1, 1.0, 1.2);
    EXPECT_THAT(Described(plan), ElementsAre("1 0 to 2 0, 1-2.2, 0.01 glass", "0 0 to 1 0, 0-2.5, 0.12 brick",
                                             "1 0 to 2 0, 2.2-2.5, 0.12 brick", "2 0 to 5 0, 0-2.5, 0.12 brick",
                                             "1 0 to 2 0, 0-1, 0.12 brick"));
}

TEST_F(WallCutter, LeavesNoSliverUnderADoorOrBeyondTheWall) {
    for (double height : {2.3, 2.4384, 2.5, 2.675, 4.35}) {
        _Barrier wall = *plan.barriers.Find(0);
        wall.height = height;
        plan = {};
        plan.barriers.Add(wall);
        AddOpening(BarrierType::Door, 1, 2, 0, 2.1);
        EXPECT_EQ(BuildBarrierList(plan).size(), 4u) << height;
    }
    // Two doors that meet, at ends that round to neighbouring millimetres.
    AddOpening(BarrierType::Door, 2.0006, 3, 0, 2.1);
    EXPECT_THAT(Described(plan), ElementsAre("1 0 to 2 0, 0-2.1, 0.04 wood", "2.001 0 to 3 0, 0-2.1, 0.04 wood",
                                             "0 0 to 1 0, 0-4.35, 0.12 brick", "1 0 to 3 0, 2.1-4.35, 0.12 brick",
                                             "3 0 to 5 0, 0-4.35, 0.12 brick"));
    plan.barriers.Remove(1);
    plan.barriers.Remove(2);
    plan.subBarriers.clear();
    AddOpening(BarrierType::Door, -0.5, 1, 0, 9);
    EXPECT_THAT(Described(plan), ElementsAre("0 0 to 1 0, 0-4.35, 0.04 wood", "1 0 to 5 0, 0-4.35, 0.12 brick"));
}

TEST_F(WallCutter, OverlappingOpeningsLeaveWallAboveTheHigherAndBelowTheLower) {
    AddOpening(BarrierType::Window, 0, 3, 1.0, 1.0);
    AddOpening(BarrierType::Window, 2, 5, 0.5, 1.8);
    EXPECT_THAT(Described(plan), ElementsAre("0 0 to 3 0, 1-2, 0.01 glass", "2 0 to 5 0, 0.5-2.3, 0.01 glass",
                                             "0 0 to 2 0, 2-2.5, 0.12 brick", "2 0 to 5 0, 2.3-2.5, 0.12 brick",
                                             "0 0 to 2 0, 0-1, 0.12 brick", "2 0 to 5 0, 0-0.5, 0.12 brick"));
}

TEST(Furniture, IsImitatedByABandASheetAndACrossPiece) {
    const auto expanded = [](BarrierType type, FloorVector end) {
        _Barrier barrier = MakeBarrier({0, 0}, end, type);
        barrier.height = 1;
        barrier.thickness = 0.8;
        barrier.vertMaterial = MaterialRow("wood");
        PredictivePlan plan;
        plan.barriers.Add(barrier);
        return Described(plan);
    };
    EXPECT_THAT(expanded(BarrierType::Rack, {2, 0}),
                ElementsAre("0 0 to 2 0, 0.47-0.5, 0.8 wood", "1 -0.05 to 1 0.05, 0-1, 0.1 wood"));
    EXPECT_THAT(expanded(BarrierType::Desk, {0, 2}),
                ElementsAre("0 0 to 0 2, 0.97-1, 0.8 wood", "-0.2 1 to 0.2 1, 0-1, 0.04 wood"));
    EXPECT_THAT(
        expanded(BarrierType::Partition, {2, 0}),
        ElementsAre("0 0 to 2 0, 0.97-1, 0.8 wood", "0 0 to 2 0, 0-1, 0.04 wood", "1 -0.4 to 1 0.4, 0-1, 0.04 wood"));
    EXPECT_THAT(expanded(BarrierType::Wall, {0, 0}), ElementsAre());
}

TEST(SplitWallIntervals, AgreesWithTakingTheMaximumAtEveryMillimetre) {
    EXPECT_EQ(SplitWallIntervals({{0, 1000, 2100}, {2000, 3000, 2400}}),
              (std::vector<WallBreakpoint>{{0, 2100}, {1000, 0}, {2000, 2400}, {3000, 0}}));
    // Ends a millimetre apart meet; two apart leave a gap.
    EXPECT_EQ(SplitWallIntervals({{0, 1000, 2100}, {1001, 2000, 2400}}),
              (std::vector<WallBreakpoint>{{0, 2100}, {1001, 2400}, {2000, 0}}));
    EXPECT_EQ(SplitWallIntervals({{1001, 2000, 2100}, {0, 1000, 2400}}),
              (std::vector<WallBreakpoint>{{0, 2400}, {1000, 2100}, {2000, 0}}));
    EXPECT_EQ(SplitWallIntervals({{0, 1000, 2100}, {1002, 2000, 2400}}),
              (std::vector<WallBreakpoint>{{0, 2100}, {1000, 0}, {1002, 2400}, {2000, 0}}));

    std::mt19937 random(1);
    for (int round = 0; round < 400; ++round) {
        std::vector<WallInterval> intervals(random() % 7);
        std::array<int, 41> highest{};
        std::array<int, 41> onThePoint{};
        std::array<bool, 41> isEnd{};
        for (WallInterval& interval : intervals) {
            interval = {int(random() % 40), int(random() % 40), int(random() % 4) + 1};
            const auto [from, to] = std::minmax(interval.from, interval.to);
            isEnd[from] = isEnd[to] = true;
            for (int at = from; at <= to; ++at) {
                onThePoint[at] = std::max(onThePoint[at], interval.value);
                if (at < to)
                    highest[at] = std::max(highest[at], interval.value);
            }
        }
        for (int at = 0; at + 1 < std::ssize(highest); ++at) {
            if (isEnd[at] && isEnd[at + 1])
                highest[at] = std::max(highest[at], std::min(onThePoint[at], onThePoint[at + 1]));
        }
        std::vector<WallBreakpoint> expected;
        for (int at = 0; at < std::ssize(highest); ++at) {
            if (highest[at] != (at > 0 ? highest[at - 1] : 0))
                expected.push_back({at, highest[at]});
        }
        ASSERT_EQ(SplitWallIntervals(intervals), expected);
    }
}

} // namespace
