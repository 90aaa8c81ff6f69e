#include "engine/objects/ObjectMemory.h"
#include "engine/objects/SimObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <thread>
#include <vector>

namespace {

/// A scene object of `bytes` more than a plain one, filled with a pattern of its own, so that any two that were given
/// overlapping room, or room that another still uses, show it.
class Filler {
public:
    virtual ~Filler() = default;
    virtual bool Holds(std::uint8_t seed) const = 0;
};

template <std::size_t bytes>
class Sized final : public SimObject, public Filler {
public:
    explicit Sized(std::uint8_t seed) {
        for (std::size_t i = 0; i < bytes; ++i)
            payload[i] = static_cast<std::uint8_t>(seed + i * 7);
    }
    bool Holds(std::uint8_t seed) const override {
        for (std::size_t i = 0; i < bytes; ++i)
            if (payload[i] != static_cast<std::uint8_t>(seed + i * 7))
                return false;
        return true;
    }

private:
    std::array<std::uint8_t, bytes> payload;
};

class alignas(64) Wide final : public SimObject {
public:
    std::array<double, 3> values{};
};

struct Made {
    std::unique_ptr<SimObject> object;
    std::uint8_t seed;
};

template <std::size_t bytes>
std::unique_ptr<SimObject> MakeSized(std::uint8_t seed) {
    return std::make_unique<Sized<bytes>>(seed);
}

/// Objects of sizes that fall in the same block size, in neighbouring ones and past the largest that is pooled.
constexpr std::array makers = {MakeSized<1>,   MakeSized<8>,    MakeSized<9>,    MakeSized<24>,
                               MakeSized<200>, MakeSized<1000>, MakeSized<3900>, MakeSized<6000>};

Made Make(std::size_t kind, std::uint8_t seed) {
    return {makers[kind % makers.size()](seed), seed};
}

bool Holds(const Made& made) {
    return dynamic_cast<const Filler&>(*made.object).Holds(made.seed);
}

bool Aligned(const void* address, std::size_t alignment) {
    return reinterpret_cast<std::uintptr_t>(address) % alignment == 0;
}

} // namespace

TEST(ObjectMemory, ObjectsOfEverySizeKeepTheirOwnAlignedRoomWhileOthersComeAndGo) {
    std::vector<Made> made;
    for (std::size_t i = 0; i < 4000; ++i)
        made.push_back(Make(i, static_cast<std::uint8_t>(i)));
    for (const Made& object : made)
        ASSERT_TRUE(Aligned(object.object.get(), alignof(std::max_align_t)));
    // Every third goes, and as many new ones take their places.
    for (std::size_t i = 0; i < made.size(); i += 3)
        made[i].object.reset();
    for (std::size_t i = 0; i < made.size(); i += 3)
        made[i] = Make(i + 1, static_cast<std::uint8_t>(i + 101));
    for (std::size_t i = 0; i < made.size(); ++i)
        ASSERT_TRUE(Holds(made[i])) << "object " << i;
}

TEST(ObjectMemory, AnOverAlignedKindGetsItsAlignment) {
    std::vector<std::unique_ptr<Wide>> wide;
    for (int i = 0; i < 50; ++i) {
        wide.push_back(std::make_unique<Wide>());
        EXPECT_TRUE(Aligned(wide.back().get(), 64)) << i;
    }
}

// As the objects' memory decides.
#if defined(__SANITIZE_ADDRESS__)
#define OBJECTS_FROM_THE_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define OBJECTS_FROM_THE_HEAP 1
#endif
#endif

#if !defined(OBJECTS_FROM_THE_HEAP)
// Where the address checker runs, objects come from the heap, which it watches instead.
TEST(ObjectMemory, AScenePulledDownAndBuiltAgainTakesNoMoreRoom) {
    std::set<const void*> first;
    {
        std::vector<Made> scene;
        for (std::size_t i = 0; i < 2000; ++i)
            scene.push_back(Make(i % 6, 1));
        for (const Made& object : scene)
            first.insert(object.object.get());
    }
    std::vector<Made> again;
    for (std::size_t i = 0; i < 2000; ++i)
        again.push_back(Make(i % 6, 2));
    for (const Made& object : again)
        EXPECT_TRUE(first.contains(object.object.get()));
}
#endif

// Objects made on some threads and destroyed on others, as a scene built by the messages' thread is taken down by
// another; run under the thread checker too.
TEST(ObjectMemory, ThreadsMakeAndDestroyObjectsAtOnce) {
    constexpr int threads = 4;
    constexpr std::size_t perThread = 3000;
    std::vector<std::vector<Made>> kept(threads);
    std::vector<std::thread> workers;
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([thread, &kept] {
            std::vector<Made>& mine = kept[static_cast<std::size_t>(thread)];
            for (std::size_t i = 0; i < perThread; ++i) {
                mine.push_back(Make(i + static_cast<std::size_t>(thread), static_cast<std::uint8_t>(i ^ thread)));
                if (i % 4 == 3)
                    mine.erase(mine.end() - 2);
            }
        });
    }
    for (std::thread& worker : workers)
        worker.join();
    workers.clear();
    for (int thread = 0; thread < threads; ++thread) {
        workers.emplace_back([thread, &kept] {
            // Each takes down what the next one made.
            std::vector<Made>& theirs = kept[static_cast<std::size_t>((thread + 1) % threads)];
            for (const Made& object : theirs)
                EXPECT_TRUE(Holds(object));
            theirs.clear();
        });
    }
    for (std::thread& worker : workers)
        worker.join();
}

// Lists of many lengths growing, shrinking and going at once, against plain ones with the same entries.
TEST(ObjectMemory, ListsKeepTheirEntriesAsTheyGrowBesideOthers) {
    using Entry = std::pair<int, std::shared_ptr<int>>;
    std::mt19937 random(3);
    std::vector<ObjectMemory::Vector<Entry>> lists(300);
    std::vector<std::vector<Entry>> plain(lists.size());
    for (int step = 0; step < 20000; ++step) {
        const std::size_t list = std::uniform_int_distribution<std::size_t>(0, lists.size() - 1)(random);
        switch (std::uniform_int_distribution<int>(0, 9)(random)) {
        case 0:
            lists[list].clear();
            lists[list].shrink_to_fit();
            plain[list].clear();
            break;
        case 1:
            if (!lists[list].empty()) {
                lists[list].erase(lists[list].begin());
                plain[list].erase(plain[list].begin());
            }
            break;
        default: {
            const Entry entry{step, std::make_shared<int>(step * 3)};
            lists[list].push_back(entry);
            plain[list].push_back(entry);
        }
        }
    }
    for (std::size_t list = 0; list < lists.size(); ++list) {
        ASSERT_EQ(lists[list].size(), plain[list].size()) << list;
        for (std::size_t i = 0; i < plain[list].size(); ++i) {
            ASSERT_EQ(lists[list][i].first, plain[list][i].first);
            ASSERT_EQ(*lists[list][i].second, plain[list][i].first * 3);
        }
    }
}

TEST(ObjectMemory, NothingTakenIsABlockOfItsOwn) {
    void* first = ObjectMemory::Take(0);
    void* second = ObjectMemory::Take(0);
    EXPECT_NE(first, second);
    ObjectMemory::Give(first, 0);
    ObjectMemory::Give(second, 0);
}
