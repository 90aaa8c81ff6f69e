#include "engine/objects/SharedValues.h"

#include <algorithm>
#include <bit>
#include <type_traits>

namespace {

/// Gives the holder what SetQuickParameterValue makes, without the id.
template <class T>
void Hold(Component& holder, eParamName name, T value, eParamUnits units, eParamMultiplier multiplier) {
    auto parameter = std::make_unique<Parameter>();
    parameter->setParName(name);
    parameter->setValue(value);
    parameter->setParName(name);
    parameter->setUnits(units);
    parameter->setMult(multiplier);
    holder.AddQuickParameter(holder.AddParameter(std::move(parameter)));
}

} // namespace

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
        auto made = std::make_unique<Component>();
        Hold(*made, name, value, units, multiplier);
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

void SharedValues::LendOne(Component& target, const Value& value) {
    if (value.keyword)
        LendValue(target, value.name, static_cast<eParamValue>(value.number), PU_NON, PM_ONE);
    else
        LendValue(target, value.name, value.number, PU_NON, PM_ONE);
}

void SharedValues::Lend(Component& target, std::span<const Value> values) {
    const auto oneByOne = [&] {
        for (const Value& value : values)
            LendOne(target, value);
    };
    if (values.size() > mostTogether)
        return oneByOne();
    GroupKey key{};
    std::array<eParamName, mostTogether> names = {};
    for (const Value& value : values) {
        // A name given twice takes its second value, as its holder would replace the first.
        if (std::find(names.begin(), names.begin() + key.count, value.name) != names.begin() + key.count)
            return oneByOne();
        names[key.count] = value.name;
        key.entries[key.count++] = {std::bit_cast<std::uint64_t>(value.number), value.name, value.keyword};
    }
    // A name of its own is set on the target, in its turn, as lending it alone would.
    const bool ownsAny = std::ranges::any_of(target.GetParameters(), [&](const Parameter* own) {
        return std::ranges::find(values, own->getName(), &Value::name) != values.end();
    });
    if (ownsAny)
        return oneByOne();
    auto& [recentKey, recent] = m_recentGroups[RecentGroupSlot(key)];
    Component* holder = recent && recentKey == key ? recent : nullptr;
    if (!holder) {
        if (const auto held = m_groups.find(key); held != m_groups.end()) {
            holder = held->second.get();
        } else {
            int& groupsOfNames = m_groupsOfNames[names];
            if (groupsOfNames == holdersPerName)
                return oneByOne();
            auto made = std::make_unique<Component>();
            for (const Value& value : values) {
                if (value.keyword)
                    Hold(*made, value.name, static_cast<eParamValue>(value.number), PU_NON, PM_ONE);
                else
                    Hold(*made, value.name, value.number, PU_NON, PM_ONE);
            }
            holder = m_groups.emplace(key, std::move(made)).first->second.get();
            ++groupsOfNames;
        }
        recentKey = key;
        recent = holder;
    }
    target.InheritParameters(*holder, std::span(names.data(), values.size()));
}

std::size_t SharedValues::RecentGroupSlot(const GroupKey& key) {
    std::uint64_t mixed = key.count;
    for (std::size_t i = 0; i < key.count; ++i) {
        const auto& [bits, name, keyword] = key.entries[i];
        mixed = mixed * 31 + (bits ^ (bits >> 29) ^ (bits >> 47));
        mixed = mixed * 31 + static_cast<std::uint64_t>(name) * 2 + (keyword ? 1 : 0);
    }
    return static_cast<std::size_t>(mixed % std::tuple_size_v<decltype(m_recentGroups)>);
}
