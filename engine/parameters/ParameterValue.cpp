// Storing, reading and comparing a parameter's value.

#include "engine/base/NumberText.h"
#include "engine/parameters/Parameter.h"

#include <cstring>
#include <new>

namespace {

double FactorOf(sParamDesc** desc) {
    return desc && *desc ? ParamVocabulary::MultiplierFactor((*desc)->multiplier) : 1.0;
}

} // namespace

bool Parameter::Stored(eParamStoreType form, sParamDesc** newDesc) {
    if (newDesc && *newDesc)
        desc = **newDesc;
    m_slots.MarkStored(form);
    return true;
}

bool Parameter::setValue(const std::string& text, sParamDesc** newDesc) {
    return setValue(text.c_str(), newDesc);
}

bool Parameter::setValue(const char* text, sParamDesc**) {
    m_slots.StoreText(text ? text : "");
    return true;
}

bool Parameter::setValue(int number, sParamDesc** newDesc) {
    m_slots.intValue = number;
    return Stored(PS_INT, newDesc);
}

bool Parameter::setValue(float number, sParamDesc** newDesc) {
    m_slots.floatValue = number;
    return Stored(PS_FLT, newDesc);
}

bool Parameter::setValue(double number, sParamDesc** newDesc) {
    m_slots.doubleValue = number;
    return Stored(PS_DBL, newDesc);
}

bool Parameter::setValue(eParamValue keyword, sParamDesc** newDesc) {
    m_slots.value = keyword;
    return Stored(PS_EVA, newDesc);
}

bool Parameter::setValue(eParamNumber keyword, sParamDesc** newDesc) {
    m_slots.number = keyword;
    return Stored(PS_ENU, newDesc);
}

bool Parameter::passThroughStoreTypes() {
    return m_slots.Derive(Range());
}

const std::string* Parameter::Text() {
    return Prepare(PS_STR) ? m_slots.Text() : nullptr;
}

template <class T>
bool Parameter::Read(eParamStoreType form, const T& slot, T* result, sParamDesc** ownDesc) {
    if (!Prepare(form))
        return false;
    *result = slot;
    if (ownDesc)
        *ownDesc = &desc;
    return true;
}

const char* Parameter::getValue() {
    const std::string* text = Text();
    return text ? text->c_str() : nullptr;
}

bool Parameter::getValue(std::string* text, sParamDesc** ownDesc) {
    const std::string* own = Text();
    return own && Read(PS_STR, *own, text, ownDesc);
}

bool Parameter::getValue(char** text, sParamDesc** ownDesc) {
    std::string copy;
    if (!getValue(&copy, ownDesc))
        return false;
    *text = strdup(copy.c_str());
    if (!*text)
        throw std::bad_alloc();
    return true;
}

bool Parameter::getValue(int* number, sParamDesc** ownDesc) {
    if (!Read(PS_INT, m_slots.intValue, number, ownDesc))
        return false;
    if (!ownDesc)
        *number = SaturateToInt(*number * MultiplierFactor(desc.multiplier));
    return true;
}

bool Parameter::getValue(double* number, sParamDesc** ownDesc) {
    if (!Read(PS_DBL, m_slots.doubleValue, number, ownDesc))
        return false;
    if (!ownDesc)
        *number *= MultiplierFactor(desc.multiplier);
    return true;
}

bool Parameter::getValue(float* number, sParamDesc** ownDesc) {
    if (!Read(PS_FLT, m_slots.floatValue, number, ownDesc))
        return false;
    if (!ownDesc)
        *number = static_cast<float>(*number * MultiplierFactor(desc.multiplier));
    return true;
}

bool Parameter::getValue(eParamNumber* keyword, sParamDesc** ownDesc) {
    return Read(PS_ENU, m_slots.number, keyword, ownDesc);
}

bool Parameter::getValue(eParamValue* keyword, sParamDesc** ownDesc) {
    return Read(PS_EVA, m_slots.value, keyword, ownDesc);
}

bool Parameter::getValue(bool* flag, sParamDesc** ownDesc) {
    return Read(PS_BOL, m_slots.boolValue, flag, ownDesc);
}

bool Parameter::testValue(const std::string* text, sParamDesc**) {
    return text && testValue(*text);
}

bool Parameter::testValue(const std::string& text, sParamDesc**) {
    const std::string* own = Text();
    return own && *own == text;
}

bool Parameter::testValue(const char* text, sParamDesc**) {
    const std::string* own = Text();
    return own && text && *own == text;
}

bool Parameter::testValue(eParamValue keyword, sParamDesc**) {
    return Prepare(PS_EVA) && m_slots.value == keyword;
}

bool Parameter::testValue(bool flag, sParamDesc** givenDesc) {
    return Prepare(PS_BOL) && m_slots.boolValue == (flag && FactorOf(givenDesc) != 0);
}

bool Parameter::testValue(int number, sParamDesc** givenDesc) {
    const int given = SaturateToInt(number * FactorOf(givenDesc));
    return Prepare(PS_INT) && m_slots.intValue * MultiplierFactor(desc.multiplier) == given;
}

bool Parameter::testValue(double number, sParamDesc** givenDesc) {
    return Prepare(PS_DBL) && m_slots.doubleValue * MultiplierFactor(desc.multiplier) == number * FactorOf(givenDesc);
}

bool Parameter::testValue(float number, sParamDesc** givenDesc) {
    const auto given = static_cast<float>(number * FactorOf(givenDesc));
    return Prepare(PS_FLT) && m_slots.floatValue * MultiplierFactor(desc.multiplier) == given;
}
