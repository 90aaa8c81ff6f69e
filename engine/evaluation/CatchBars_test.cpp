#include "engine/evaluation/CatchBars.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

/// Whether the centre lies less than its radius beyond the box along x and along y, as a beam's box is asked.
bool Near(const CatchSphere& sphere, double xLow, double xHigh, double yLow, double yHigh) {
    return xLow - sphere.radius < sphere.x && sphere.x < xHigh + sphere.radius && yLow - sphere.radius < sphere.y &&
           sphere.y < yHigh + sphere.radius;
}

} // namespace

TEST(CatchBars, FindTheLowestBarNearABoxAsAskingEverySphereDoes) {
    // Spheres in clusters, so that some cells hold several and many none, and bars raised between the questions.
    std::mt19937 random(3);
    std::uniform_real_distribution unit(0.0, 1.0);
    std::vector<CatchSphere> spheres;
    for (int cluster = 0; cluster < 12; ++cluster) {
        const double x = 40 * unit(random);
        const double y = 25 * unit(random);
        for (int i = 0; i < 1 + cluster % 5; ++i)
            spheres.push_back({x + unit(random), y + unit(random), unit(random), 0.2 + unit(random), spheres.size()});
    }
    const CatchGrid grid(spheres);
    CatchBars bars(grid);
    std::vector<double> barOf(spheres.size(), -HUGE_VAL);
    int none = 0;
    int some = 0;
    for (int trial = 0; trial < 5000; ++trial) {
        if (trial % 10 == 0) {
            const std::size_t index = random() % spheres.size();
            // Lower ones are left alone.
            const double bar = -100 + 100 * unit(random);
            bars.Raise(index, bar);
            barOf[index] = std::max(barOf[index], bar);
        }
        const double xLow = 50 * unit(random) - 5;
        const double yLow = 35 * unit(random) - 5;
        const double xHigh = xLow + (trial % 3 ? 8 : 30) * unit(random);
        const double yHigh = yLow + (trial % 2 ? 3 : 20) * unit(random);
        const double value = -100 + 100 * unit(random);
        const CatchGrid::Cells cells = grid.CellsNear(xLow, xHigh, yLow, yHigh);

        bool noneNearBelow = true;
        bool noneInCellsBelow = true;
        for (const CatchSphere& sphere : spheres) {
            if (Near(sphere, xLow, xHigh, yLow, yHigh))
                noneNearBelow = noneNearBelow && !(barOf[sphere.index] < value);
        }
        for (std::size_t row = cells.firstRow; row < cells.endRow; ++row) {
            for (std::size_t column = cells.firstColumn; column < cells.endColumn; ++column) {
                for (const CatchSphere& sphere : grid.InCell(row * grid.ColumnCount() + column))
                    noneInCellsBelow = noneInCellsBelow && !(barOf[sphere.index] < value);
            }
        }
        const bool answer = bars.NoneBelow(cells, value);
        // Exactly what the spheres of the cells tell, and never more than those near the box allow.
        ASSERT_EQ(answer, noneInCellsBelow) << trial;
        ASSERT_TRUE(!answer || noneNearBelow) << trial;
        (answer ? none : some) += 1;
    }
    EXPECT_GT(none, 500);
    EXPECT_GT(some, 500);
}

TEST(CatchBars, AnswerForBoxesAndValuesThatAreNoNumbers) {
    const CatchGrid grid({{0, 0, 0, 1, 0}, {5, 5, 0, 1, 1}});
    CatchBars bars(grid);
    bars.Raise(0, -50);
    bars.Raise(1, -40);
    bars.Raise(7, 0); // no such sphere
    const CatchGrid::Cells everywhere = grid.CellsNear(-HUGE_VAL, HUGE_VAL, -HUGE_VAL, HUGE_VAL);
    EXPECT_TRUE(bars.NoneBelow(everywhere, -50));
    EXPECT_FALSE(bars.NoneBelow(everywhere, -45));
    EXPECT_FALSE(bars.NoneBelow(everywhere, std::nan("")));
    EXPECT_TRUE(bars.NoneBelow(grid.CellsNear(4, 6, 4, 6), -45));
    // No centre lies in a box with a bound that is not a number.
    EXPECT_TRUE(bars.NoneBelow(grid.CellsNear(std::nan(""), 6, 4, 6), 0));
    EXPECT_TRUE(bars.NoneBelow(grid.CellsNear(-1, 1, -1, std::nan("")), 0));
    // Nor in a grid without spheres.
    const CatchGrid empty({});
    EXPECT_TRUE(CatchBars(empty).NoneBelow(empty.CellsNear(-1, 1, -1, 1), -HUGE_VAL));
}
