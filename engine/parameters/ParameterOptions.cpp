// The choices that a parameter offers for its value, and the hints by which an editor presents them.

#include "engine/parameters/Parameter.h"

namespace {

enum class Shown { Hidden, ReadOnly, Editable, Choices };

void SetHints(CElement* element, eAttrNameId id, Shown shown) {
    const bool edit = shown == Shown::Editable || shown == Shown::Choices;
    const bool textBox = shown == Shown::ReadOnly || shown == Shown::Choices;
    element->setAttributeDisplayEditTextDropBox(id, shown != Shown::Hidden, edit, textBox, false);
}

void SetChoices(CElement* element, eAttrNameId id, Shown shown, const std::vector<std::string>& texts) {
    SetHints(element, id, shown);
    element->clearAttributeOptions(id);
    for (const std::string& text : texts)
        element->addAttributeOption(id, text.c_str());
}

std::vector<std::string> MultiplierWords() {
    std::vector<std::string> words;
    for (int multiplier = PM_ATTO; multiplier <= PM_PETA; ++multiplier)
        words.emplace_back(ParamVocabulary::paramMultiplierDesc(multiplier));
    return words;
}

} // namespace

bool Parameter::AddOption(std::string option) {
    options.Make().push_back(std::move(option));
    return true;
}

bool Parameter::ClearOptions() {
    options.reset();
    return true;
}

const std::vector<std::string>* Parameter::TextOptions() const {
    return options ? &*options : FindStringOptions(paramName);
}

bool Parameter::HasNumberOptions() const {
    return OffersNumbers(optionsType) && desc.minValue > 0 && desc.maxValue <= NUM_LAST;
}

std::vector<std::string> Parameter::RangeOptions() const {
    std::vector<std::string> texts;
    if (HasNumberOptions()) {
        for (int key = desc.minValue; key <= desc.maxValue; ++key) {
            if (includeZero || paramNumValues(key) != 0)
                texts.emplace_back(paramNumStrings(key));
        }
    } else if (OffersKeywords(optionsType) && Range().IsSet()) {
        for (int key = desc.minValue; key <= desc.maxValue; ++key)
            texts.emplace_back(paramValStrings(key));
    }
    return texts;
}

bool Parameter::GetValueOptions(std::vector<std::string>& texts, bool& editable) const {
    if (!showOptions)
        return !texts.empty();
    if (optionsType == PO_TEXTS && !TextOptions())
        return false;
    const std::vector<std::string> offered = optionsType == PO_TEXTS ? *TextOptions() : RangeOptions();
    texts.insert(texts.end(), offered.begin(), offered.end());
    if (optionsType == PO_TEXTS || HasNumberOptions())
        editable = true;
    return !texts.empty();
}

bool Parameter::SetAttributeDisplay(CElement* element) {
    SetHints(element, A_CAPT, Shown::Hidden);
    for (int id = A_STOTYPE; id <= A_BOOLVAL; ++id)
        SetHints(element, static_cast<eAttrNameId>(id), Shown::Hidden);
    if (showOptions && !SetOptionHints(element))
        return false;
    if (parent && parent->TestType("Coordinates")) {
        for (const eAttrNameId id : {A_DBLVAL, A_FLTVAL, A_INTVAL})
            SetHints(element, id, Shown::Editable);
    }
    return true;
}

bool Parameter::SetOptionHints(CElement* element) {
    if (OffersKeywords(optionsType)) {
        SetChoices(element, A_VAL, Shown::Choices, RangeOptions());
    } else if (optionsType == PO_FILE) {
        element->setAttributeDisplayFilenameEdit(A_STRVAL, true, true);
    } else if (optionsType == PO_FOLDER) {
        element->setAttributeDisplayDirectoryEdit(A_STRVAL, true, true);
    } else if (optionsType == PO_TEXTS) {
        const std::vector<std::string>* texts = TextOptions();
        if (!texts) {
            SetChoices(element, A_STRVAL, Shown::ReadOnly, {});
            return false;
        }
        SetChoices(element, A_STRVAL, Shown::Choices, *texts);
    } else if (OffersNumbers(optionsType)) {
        SetChoices(element, A_MULT, Shown::ReadOnly, MultiplierWords());
        const eAttrNameId id = m_slots.storeType == PS_BOL ? A_NUM : ValueAttribute().value_or(A_NUM);
        if (HasNumberOptions())
            SetChoices(element, id, Shown::Choices, RangeOptions());
        else
            SetHints(element, id, Shown::Editable);
    }
    return true;
}
