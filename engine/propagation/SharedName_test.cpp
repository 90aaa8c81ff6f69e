#include "engine/propagation/SharedName.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

TEST(SharedName, KeepsItsTextAfterTheGivenStringIsChangedOrGone) {
    for (const std::string text : {"", "hall", "the radio above the reception desk, second floor, east wing"}) {
        auto given = std::make_unique<std::string>(text);
        SharedName name(*given);
        SharedName copy = name;
        *given = "changed";
        given.reset();
        EXPECT_EQ(name, text);
        EXPECT_EQ(copy.Text(), text);
        EXPECT_EQ(std::string_view(copy), text);
        EXPECT_EQ(name.empty(), text.empty());
        std::ostringstream written;
        written << name;
        EXPECT_EQ(written.str(), text);
    }
    EXPECT_EQ(SharedName(), "");
}

TEST(SharedName, EqualTextsShareOneCopyAndOthersDoNot) {
    const SharedName hall("hall");
    EXPECT_EQ(&SharedName(std::string("hall")).Text(), &hall.Text());
    EXPECT_NE(&SharedName("hall ").Text(), &hall.Text());
    EXPECT_NE(SharedName("hall "), hall);
    SharedName assigned;
    assigned = std::string("hall");
    EXPECT_EQ(&assigned.Text(), &hall.Text());
}

TEST(SharedName, ThreadsGivingTheSameNewTextsGetOneCopyOfEach) {
    constexpr int threadCount = 4;
    constexpr int textCount = 200;
    std::array<std::vector<const std::string*>, threadCount> found;
    std::vector<std::thread> threads;
    for (int thread = 0; thread < threadCount; ++thread) {
        threads.emplace_back([&found, thread] {
            for (int text = 0; text < textCount; ++text)
                found[thread].push_back(&SharedName("radio number " + std::to_string(text) + " of many").Text());
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    for (int text = 0; text < textCount; ++text) {
        EXPECT_EQ(*found[0][text], "radio number " + std::to_string(text) + " of many");
        for (int thread = 1; thread < threadCount; ++thread)
            EXPECT_EQ(found[thread][text], found[0][text]);
    }
}

} // namespace
