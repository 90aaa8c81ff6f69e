#pragma once

#include "engine/objects/SimObject.h"
#include "engine/parameters/ParamSlots.h"
#include "engine/parameters/ParamVocabulary.h"

#include <array>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

/// One named, typed value of a Component.
///
/// The value is stored in one form and can be read in the others (see ParamSlots). Reading may convert, so a parameter
/// belongs to one thread at a time.
class Parameter : public SimObject, public ParamVocabulary {
public:
    Parameter();
    /// The copy has no options, and takes the defaults of its name anew.
    Parameter(const Parameter& other);
    struct WithoutDefaults {};
    /// The same copy before it takes the defaults, for a maker that applies them (ProcessParamName) once the copy has
    /// its parent: what they make of it before then is all made again.
    Parameter(const Parameter& other, WithoutDefaults);
    Parameter& operator=(const Parameter&) = delete;
    ~Parameter() override;

    using ParamVocabulary::ClearStaticSpace;

    /// Sets the name and applies its defaults.
    bool setParName(eParamName name);
    /// Sets the name alone, for a maker that applies its defaults (setParName or ProcessParamName) once the parameter
    /// has its parent: what they make of it before then is all made again.
    void setParNameOnly(eParamName name) { paramName = name; }
    /// Applies the name's defaults: type, options, group, flags and range. Whether a change calls for a new
    /// simulation can depend on the parent, so call it again after attaching the parameter.
    bool ProcessParamName();

    // Storing. A descriptor, when one is given, replaces the parameter's own; the text forms ignore it.
    bool setValue(const std::string& text, sParamDesc** newDesc = nullptr);
    bool setValue(const char* text, sParamDesc** newDesc = nullptr);
    bool setValue(int number, sParamDesc** newDesc = nullptr);
    bool setValue(float number, sParamDesc** newDesc = nullptr);
    bool setValue(double number, sParamDesc** newDesc = nullptr);
    bool setValue(eParamValue keyword, sParamDesc** newDesc = nullptr);
    bool setValue(eParamNumber keyword, sParamDesc** newDesc = nullptr);

    /// Whether the setValue of the same argument would store nothing new: the value is stored already, in that form
    /// and to the bit, and no keyword form is remembered that a store would forget. What is derived from it then holds
    /// as it is.
    bool Holds(const std::string& text) const { return m_slots.HoldsText(text); }
    bool Holds(const char* text) const { return m_slots.HoldsText(text ? text : ""); }
    bool Holds(int number) const { return Unchanged(PS_INT, m_slots.intValue, number); }
    bool Holds(float number) const { return Unchanged(PS_FLT, m_slots.floatValue, number); }
    bool Holds(double number) const { return Unchanged(PS_DBL, m_slots.doubleValue, number); }
    bool Holds(eParamValue keyword) const { return Unchanged(PS_EVA, m_slots.value, keyword); }
    bool Holds(eParamNumber keyword) const { return Unchanged(PS_ENU, m_slots.number, keyword); }
    /// Has choices of its own (AddOption).
    bool HasOwnOptions() const { return static_cast<bool>(options); }

    /// The value as text (numbers to six digits), or null. Valid until the parameter is next used.
    const char* getValue();

    // Reading; false without a value. Numbers come in base units, unless the descriptor is asked for: they are then
    // unscaled.
    bool getValue(std::string* text, sParamDesc** ownDesc = nullptr);
    bool getValue(char** text, sParamDesc** ownDesc = nullptr); ///< The caller frees the text.
    bool getValue(int* number, sParamDesc** ownDesc = nullptr);
    bool getValue(double* number, sParamDesc** ownDesc = nullptr);
    bool getValue(float* number, sParamDesc** ownDesc = nullptr);
    bool getValue(eParamNumber* keyword, sParamDesc** ownDesc = nullptr);
    bool getValue(eParamValue* keyword, sParamDesc** ownDesc = nullptr);
    bool getValue(bool* flag, sParamDesc** ownDesc = nullptr);

    // Comparing, exactly and in base units. A descriptor gives the multiplier of the number passed in.
    bool testValue(const std::string* text, sParamDesc** givenDesc = nullptr);
    bool testValue(const std::string& text, sParamDesc** givenDesc = nullptr);
    bool testValue(const char* text, sParamDesc** givenDesc = nullptr);
    bool testValue(eParamValue keyword, sParamDesc** givenDesc = nullptr);
    bool testValue(bool flag, sParamDesc** givenDesc = nullptr);
    bool testValue(int number, sParamDesc** givenDesc = nullptr);
    bool testValue(double number, sParamDesc** givenDesc = nullptr);
    bool testValue(float number, sParamDesc** givenDesc = nullptr);
    /// Would otherwise compare the key as a number.
    bool testValue(eParamNumber, sParamDesc** = nullptr) = delete;

