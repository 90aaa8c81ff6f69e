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
    auto& [recentKey, recent] = m_recent[RecentSlot(key)];
    Component* holder = recent && recentKey == key ? recent : nullptr;
    if (!holder) {
        if (const auto held = m_holders.find(key); held != m_holders.end())
            holder = held->second.get();
    }
    const bool owns =
        std::ranges::any_of(target.GetParameters(), [name](const Parameter* own) { return own->getName() == name; });
    if (owns || (!holder && m_namesHeld[name] == holdersPerName)) {
        target.SetQuickParameterValue(name, value, units, multiplier);
        return;
    }
    if (!holder) {
        // What SetQuickParameterValue makes, without the id.
        auto made = std::make_unique<Component>();
        auto parameter = std::make_unique<Parameter>();
        parameter->setParName(name);
        parameter->setValue(value);
        parameter->setParName(name);
        parameter->setUnits(units);
        parameter->setMult(multiplier);
        made->AddQuickParameter(made->AddParameter(std::move(parameter)));
        holder = m_holders.emplace(key, std::move(made)).first->second.get();
        ++m_namesHeld[name];
    }
    recentKey = key;
    recent = holder;
    const eParamName names[] = {name};
    target.InheritParameters(*holder, names);
}

std::size_t SharedValues::RecentSlot(const Key& key) {
    const auto& [name, keyword, bits, units, multiplier] = key;
    std::uint64_t mixed = bits ^ (bits >> 29) ^ (bits >> 47);
    mixed = mixed * 31 + static_cast<std::uint64_t>(name);
    mixed = mixed * 31 + static_cast<std::uint64_t>(units) * 2 + (keyword ? 1 : 0);
    mixed = mixed * 31 + static_cast<std::uint64_t>(multiplier);
    return static_cast<std::size_t>(mixed % std::tuple_size_v<decltype(m_recent)>);
}
