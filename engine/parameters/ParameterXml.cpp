// The "Parameter" element and the caption. Files name every key by its text; all that follows from the name (options,
// group, flags, range) is left out and derived again on loading.

#include "engine/objects/Component.h"
#include "engine/parameters/KeyTable.h"
#include "engine/parameters/Parameter.h"

namespace {

constexpr KeyTable<eAttrNameId, PS_BOL> valueAttributes{
    {PS_EVA, A_VAL},    {PS_ENU, A_NUM},    {PS_STR, A_STRVAL},  {PS_DBL, A_DBLVAL},
    {PS_FLT, A_FLTVAL}, {PS_INT, A_INTVAL}, {PS_BOL, A_BOOLVAL},
};

std::string TextOf(const CElement* element, eAttrNameId id) {
    std::string text;
    SimObject::LoadAttributeFromElement(element, id, text);
    return text;
}

void WriteText(CElement* element, eAttrNameId id, std::string_view text) {
    SimObject::LoadAttributeToElement(element, id, std::string(text));
}

void ReportUnknown(eAttrNameId id, const std::string& text) {
    ParvoBase::errorLog_p() << "A parameter has the unknown " << AttributeFileName(id) << " \"" << text << "\"\n";
}

/// False, leaving the key as it is, when the attribute's text is unknown. The empty text is that of key 0.
template <class Key>
bool ReadKey(const CElement* element, eAttrNameId id, ParamVocabulary::TextTable table, Key lastKey, Key& key) {
    const std::string text = TextOf(element, id);
    const std::optional<int> found = ParamVocabulary::FindFirstKey(table, text, 0, lastKey);
    if (found)
        key = static_cast<Key>(*found);
    else
        ReportUnknown(id, text);
    return found.has_value();
}

/// Stores the key that the text has within the range. Without a range the text itself is kept, to be looked up once
/// the parameter knows one; it is written back in the keyword's form. False, storing nothing, when the range holds no
/// such text, or when no key at all has it: then it was never written by us.
template <class Key>
bool StoreKeyword(Parameter& parameter, ParamSlots& slots, const std::string& text, ParamVocabulary::TextTable table,
                  KeyRange range, Key lastKey, eParamStoreType form) {
    if (text.empty())
        return true;
    if (range.first > 0 && range.last > 0) {
        const auto key = Parameter::FindLastKey(table, text, range.first, range.last);
        return key && parameter.setValue(static_cast<Key>(*key));
    }
    if (!ParamVocabulary::FindFirstKey(table, text, 1, lastKey))
        return false;
    parameter.setValue(text);
    slots.keywordForm = form;
    return true;
}

void HideName(CElement* element) {
    element->setAttributeDisplayEditTextDropBox(A_NAME, false, false, false, false);
}

} // namespace

std::optional<eAttrNameId> Parameter::ValueAttribute() {
    const eAttrNameId id = valueAttributes.Find(m_slots.storeType);
    if (id == eAttrNameId{} || (id == A_STRVAL && !m_slots.Text()))
        return std::nullopt;
    return id;
}

bool Parameter::ToXml(CElement* element, bool compact) {
    statusLog_p() << "Parameter::ToXml\n";
    SimObject::ToXml(element, compact);
    HideName(element);

    // The element may have been written before, and whatever stayed in it would be applied by the next load.
    for (const eAttrNameId id :
         {A_VAL, A_NUM, A_STRVAL, A_DBLVAL, A_FLTVAL, A_INTVAL, A_BOOLVAL, A_UNITS, A_MULT, A_INDEX})
        element->removeAttribute(id);

    const bool keywordText = m_slots.keywordForm != PS_NON && m_slots.storeType == PS_STR && m_slots.Text();
    WriteText(element, A_STOTYPE, paramStoreTypFILEStrings(keywordText ? m_slots.keywordForm : m_slots.storeType));
    WriteText(element, A_PARNAME, paramNameFILEStrings(paramName));
    if (keywordText)
        WriteText(element, m_slots.keywordForm == PS_EVA ? A_VAL : A_NUM, *m_slots.Text());
    else
        WriteValue(element);
    WriteText(element, A_PARTYPE, paramTypFILEStrings(desc.paramType));
    if (desc.units != PU_NON)
        WriteText(element, A_UNITS, paramUnitFILEStrings(desc.units));
    if (desc.multiplier != PM_NONE)
        WriteText(element, A_MULT, paramMultiplierFILEStrings(desc.multiplier));
    if (index != -1)
        LoadAttributeToElement(element, A_INDEX, index);

    UpdateCaption(element);
    SetAttributeDisplay(element);
    if (parent)
        parent->renderChanged = true;
    return true;
}

