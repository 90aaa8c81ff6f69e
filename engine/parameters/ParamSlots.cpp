#include "engine/parameters/ParamSlots.h"

#include "engine/base/NumberText.h"
#include "engine/parameters/ParamVocabulary.h"

#include <bit>
#include <cstdint>

namespace {

/// The highest key of the range with this text. The scan runs upwards from the first key, so a range whose ends are
/// crossed by more than one reaches to the top of the key space.
std::optional<int> FindInRange(ParamVocabulary::TextTable table, const std::string& text, KeyRange range, int topKey) {
    if (range.first < 0)
        return std::nullopt;
    const bool crossed = range.first - 1 > range.last;
    return ParamVocabulary::FindLastKey(table, text, range.first, crossed ? topKey : std::min(range.last, topKey));
}

} // namespace

void ParamSlots::MarkStored(eParamStoreType form) {
    storeType = form;
    keywordForm = PS_NON;
    m_derivedFor.reset();
}

void ParamSlots::StoreText(std::string text) {
    stringValue = std::move(text);
    m_unformatted = std::monostate();
    MarkStored(PS_STR);
}

void ParamSlots::StoreFrom(const ParamSlots& other) {
    switch (other.storeType) {
    case PS_EVA:
        value = other.value;
        break;
    case PS_ENU:
        number = other.number;
        break;
    case PS_STR:
        stringValue = other.stringValue;
        m_unformatted = other.m_unformatted;
        break;
    case PS_DBL:
        doubleValue = other.doubleValue;
        break;
    case PS_FLT:
        floatValue = other.floatValue;
        break;
    case PS_INT:
        intValue = other.intValue;
        break;
    case PS_BOL:
        boolValue = other.boolValue;
        break;
    default:
        break;
    }
    MarkStored(other.storeType);
    keywordForm = other.keywordForm;
}

bool ParamSlots::StoresSameAs(const ParamSlots& other) const {
    if (storeType != other.storeType)
        return false;
    switch (storeType) {
    case PS_EVA:
        return value == other.value;
    case PS_ENU:
        return number == other.number;
    case PS_STR:
        return stringValue == other.stringValue && m_unformatted == other.m_unformatted;
    case PS_DBL:
        return doubleValue == other.doubleValue;
    case PS_FLT:
        return floatValue == other.floatValue;
    case PS_INT:
        return intValue == other.intValue;
    case PS_BOL:
        return boolValue == other.boolValue;
    default:
        return true;
    }
}

bool ParamSlots::StoresBitsOf(const ParamSlots& other) const {
    if (!StoresSameAs(other))
        return false;
    if (storeType == PS_DBL)
        return std::bit_cast<std::uint64_t>(doubleValue) == std::bit_cast<std::uint64_t>(other.doubleValue);
    if (storeType == PS_FLT)
        return std::bit_cast<std::uint32_t>(floatValue) == std::bit_cast<std::uint32_t>(other.floatValue);
    return true;
}

bool ParamSlots::HoldsText(std::string_view text) const {
    return storeType == PS_STR && keywordForm == PS_NON && stringValue && *stringValue == text &&
           std::holds_alternative<std::monostate>(m_unformatted);
}

bool ParamSlots::Derive(KeyRange range) {
    if (m_derivedFor == range)
        return true;
    switch (storeType) {
    case PS_EVA:
        m_unformatted = value;
        if (value == PV_TRUE || value == PV_FALSE)
            boolValue = value == PV_TRUE;
        break;
    case PS_ENU:
        DeriveFromNumber(ParamVocabulary::paramNumValues(number));
        break;
    case PS_STR:
        DeriveFromText(range);
        break;
    case PS_DBL:
        DeriveFromNumber(doubleValue);
        break;
    case PS_FLT:
        DeriveFromNumber(floatValue);
        break;
    case PS_INT:
        DeriveFromNumber(intValue);
        m_unformatted = intValue; // in full, not to six digits
        break;
    case PS_BOL:
        break;
    default:
        return false;
    }
    m_derivedFor = range;
    return true;
}

void ParamSlots::DeriveFromNumber(double source) {
    intValue = SaturateToInt(source);
    doubleValue = source;
    floatValue = static_cast<float>(source);
    boolValue = source != 0;
    m_unformatted = source;
}

void ParamSlots::DeriveFromText(KeyRange range) {
    const std::string* text = Text();
    if (!text || !range.IsSet())
        return;
    if (const auto key = FindInRange(ParamVocabulary::paramValStrings, *text, range, PV_LAST))
        value = static_cast<eParamValue>(*key);
    if (const auto key = FindInRange(ParamVocabulary::paramNumStrings, *text, range, NUM_LAST))
        number = static_cast<eParamNumber>(*key);
    intValue = ParseInt(*text);
    doubleValue = ParseDouble(*text);
    floatValue = static_cast<float>(doubleValue);
    boolValue = *text == ParamVocabulary::paramValStrings(PV_TRUE);
}

const std::string* ParamSlots::Text() {
    if (const auto* keyword = std::get_if<eParamValue>(&m_unformatted))
        stringValue = std::string(ParamVocabulary::paramValStrings(*keyword));
    else if (const int* whole = std::get_if<int>(&m_unformatted))
        stringValue = std::to_string(*whole);
    else if (const double* real = std::get_if<double>(&m_unformatted))
        stringValue = FormatGeneral(*real);
    // Once formatted, reading writes nothing, so that a value read by many components may be read by several threads.
    if (!std::holds_alternative<std::monostate>(m_unformatted))
        m_unformatted = std::monostate();
    return stringValue ? &*stringValue : nullptr;
}
