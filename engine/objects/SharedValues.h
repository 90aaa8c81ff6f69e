#pragma once

#include "engine/objects/Component.h"

#include <algorithm>
#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <tuple>

/// Values that many components set alike, held once for all of them to inherit (see Component::InheritParameters).
///
/// Each name and value has a holder of its own, which never takes an id: a component that is lent a value reserves the
/// id that a parameter of its own would have taken, so that every object is numbered as it would have been. The faces
/// of a large building's walls would otherwise each carry their own copies of the same few values.
class SharedValues {
public:
    SharedValues() = default;
    /// A copy holds nothing yet.
    SharedValues(const SharedValues&) {}
    SharedValues& operator=(const SharedValues&) = delete;

    /// A holder costs more than a parameter of one's own, so a name with more values than this is set on each target.
    static constexpr int holdersPerName = 64;

    /// Has the target read what `target.SetQuickParameterValue(name, value, units, multiplier)` would store. A
    /// parameter of the name that the target has of its own, or a name that has all its holders, is set in that way
    /// instead.
    void Lend(Component& target, eParamName name, double value, eParamUnits units = PU_NON,
              eParamMultiplier multiplier = PM_ONE);
    void Lend(Component& target, eParamName name, eParamValue value);

    /// One of several values lent together: a number, with PU_NON and PM_ONE, or a keyword.
    struct Value {
        eParamName name;
        double number;
        bool keyword;

        static Value Number(eParamName name, double number) { return {name, number, false}; }
        static Value Keyword(eParamName name, eParamValue keyword) {
            return {name, static_cast<double>(keyword), true};
        }
    };
    /// At most this many values are lent together.
    static constexpr std::size_t mostTogether = 4;
    /// Has the target read what lending each value in turn would give it, the same values in the same order under the
    /// same reserved ids, from one holder of them all: the target inherits them in one step. Where it has a parameter
    /// of one of the names of its own, a name comes twice, the group of names has all its holders, or there are too
    /// many values, each is lent in turn.
    void Lend(Component& target, std::span<const Value> values);

    /// How many holders there are, of single values and of values lent together.
    std::size_t Count() const { return m_holders.size() + m_groups.size(); }

private:
    /// The name, whether the value is a keyword, the bits of the value, so that -0 and 0 stay apart, the units and the
    /// multiplier.
    using Key = std::tuple<eParamName, bool, std::uint64_t, eParamUnits, eParamMultiplier>;

    template <class T>
    void LendValue(Component& target, eParamName name, T value, eParamUnits units, eParamMultiplier multiplier);
    /// The place in m_recent where the key is looked for first.
    static std::size_t RecentSlot(const Key& key);

    /// The names, kinds and bits of values lent together, in their order; their units and multipliers are PU_NON and
    /// PM_ONE.
    struct GroupKey {
        struct Entry {
            std::uint64_t bits;
            eParamName name;
            bool keyword;

            auto operator<=>(const Entry& other) const = default;
        };
        /// Without member initialisers, which SharedValues' own defaulted constructor could not see yet: each key is
        /// value-initialised where it is made.
        std::array<Entry, mostTogether> entries;
        std::size_t count;

        bool operator==(const GroupKey& other) const {
            return count == other.count && std::equal(entries.begin(), entries.begin() + count, other.entries.begin());
        }
        bool operator<(const GroupKey& other) const {
            return std::tie(count, entries) < std::tie(other.count, other.entries);
        }
    };
    /// The place in m_recentGroups where the key is looked for first.
    static std::size_t RecentGroupSlot(const GroupKey& key);
    /// Lends one value without a holder of the group.
    void LendOne(Component& target, const Value& value);

    std::map<Key, std::unique_ptr<Component>> m_holders;
    std::map<eParamName, int> m_namesHeld; ///< How many holders each name has.
    /// Holders found lately, each at the slot of its key: the walls of a building ask for the same few keys in turn,
    /// and a holder, once made, stays where it is for as long as the values.
    std::array<std::pair<Key, Component*>, 32> m_recent = {};
    std::map<GroupKey, std::unique_ptr<Component>> m_groups;
    /// How many holders of values lent together each list of names has.
    std::map<std::array<eParamName, mostTogether>, int> m_groupsOfNames;
    /// Holders of values lent together found lately, each at the slot of its key, as in m_recent.
    std::array<std::pair<GroupKey, Component*>, 8> m_recentGroups{};
};
