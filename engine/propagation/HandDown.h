#pragma once

#include "engine/objects/Component.h"

#include <span>

/// The form in which a source's setting goes down to the objects that it is made of.
enum class HandDownAs {
    Keyword,
    HiddenKeyword, ///< Not offered in the quick editor.
    NumberKeyword,
    Number,   ///< In base units.
    Count,    ///< As an int.
    Quantity, ///< With its units and multiplier.
    Text,
    Unchanged,
};

struct HandDownRule {
    eParamName name;
    HandDownAs form;
};

/// Gives `to` each of these settings that `from` has, in this order.
void HandDown(const Component& from, Component& to, std::span<const HandDownRule> rules);
