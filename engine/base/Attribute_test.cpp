#include "engine/base/Attribute.h"
#include "engine/base/NumberText.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <random>

TEST(NumberText, WritesSixDecimalsUnlessTheyLoseTheValue) {
    const DecimalCommaLocale german;
    const std::pair<double, const char*> cases[] = {{2.5, "2.500000"},
                                                    {0.1, "0.100000"},
                                                    {2.4e9, "2400000000.000000"},
                                                    {1e-9, "0.000000001"},
                                                    {1.0 / 3, "0.3333333333333333"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FormatExact(value), text);
    EXPECT_EQ(FormatExact(1e-7F), "0.0000001");
}

TEST(NumberText, EveryFiniteNumberReadsBackToTheLastBit) {
    std::mt19937_64 random(1);
    for (int trial = 0; trial < 20000; ++trial) {
        const std::uint64_t bits = random() >> (trial % 16 == 0 ? 13 : 0); // some below the normal range
        if (const auto value = std::bit_cast<double>(bits); std::isfinite(value)) {
            ASSERT_EQ(ParseDouble(FormatExact(value)), value);
        }
        if (const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits)); std::isfinite(value)) {
            ASSERT_EQ(static_cast<float>(ParseDouble(FormatExact(value))), value);
        }
    }
}

TEST(NumberText, ReadsLeniently) {
    const DecimalCommaLocale german;
    const std::tuple<const char*, double, int> cases[] = {{" \t+3.9", 3.9, 3}, {"12abc", 12, 12},
                                                          {"abc", 0, 0},       {"", 0, 0},
                                                          {"+-1", 0, 0},       {"1,5", 1, 1},
                                                          {"-.5", -0.5, 0},    {"1e999", HUGE_VAL, 1},
                                                          {"1e-999", 0, 1},    {"-9999999999", -9999999999.0, INT_MIN}};
    for (const auto& [text, real, whole] : cases) {
        EXPECT_EQ(ParseDouble(text), real) << text;
        EXPECT_EQ(ParseInt(text), whole) << text;
    }
}

TEST(Attribute, GivesEveryFormOfTheValueStoredLast) {
    Attribute attribute;
    const auto formsOf = [&attribute](auto value) {
        attribute.set(A_VAL, value);
        bool flag = false;
        attribute.get(flag);
        return std::tuple(std::string(attribute.getValue()), attribute.getDouble(), attribute.getInt(), flag);
    };
    using Forms = std::tuple<std::string, double, int, bool>;
    EXPECT_EQ(formsOf(7), Forms("7", 7, 7, true));
    EXPECT_EQ(formsOf(-2.7), Forms("-2.700000", -2.7, -2, true));
    EXPECT_EQ(formsOf(0.5F), Forms("0.500000", 0.5, 0, true));
    EXPECT_EQ(formsOf(2.4e9), Forms("2400000000.000000", 2.4e9, INT_MAX, true));
    EXPECT_EQ(formsOf(true), Forms("true", 1, 1, true));
    EXPECT_EQ(formsOf("true"), Forms("true", 0, 0, true));
    EXPECT_EQ(formsOf("True"), Forms("True", 0, 0, false));
    EXPECT_EQ(formsOf("07"), Forms("07", 7, 7, false));
}

TEST(Attribute, EveryNameMapsToItsIdAndBack) {
    for (int id = A_UNK; id < attributeNameCount; ++id) {
        EXPECT_EQ(AttributeFromFileName(AttributeFileName(id)), id);
        EXPECT_EQ(AttributeFromGuiName(AttributeGuiName(id)), id);
    }
    EXPECT_STREQ(AttributeFileName(14), "A_SIMOBJID");
    EXPECT_STREQ(AttributeGuiName(11), "pointhickness");
    EXPECT_STREQ(AttributeFileName(50), "");
    EXPECT_FALSE(AttributeFromFileName(""));
}
