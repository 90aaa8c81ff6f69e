#include "engine/parameters/ParamVocabulary.h"

#include "engine/parameters/ParamDefaults.h"

#include <gtest/gtest.h>

namespace {

using Words = ParamVocabulary;

int CountTexts(Words::TextTable table, int lastKey) {
    int count = 0;
    for (int key = -1; key <= lastKey + 1; ++key)
        count += !table(key).empty();
    return count;
}

TEST(ParamVocabulary, EveryFileNameLeadsBackToItsKey) {
    const struct {
        Words::TextTable table;
        int lastKey;
        int rows;
    } tables[] = {
        {Words::paramNameFILEStrings, 191, 189},     {Words::paramTypFILEStrings, 17, 17},
        {Words::paramUnitFILEStrings, 12, 12},       {Words::paramStoreTypFILEStrings, 8, 8},
        {Words::paramMultiplierFILEStrings, 13, 12}, {Words::paramMultiplierDesc, 13, 12},
        {Words::paramGroupStrings, 12, 12},
    };
    for (const auto& [table, lastKey, rows] : tables) {
        EXPECT_EQ(CountTexts(table, lastKey), rows) << table(2);
        for (int key = 1; key <= lastKey; ++key) {
            if (!table(key).empty()) {
                EXPECT_EQ(Words::FindFirstKey(table, table(key), 0, lastKey), key);
            }
        }
    }
    EXPECT_EQ(CountTexts(Words::paramNameGUIStrings, 191), 189);
    EXPECT_EQ(CountTexts(Words::paramValStrings, 386), 287);
    EXPECT_EQ(CountTexts(Words::paramNumStrings, 314), 264);
}

TEST(ParamVocabulary, KeepsTheKeysAndSpellingsThatFilesRelyOn) {
    const struct {
        Words::TextTable table;
        int key;
        std::string_view text;
    } rows[] = {
        {Words::paramNameFILEStrings, 19, "PN_WHOWAS"},
        {Words::paramNameFILEStrings, 144, "FLMAT"},
        {Words::paramNameFILEStrings, 123, ""},
        {Words::paramNameGUIStrings, 101, "vlumeType"},
        {Words::paramValStrings, 161, "(In building) WINNER II A1 "},
        {Words::paramValStrings, 31, "polygonFace"},
        {Words::paramValStrings, 88, "pointPolygon"},
        {Words::paramValStrings, 101, "segmentBlock"},
        {Words::paramValStrings, 369, "olive"},
        {Words::paramValStrings, 376, "colorSmooth"},
        {Words::paramValStrings, 377, "colorStepped"},
        {Words::paramNumStrings, 238, "2400"},
        {Words::paramNumStrings, 194, ""},
        {Words::paramMultiplierFILEStrings, 12, "PM_TERRA"},
        {Words::paramMultiplierFILEStrings, 1, ""},
        {Words::paramUnitGUIStrings, 9, "lamda"},
    };
    for (const auto& [table, key, text] : rows)
        EXPECT_EQ(table(key), text);
}

TEST(ParamVocabulary, EveryChoiceOfEveryNameLeadsBackToItsKey) {
    for (int name = 1; name <= lastParamName; ++name) {
        const ParamDefaults defaults = DefaultsOf(static_cast<eParamName>(name));
        if (!defaults.range.IsSet() || name == PN_TYP) // PN_TYP spans all groups, in which texts repeat
            continue;
        const Words::TextTable table =
            OffersNumbers(defaults.options) ? Words::paramNumStrings : Words::paramValStrings;
        for (int key = defaults.range.first; key <= defaults.range.last; ++key) {
            if (!table(key).empty()) {
                EXPECT_EQ(Words::FindLastKey(table, table(key), defaults.range.first, defaults.range.last), key);
            }
        }
    }
}

TEST(ParamVocabulary, NumbersAreWhatTheirTextsSpell) {
    for (int key = -1; key <= NUM_LAST + 1; ++key)
        EXPECT_EQ(Words::paramNumValues(key), std::atof(Words::paramNumStrings(key).data())) << key;
}

TEST(ParamVocabulary, ChannelsFollowTheIeee80211Plan) {
    int channels = 0;
    for (int key = 0; key <= PV_LAST; ++key) {
        const int number = std::atoi(Words::paramValStrings(key).data());
        double expectedMhz = 0;
        if (key >= 293 && key <= 306)
            expectedMhz = number == 14 ? 2484 : 2407 + 5 * number;
        else if (key >= 309 && key <= 350)
            expectedMhz = (number >= 183 ? 4000 : 5000) + 5 * number;
        EXPECT_EQ(Words::channelFreqMap(key), expectedMhz) << key;
        channels += expectedMhz > 0;
    }
    EXPECT_EQ(channels, 56);

    // Channels 1, 6 and 14 at 2.4 GHz, 183 of the Japanese 4.9 GHz band, 36 and 165 at 5 GHz; 290 and 307 are none.
    for (const auto& [key, mhz] : {std::pair{293, 2412.0},
                                   {298, 2437.0},
                                   {306, 2484.0},
                                   {309, 4915.0},
                                   {324, 5180.0},
                                   {350, 5825.0},
                                   {290, 0.0},
                                   {307, 0.0}})
        EXPECT_EQ(Words::channelFreqMap(key), mhz) << key;
}

} // namespace
