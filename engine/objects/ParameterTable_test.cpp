#include "engine/objects/ParameterTable.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <vector>

namespace {

// The table is only ever read through Find, so a plain map of runs in arrival order is what it must agree with.
using Runs = std::map<int, std::vector<Parameter*>>;

void ExpectSame(const ParameterTable& table, const Runs& runs) {
    std::vector<Parameter*> all;
    for (int name = -2; name <= lastParamName + 2; ++name) {
        const auto found = table.Find(static_cast<eParamName>(name));
        const auto run = runs.find(name);
        const std::vector<Parameter*> expected = run == runs.end() ? std::vector<Parameter*>() : run->second;
        ASSERT_EQ(std::vector<Parameter*>(found.begin(), found.end()), expected) << name;
        all.insert(all.end(), expected.begin(), expected.end());
    }
    EXPECT_EQ(std::vector<Parameter*>(table.All().begin(), table.All().end()), all);
}

// Stand-ins for parameters: only their addresses are stored.
Parameter* Fake(std::uintptr_t number) {
    return reinterpret_cast<Parameter*>(number * 8);
}

} // namespace

TEST(ParameterTable, FindsEveryRunAsAPlainMapDoesInAnyOrderOfArrival) {
    std::mt19937 random(7);
    ParameterTable table;
    Runs runs;
    std::uniform_int_distribution<int> anyName(0, lastParamName);
    for (std::uintptr_t number = 1; number <= 600; ++number) {
        // Names at both ends and at the edges of the 64-name words come up more often than chance would bring them.
        const int edges[] = {0, 63, 64, 127, 128, lastParamName};
        const int name = number % 5 == 0 ? edges[number / 5 % std::size(edges)] : anyName(random);
        table.Insert(static_cast<eParamName>(name), Fake(number));
        runs[name].push_back(Fake(number));
        if (number % 97 == 0)
            ExpectSame(table, runs);
    }
    ExpectSame(table, runs);

    table.RemoveIf([](Parameter* parameter) { return reinterpret_cast<std::uintptr_t>(parameter) / 8 % 3 == 0; });
    for (auto& [name, run] : runs)
        std::erase_if(run,
                      [](Parameter* parameter) { return reinterpret_cast<std::uintptr_t>(parameter) / 8 % 3 == 0; });
    std::erase_if(runs, [](const auto& run) { return run.second.empty(); });
    ExpectSame(table, runs);
}

TEST(ParameterTable, ANameOutOfRangeIsKeptAsTheUnknownOne) {
    ParameterTable table;
    table.Insert(static_cast<eParamName>(lastParamName + 1), Fake(1));
    table.Insert(static_cast<eParamName>(-3), Fake(2));
    ExpectSame(table, {{PN_UNK, {Fake(1), Fake(2)}}});
}
