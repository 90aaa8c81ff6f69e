#include "engine/objects/IdTable.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstddef>
#include <optional>
#include <vector>

namespace {

struct Holder {};

/// The ids that a run of searches gives, each starting just after the one before and asking the table of every id in
/// turn, and where the next starts.
struct Issued {
    std::vector<int> ids;
    int next = 0;
};

Issued OneByOne(IdTable<Holder>& table, int start, std::size_t count) {
    Issued issued;
    for (std::size_t i = 0; i < count; ++i) {
        int id = start;
        while (table.Find(id))
            id = IdTable<Holder>::Following(id);
        issued.ids.push_back(id);
        start = IdTable<Holder>::Following(id);
    }
    issued.next = start;
    return issued;
}

Issued Single(IdTable<Holder>& table, int start, std::size_t count) {
    Issued issued;
    for (std::size_t i = 0; i < count; ++i) {
        issued.ids.push_back(table.FirstFree(start));
        start = IdTable<Holder>::Following(issued.ids.back());
    }
    issued.next = start;
    return issued;
}

Issued Together(IdTable<Holder>& table, int start, std::size_t count) {
    Issued issued;
    issued.ids.resize(count);
    issued.next = table.FirstFree(start, issued.ids);
    return issued;
}

TEST(IdTable, FreeIdsFoundOneOrManyAtATimeAreThoseThatEveryIdAskedInTurnGives) {
    Holder holder;
    struct Case {
        const char* what;
        std::vector<int> taken;
        int start;
        std::size_t count;
        int takenRunFrom = 0; ///< With takenRunTo, a run of taken ids besides those listed.
        int takenRunTo = 0;
        std::vector<int> erased = {}; ///< Taken and then given back.
    };
    const Case cases[] = {
        {"an empty table", {}, 1, 40},
        {"taken ids at the start and between", {1, 2, 5, 9, 10, 11}, 1, 12},
        {"the start taken", {7}, 7, 3},
        {"a run across a page without entries", {3, 300, 301}, 250, 600},
        {"ids taken at the end of a page and the start of the next", {254, 255, 256, 257}, 250, 10},
        {"a page full of taken ids on the way", {}, 500, 20, 512, 768},
        {"past the largest id, on from 1", {INT_MAX - 1, 1, 3}, INT_MAX - 3, 6},
        {"the largest id taken, on from 1", {INT_MAX, 2}, INT_MAX - 1, 4},
        {"nothing asked", {4}, 4, 0},
        {"taken ids below the start only", {1, 5, 300}, 301, 600},
        {"an empty table, past the largest id", {}, INT_MAX - 2, 5},
        {"ids taken out of turn", {8, 2}, 1, 10},
        {"ids given back ahead of and behind the start", {8, 2, 6, 4}, 3, 8, 0, 0, {2, 6, 8}},
        {"ids given back among a page of taken ones", {}, 1, 300, 10, 256, {10, 11, 255}},
    };
    for (const Case& test : cases) {
        IdTable<Holder> table;
        for (const int id : test.taken)
            table.Insert(id, &holder);
        for (int id = test.takenRunFrom; id < test.takenRunTo; ++id)
            table.Insert(id, &holder);
        for (const int id : test.erased)
            table.Erase(id);
        const Issued expected = OneByOne(table, test.start, test.count);
        const Issued actual = Together(table, test.start, test.count);
        EXPECT_EQ(actual.ids, expected.ids) << test.what;
        EXPECT_EQ(actual.next, expected.next) << test.what;
        const Issued single = Single(table, test.start, test.count);
        EXPECT_EQ(single.ids, expected.ids) << test.what;
        EXPECT_EQ(single.next, expected.next) << test.what;
        // A run, where one is answered, is the same ids.
        if (const std::optional<int> run = table.FreeRun(test.start, test.count)) {
            for (std::size_t i = 0; i < test.count; ++i)
                EXPECT_EQ(*run + static_cast<int>(i), expected.ids[i]) << test.what;
            EXPECT_EQ(IdTable<Holder>::Following(*run + static_cast<int>(test.count - 1)), expected.next) << test.what;
        }
        for (const int id : actual.ids)
            EXPECT_EQ(table.Find(id), nullptr) << test.what << ": " << id << " is taken";
    }
}

TEST(IdTable, FindingFreeIdsTogetherInsertsNothing) {
    Holder holder;
    IdTable<Holder> table;
    table.Insert(3, &holder);
    std::vector<int> ids(5);
    const int next = table.FirstFree(1, ids);
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(next, 7);
    // The same ids again, as none of them was taken.
    std::vector<int> again(5);
    EXPECT_EQ(table.FirstFree(1, again), 7);
    EXPECT_EQ(again, ids);
}

} // namespace
