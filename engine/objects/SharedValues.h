#pragma once

#include "engine/objects/Component.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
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

    /// How many holders there are.
    std::size_t Count() const { return m_holders.size(); }

private:
    /// The name, whether the value is a keyword, the bits of the value, so that -0 and 0 stay apart, the units and the
    /// multiplier.
    using Key = std::tuple<eParamName, bool, std::uint64_t, eParamUnits, eParamMultiplier>;

    template <class T>
    void LendValue(Component& target, eParamName name, T value, eParamUnits units, eParamMultiplier multiplier);
    /// The place in m_recent where the key is looked for first.
    static std::size_t RecentSlot(const Key& key);

    std::map<Key, std::unique_ptr<Component>> m_holders;
    std::map<eParamName, int> m_namesHeld; ///< How many holders each name has.
    /// Holders found lately, each at the slot of its key: the walls of a building ask for the same few keys in turn,
    /// and a holder, once made, stays where it is for as long as the values.
    std::array<std::pair<Key, Component*>, 32> m_recent = {};
};
