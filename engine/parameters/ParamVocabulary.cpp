#include "engine/parameters/ParamVocabulary.h"

#include "engine/parameters/KeyTable.h"

namespace {

struct TextRow {
    const char* text = "";
};

struct UnitRow {
    const char* file = "";
    const char* display = "";
};

struct MultiplierRow {
    const char* word = "";
    const char* symbol = "";
    const char* file = "";
    double factor = 0;
};

constexpr KeyTable<TextRow, PG_MAPPING> groups{
    {PG_NONE, {"error - unkown group"}},
    {PG_GENERAL, {"general .."}},
    {PG_PATTERN, {"radPattern .."}},
    {PG_FDTD, {"FDTD .."}},
    {PG_TRACE, {"TRACE .."}},
    {PG_SIGNAL, {"Signal .."}},
    {PG_RAY_TRACING, {"RayTracing .."}},
    {PG_SURFACE, {"Surface .."}},
    {PG_APERTURE, {"Aperture .."}},
    {PG_RENDER, {"Render .."}},
    {PG_REF_INDEX, {"RefIndex .."}},
    {PG_MAPPING, {"Mapping .."}},
};

constexpr KeyTable<TextRow, PT_OTH> types{
    {PT_INV, {"PT_INV"}}, {PT_MASS, {"PT_MASS"}}, {PT_DIST, {"PT_DIST"}},   {PT_ANG, {"PT_ANG"}},
    {PT_TIM, {"PT_TIM"}}, {PT_FRQ, {"PT_FRQ"}},   {PT_PWR, {"PT_PWR"}},     {PT_CLR, {"PT_CLR"}},
    {PT_CNT, {"PT_CNT"}}, {PT_PC, {"PT_PC"}},     {PT_RAT, {"PT_RAT"}},     {PT_PNT, {"PT_PNT"}},
    {PT_DIR, {"PT_DIR"}}, {PT_MULT, {"PT_MULT"}}, {PT_SCTYP, {"PT_SCTYP"}}, {PT_BOOL, {"PT_BOOL"}},
    {PT_OTH, {"PT_OTH"}},
};

constexpr KeyTable<UnitRow, PU_DBI> units{
    {PU_NON, {"PU_NON", ""}},      {PU_G, {"PU_G", "g"}},     {PU_M, {"PU_M", "m"}},    {PU_D, {"PU_D", "deg"}},
    {PU_R, {"PU_R", "rad"}},       {PU_S, {"PU_S", "s"}},     {PU_HZ, {"PU_HZ", "Hz"}}, {PU_PC, {"PU_PC", "%"}},
    {PU_LMD, {"PU_LMD", "lamda"}}, {PU_WAT, {"PU_WAT", "W"}}, {PU_DB, {"PU_DB", "dB"}}, {PU_DBI, {"PU_DBI", "dBi"}},
};

constexpr KeyTable<TextRow, PS_BOL> storeTypes{
    {PS_NON, {"PS_NON"}}, {PS_EVA, {"PS_EVA"}}, {PS_ENU, {"PS_ENU"}}, {PS_STR, {"PS_STR"}},
    {PS_DBL, {"PS_DBL"}}, {PS_FLT, {"PS_FLT"}}, {PS_INT, {"PS_INT"}}, {PS_BOL, {"PS_BOL"}},
};

constexpr KeyTable<MultiplierRow, PM_PETA> multipliers{
    {PM_ATTO, {"atto", "a", "PM_ATTO", 1e-18}},   {PM_FEMTO, {"femto", "f", "PM_FEMTO", 1e-15}},
    {PM_PICO, {"pico", "p", "PM_PICO", 1e-12}},   {PM_NANO, {"nano", "n", "PM_NANO", 1e-9}},
    {PM_MICRO, {"micro", "u", "PM_MICRO", 1e-6}}, {PM_MILLI, {"milli", "m", "PM_MILLI", 1e-3}},
    {PM_ONE, {"one", "", "PM_ONE", 1}},           {PM_KILO, {"kilo", "k", "PM_KILO", 1e3}},
    {PM_MEGA, {"Mega", "M", "PM_MEGA", 1e6}},     {PM_GIGA, {"Giga", "G", "PM_GIGA", 1e9}},
    {PM_TERRA, {"Terra", "T", "PM_TERRA", 1e12}}, {PM_PETA, {"Peta", "P", "PM_PETA", 1e15}},
};

} // namespace

std::string_view ParamVocabulary::paramGroupStrings(int group) {
    return groups.Find(group).text;
}

std::string_view ParamVocabulary::paramTypFILEStrings(int type) {
    return types.Find(type).text;
}

std::string_view ParamVocabulary::paramUnitGUIStrings(int unit) {
    return units.Find(unit).display;
}

std::string_view ParamVocabulary::paramUnitFILEStrings(int unit) {
    return units.Find(unit).file;
}

std::string_view ParamVocabulary::paramStoreTypFILEStrings(int storeType) {
    return storeTypes.Find(storeType).text;
}

std::string_view ParamVocabulary::paramMultiplierDesc(int multiplier) {
    return multipliers.Find(multiplier).word;
}

std::string_view ParamVocabulary::paramMultiplierStrings(int multiplier) {
    return multipliers.Find(multiplier).symbol;
}

std::string_view ParamVocabulary::paramMultiplierFILEStrings(int multiplier) {
    return multipliers.Find(multiplier).file;
}

double ParamVocabulary::paramMultiplierValues(int multiplier) {
    return multipliers.Find(multiplier).factor;
}

double ParamVocabulary::MultiplierFactor(int multiplier) {
    return multiplier == PM_NONE ? 1.0 : paramMultiplierValues(multiplier);
}

std::optional<int> ParamVocabulary::FindFirstKey(TextTable table, std::string_view text, int first, int last) {
    for (int key = first; key <= last; ++key) {
        if (table(key) == text)
            return key;
    }
    return std::nullopt;
}

std::optional<int> ParamVocabulary::FindLastKey(TextTable table, std::string_view text, int first, int last) {
    for (int key = last; key >= first; --key) {
        if (table(key) == text)
            return key;
    }
    return std::nullopt;
}

std::map<eParamName, std::vector<std::string>>& ParamVocabulary::paramStringOptions() {
    static std::map<eParamName, std::vector<std::string>> options;
    return options;
}

const std::vector<std::string>* ParamVocabulary::FindStringOptions(eParamName name) {
    const auto found = paramStringOptions().find(name);
    return found == paramStringOptions().end() ? nullptr : &found->second;
}

bool ParamVocabulary::ClearStaticSpace() {
    paramStringOptions().clear();
    return true;
}
