#pragma once

#include "engine/objects/Component.h"

#include <initializer_list>
#include <span>
#include <variant>
#include <vector>

/// One row of a table of parameter values.
struct ParameterSetting {
    eParamName name;
    std::variant<eParamValue, eParamNumber, int, double, const char*> value;
    eParamUnits units = PU_NON;
    eParamMultiplier multiplier = PM_ONE;
};

using ParameterSettings = std::vector<ParameterSetting>;

/// Sets them in order, as quick-set parameters.
inline void ApplySettings(Component& target, std::span<const ParameterSetting> settings) {
    for (const ParameterSetting& setting : settings) {
        std::visit(
            [&](auto value) { target.SetQuickParameterValue(setting.name, value, setting.units, setting.multiplier); },
            setting.value);
    }
}

/// A table written at the call, as every object made takes a few: it then stays on the stack.
inline void ApplySettings(Component& target, std::initializer_list<ParameterSetting> settings) {
    ApplySettings(target, std::span(settings.begin(), settings.size()));
}

/// Copies, in order, those of the parameters that the source has.
inline void PassParameters(const Component& from, Component& to, std::initializer_list<eParamName> names) {
    for (const eParamName name : names)
        Component::PassParameter(name, &from, &to);
}
