#include "engine/base/VariableSet.h"

#include <gtest/gtest.h>

TEST(Variable, NarrowsAroundTheCaughtExtreme) {
    Variable variable;
    variable.setMinMax(0, 10, 5, 0.5);
    for (int step = 0; step < 3; ++step)
        variable.updateValue();
    variable.catchExtreme()->updateRange();
    EXPECT_EQ(variable.getMin(), 5);
    EXPECT_EQ(variable.getMax(), 10);
    EXPECT_EQ(variable.getSequence(), 0);
}

TEST(VariableSet, HandsOutEveryCombinationWithTheFirstVariableFastest) {
    VariableSet set;
    set.getVariablep(1)->setCentreSpan(10, 4, 3);
    set.getVariablep(0)->setMinMax(0, 1, 2);
    std::vector<std::pair<double, double>> seen;
    do {
        double* values = nullptr;
        int count = 0;
        set.getVariableArray(&values, &count);
        ASSERT_EQ(count, 2);
        seen.emplace_back(values[0], values[1]);
    } while (set.updateValue());
    EXPECT_EQ(seen, (decltype(seen){{0, 8}, {1, 8}, {0, 10}, {1, 10}, {0, 12}, {1, 12}}));
    EXPECT_EQ(set.getRunCombinations(), 6);
}
