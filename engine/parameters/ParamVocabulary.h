#pragma once

#include "engine/parameters/ParamTypes.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// The texts and numbers behind the parameter enums; Parameter inherits them, as in Parameter::paramNumValues(key).
/// The tables are constant data, so any thread may read them at any time, and the texts end in a null character.
/// A key without a row reads as the empty text or 0.
class ParamVocabulary {
public:
    static std::string_view paramGroupStrings(int group);
    static std::string_view paramNameGUIStrings(int name);
    static std::string_view paramNameFILEStrings(int name);
    static std::string_view paramValStrings(int value);
    static std::string_view paramNumStrings(int number);
    static double paramNumValues(int number);
    static std::string_view paramTypFILEStrings(int type);
    static std::string_view paramUnitGUIStrings(int units);
    static std::string_view paramUnitFILEStrings(int units);
    static std::string_view paramStoreTypFILEStrings(int storeType);
    static std::string_view paramMultiplierDesc(int multiplier);    ///< "milli"
    static std::string_view paramMultiplierStrings(int multiplier); ///< "m"
    static std::string_view paramMultiplierFILEStrings(int multiplier);
    /// The factor. PM_NONE has no row and so gives 0: use MultiplierFactor for scaling.
    static double paramMultiplierValues(int multiplier);
    /// The factor that takes a number to base units: 1 for PM_NONE.
    static double MultiplierFactor(int multiplier);
    /// The centre frequency in MHz of a channel keyword.
    static double channelFreqMap(int channel);

    /// One of the text look-ups above.
    using TextTable = std::string_view (*)(int key);
    /// The lowest key from `first` to `last` whose text is `text`.
    static std::optional<int> FindFirstKey(TextTable table, std::string_view text, int first, int last);
    /// The highest such key.
    static std::optional<int> FindLastKey(TextTable table, std::string_view text, int first, int last);

    /// The names of the catalogue's objects, by the name of the parameter that chooses among them. Menus refer to a
    /// choice by its position, so lists only grow at their end. Not locked: fill it before a calculation starts.
    static std::map<eParamName, std::vector<std::string>>& paramStringOptions();
    /// The list of one name in paramStringOptions, or null.
    static const std::vector<std::string>* FindStringOptions(eParamName name);
    /// Empties paramStringOptions.
    static bool ClearStaticSpace();
};
