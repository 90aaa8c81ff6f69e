#pragma once

#include "engine/base/RareValue.h"
#include "engine/parameters/ParamDefaults.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>

/// A parameter's value, with one slot for each form. A store writes one slot; Derive fills those that the stored form
/// yields. Any other slot keeps what it held, and callers do read such slots.
class ParamSlots {
public:
    /// Declares the slot of this form, which the caller has just written, to be the value.
    void MarkStored(eParamStoreType form);
    void StoreText(std::string text);
    /// Takes over the other's stored value, and nothing that was derived from it.
    void StoreFrom(const ParamSlots& other);
    bool StoresSameAs(const ParamSlots& other) const;
    /// The same, with numbers compared bit for bit: a negative zero reads as a negative zero, which == takes for a
    /// zero.
    bool StoresBitsOf(const ParamSlots& other) const;
    /// Whether StoreText would leave the slots as they are: the same text is stored already, with nothing that a store
    /// forgets.
    bool HoldsText(std::string_view text) const;

    /// Converts, unless that was done since the last store; false without a value. A text yields something only when
    /// there is a range to look it up in.
    bool Derive(KeyRange range);

    /// The text slot, or null while nothing was ever put there.
    const std::string* Text();

    eParamStoreType storeType = PS_NON;
    /// The form of the file that a text was read from, or PS_NON. A keyword that a parameter cannot yet tell from its
    /// namesakes (a channel "8" before its band is known) stays a text, and is written back as the keyword it was.
    /// Every store forgets it.
    eParamStoreType keywordForm = PS_NON;
    eParamNumber number = NUM_NONE;
    eParamValue value = PV_NONE;
    int intValue = 0;
    double doubleValue = 0;
    float floatValue = 0;
    bool boolValue = false;

private:
    void DeriveFromNumber(double source);
    void DeriveFromText(KeyRange range);

    RareValue<std::string> stringValue;
    /// What the text slot stands for. Formatting costs more than all other conversions, so it waits for a reader.
    std::variant<std::monostate, eParamValue, int, double> m_unformatted;
    std::optional<KeyRange> m_derivedFor;
};
