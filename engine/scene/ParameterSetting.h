#pragma once

#include "engine/objects/Component.h"

#include <initializer_list>
#include <memory>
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

/// A table of settings held once, for the many components that all take it to read (see
/// Component::InheritParameters) rather than each making its own parameters of the same values. The holder's parameters
/// take no ids: each component that reads them reserves the ids that its own would have taken, so that every object is
/// numbered as it would have been.
class SharedSettings {
public:
    /// The table must outlive this.
    explicit SharedSettings(std::span<const ParameterSetting> settings);
    SharedSettings(const SharedSettings&) = delete;
    SharedSettings& operator=(const SharedSettings&) = delete;
    ~SharedSettings();

    /// Has the target read what ApplySettings(target, settings) would store. A target that has a parameter of one of
    /// the names already, of its own or read from elsewhere, has them applied instead.
    void Give(Component& target);

private:
    std::span<const ParameterSetting> m_settings;
    std::vector<eParamName> m_names;
    bool m_eachOnce = true;              ///< No name is set twice.
    std::unique_ptr<Component> m_holder; ///< Made when first asked for.
};

/// Copies, in order, those of the parameters that the source has.
inline void PassParameters(const Component& from, Component& to, std::initializer_list<eParamName> names) {
    for (const eParamName name : names)
        Component::PassParameter(name, &from, &to);
}