void Parameter::WriteValue(CElement* element) {
    const std::optional<eAttrNameId> id = ValueAttribute();
    if (id == A_VAL)
        WriteText(element, A_VAL, paramValStrings(m_slots.value));
    else if (id == A_NUM)
        WriteText(element, A_NUM, paramNumStrings(m_slots.number));
    else if (id == A_STRVAL)
        WriteText(element, A_STRVAL, *m_slots.Text());
    else if (id == A_DBLVAL)
        LoadAttributeToElement(element, A_DBLVAL, m_slots.doubleValue);
    else if (id == A_FLTVAL)
        LoadAttributeToElement(element, A_FLTVAL, m_slots.floatValue);
    else if (id == A_INTVAL)
        LoadAttributeToElement(element, A_INTVAL, m_slots.intValue);
    else if (id == A_BOOLVAL)
        LoadAttributeToElement(element, A_BOOLVAL, m_slots.boolValue);
}

bool Parameter::FromXml(CElement* element) {
    // Whoever reads this value through its owner keeps the one that it had.
    if (auto* owner = dynamic_cast<Component*>(parent))
        owner->HandOut(paramName);
    if (!SimObject::FromXml(element))
        return false;
    HideName(element);

    // Nobody could find it, and it would take the place of a parameter that is nameless on purpose.
    if (!ReadKey(element, A_PARNAME, paramNameFILEStrings, lastParamName, paramName))
        return false;
    ProcessParamName();

    // A text that names no key would change the value, or its form, at the next save: the parameter is refused.
    eParamStoreType form = m_slots.storeType;
    if (!ReadKey(element, A_STOTYPE, paramStoreTypFILEStrings, PS_BOL, form))
        return false;
    m_slots.MarkStored(form);
    if (!ReadValue(element))
        return false;

    if (!ReadKey(element, A_PARTYPE, paramTypFILEStrings, PT_OTH, desc.paramType))
        return false;
    if (!TextOf(element, A_UNITS).empty() && !ReadKey(element, A_UNITS, paramUnitFILEStrings, PU_DBI, desc.units))
        return false;
    if (!TextOf(element, A_MULT).empty() &&
        !ReadKey(element, A_MULT, paramMultiplierFILEStrings, PM_PETA, desc.multiplier))
        return false;
    LoadAttributeFromElement(element, A_INDEX, index);

    if (parent)
        parent->renderChanged = true;
    UpdateCaption(element);
    SetAttributeDisplay(element);
    if (auto* component = dynamic_cast<Component*>(parent)) {
        component->paramsUpToDate = false; // or it would go on with what it derived from the old value
        component->ParamUpdated();
    }
    return true;
}

bool Parameter::ReadValue(CElement* element) {
    switch (m_slots.storeType) {
    case PS_EVA: {
        const std::string keyword = TextOf(element, A_VAL);
        const KeyRange range = Range().IsSet() ? Range() : FallbackKeywordRange(paramName);
        if (StoreKeyword<eParamValue>(*this, m_slots, keyword, paramValStrings, range, PV_LAST, PS_EVA))
            return true;
        ReportUnknown(A_VAL, keyword);
        return false;
    }
    case PS_ENU: {
        // A number off the name's ladder is still one of the numbers.
        const std::string number = TextOf(element, A_NUM);
        if (StoreKeyword<eParamNumber>(*this, m_slots, number, paramNumStrings, Range(), NUM_LAST, PS_ENU))
            return true;
        if (StoreKeyword<eParamNumber>(*this, m_slots, number, paramNumStrings, {}, NUM_LAST, PS_ENU))
            return true;
        ReportUnknown(A_NUM, number);
        return false;
    }
    case PS_STR:
        if (element->findAttributep(A_STRVAL))
            setValue(TextOf(element, A_STRVAL));
        return true;
    case PS_DBL:
        LoadAttributeFromElement(element, A_DBLVAL, m_slots.doubleValue);
        return true;
    case PS_FLT:
        LoadAttributeFromElement(element, A_FLTVAL, m_slots.floatValue);
        return true;
    case PS_INT:
        LoadAttributeFromElement(element, A_INTVAL, m_slots.intValue);
        return true;
    case PS_BOL:
        LoadAttributeFromElement(element, A_BOOLVAL, m_slots.boolValue);
        return true;
    default:
        return true;
    }
}

bool Parameter::UpdateCaption(CElement* element) {
    std::string caption(paramNameGUIStrings(paramName));
    passThroughStoreTypes();
    if (getValue())
        caption += " = " + captionVal() + " " + captionUnit();
    element->setAttribute(A_CAPT, caption);
    return SetCaption(std::move(caption));
}

std::string Parameter::captionVal() {
    std::string text;
    getValue(&text);
    const std::size_t lastSlash = text.rfind('/');
    return paramName == PN_FNAM && lastSlash != std::string::npos ? text.substr(lastSlash + 1) : text;
}

std::string Parameter::captionUnit() const {
    return std::string(paramMultiplierStrings(desc.multiplier)).append(paramUnitGUIStrings(desc.units));
}