    /// Derives the other forms from the stored one; false without a value.
    bool passThroughStoreTypes();

    /// Takes over the source's value in its stored form, its multiplier and its index.
    bool Copy(const Parameter* source);

    /// Compares the name, the stored value, the descriptor, the index and the options.
    bool CheckEq(SimObject* object) override;

    /// What setting a value, its name, index, units and multiplier may change of a parameter that keeps its name.
    struct Earlier {
        ParamSlots slots;
        sParamDesc desc;
        int index;
    };
    Earlier Remember() const { return {m_slots, desc, index}; }
    /// Whether a copy of the parameter as it was when `earlier` was taken would pass CheckEq against it now, and hold
    /// the very bits of its number. A copy has no children and no options, and takes the defaults of its name anew.
    bool EqualsCopyOf(const Earlier& earlier) const;
    /// Whether the other stores the same value in the same form, numbers to the bit.
    bool StoresBitsOf(const Parameter& other) const { return m_slots.StoresBitsOf(other.m_slots); }
    /// Turns a copy of the parameter as it is now into the copy that it would have been when `earlier` was taken.
    void ReturnTo(const Earlier& earlier);

    /// The parameter's own choices, which take the place of those in paramStringOptions.
    bool AddOption(std::string option);
    bool ClearOptions();
    /// Appends the texts that may be chosen; true when `texts` is then not empty. `editable` is raised where a value
    /// outside the list may be entered too.
    bool GetValueOptions(std::vector<std::string>& texts, bool& editable) const;

    bool ToXml(CElement* element, bool compact) override;
    /// Loads the parameter, or applies an edit that was made to its element. False without an id or with an unknown
    /// name. Any other unknown text is logged: a keyword is then kept as a text, and the rest is left as it was.
    bool FromXml(CElement* element) override;
    bool UpdateCaption(CElement* element);
    std::string captionVal();
    std::string captionUnit() const;
    /// Sets the hints by which an editor would present the element's attributes.
    bool SetAttributeDisplay(CElement* element);
    bool Print() override;

    eParamName getName() const { return paramName; }
    eParamStoreType getStoreType() const { return m_slots.storeType; }
    eParamOptionsType getOptionsType() const { return optionsType; }
    bool getIncludeZero() const { return includeZero; }
    bool ReSimOnChange() const { return reSimOnChange; }
    /// The first and the last allowed key.
    std::array<int, 2> getParamLimits() const { return {desc.minValue, desc.maxValue}; }
    sParamDesc* getDesc() { return &desc; }
    const sParamDesc* getDesc() const { return &desc; }
    void setDesc(const sParamDesc& newDesc) { desc = newDesc; }
    eParamMultiplier getMult() const { return desc.multiplier; }
    void setMult(eParamMultiplier multiplier) { desc.multiplier = multiplier; }
    eParamUnits getUnits() const { return desc.units; }
    void setUnits(eParamUnits units) { desc.units = units; }
    int GetIndex() const { return index; }
    void SetIndex(int newIndex) { index = newIndex; }

    eParamGroup group = PG_NONE;
    bool showOptions = true;

private:
    KeyRange Range() const { return {desc.minValue, desc.maxValue}; }
    bool Prepare(eParamStoreType form) { return m_slots.storeType == form || passThroughStoreTypes(); }
    const std::string* Text();
    bool Stored(eParamStoreType form, sParamDesc** newDesc);
    template <class T>
    bool Read(eParamStoreType form, const T& slot, T* result, sParamDesc** ownDesc);
    bool NeedsNewSimulation(ReSim rule) const;
    /// Bit for bit, so that a negative zero is not taken for a zero.
    template <class T>
    bool Unchanged(eParamStoreType form, const T& slot, const T& value) const {
        return m_slots.storeType == form && m_slots.keywordForm == PS_NON && std::memcmp(&slot, &value, sizeof(T)) == 0;
    }

    const std::vector<std::string>* TextOptions() const;
    bool HasNumberOptions() const;
    std::vector<std::string> RangeOptions() const;
    bool SetOptionHints(CElement* element);
    /// The attribute that holds the stored form, if there is one.
    std::optional<eAttrNameId> ValueAttribute();
    void WriteValue(CElement* element);
    /// False when the value attribute names nothing that this form can hold.
    bool ReadValue(CElement* element);

    eParamName paramName = PN_UNK;
    eParamOptionsType optionsType = PO_NONE;
    bool includeZero = true;
    bool reSimOnChange = true;
    int index = -1; ///< Tells apart a component's parameters of one name.
    sParamDesc desc;
    ParamSlots m_slots;
    RareValue<std::vector<std::string>> options; ///< Absent unless the parameter has choices of its own.
};
