#include "engine/objects/SharedValues.h"

#include <algorithm>
#include <bit>
#include <type_traits>

void SharedValues::Lend(Component& target, eParamName name, double value, eParamUnits units,
                        eParamMultiplier multiplier) {
    LendValue(target, name, value, units, multiplier);
}

void SharedValues::Lend(Component& target, eParamName name, eParamValue value) {
    LendValue(target, name, value, PU_NON, PM_ONE);
}

template <class T>
void SharedValues::LendValue(Component& target, eParamName name, T value, eParamUnits units,
                             eParamMultiplier multiplier) {
    const Key key{name, std::is_enum_v<T>, std::bit_cast<std::uint64_t>(static_cast<double>(value)), units, multiplier};
    auto held = m_holders.find(key);
    const bool owns =
        std::ranges::any_of(target.GetParameters(), [name](const Parameter* own) { return own->getName() == name; });
    if (owns || (held == m_holders.end() && m_namesHeld[name] == holdersPerName)) {
        target.SetQuickParameterValue(name, value, units, multiplier);
        return;
    }
    if (held == m_holders.end()) {
        // What SetQuickParameterValue makes, without the id.
        auto holder = std::make_unique<Component>();
        auto parameter = std::make_unique<Parameter>();
        parameter->setParName(name);
        parameter->setValue(value);
        parameter->setParName(name);
        parameter->setUnits(units);
        parameter->setMult(multiplier);
        holder->AddQuickParameter(holder->AddParameter(std::move(parameter)));
        held = m_holders.emplace(key, std::move(holder)).first;
        ++m_namesHeld[name];
    }
    const eParamName names[] = {name};
    target.InheritParameters(*held->second, names);
}
