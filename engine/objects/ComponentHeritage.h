#pragma once

// What a component keeps of the values that it inherits and lends: shared by the component's own code and by the
// code of inheriting, which lives apart from it.

#include "engine/objects/Component.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

/// A parameter as the components that inherit it see it: the lender's own, until that is about to change or go, and
/// from then on a copy of what it was. So a write costs one copy, however many read the value.
struct Component::LentValue {
    explicit LentValue(Parameter* parameter) : current(parameter) { Prepare(); }

    void Freeze() {
        frozen = std::make_unique<Parameter>(*current);
        current = frozen.get();
        Prepare();
    }

    /// Converts the value to all its forms now, while one thread has it: reading it then writes nothing, however
    /// many components on however many threads read it.
    void Prepare() const {
        current->passThroughStoreTypes();
        current->getValue();
    }

    Parameter* current;
    std::unique_ptr<Parameter> frozen;
};

struct Component::Heritage {
    struct Lent {
        eParamName name;
        int reservedId; ///< Taken by its copy; noId where the component has no id either.
        std::shared_ptr<LentValue> value;
    };
    using Lending = std::pair<eParamName, std::shared_ptr<LentValue>>;

    std::vector<Lent>::iterator Find(eParamName name) {
        if (!Holds(name))
            return lent.end();
        return std::ranges::find(lent, name, &Lent::name);
    }
    void Add(Lent entry) {
        Mark(entry.name);
        lent.push_back(std::move(entry));
    }
    void Erase(std::vector<Lent>::iterator entry) {
        lent.erase(entry);
        lentNames = {};
        for (const Lent& kept : lent)
            Mark(kept.name);
    }
    void Clear() {
        lent.clear();
        lentNames = {};
    }
    std::vector<Lending>::iterator FindLending(eParamName name) {
        return std::ranges::find(lending, name, &Lending::first);
    }
    /// As FindLending, but looking first just after the name found last: the many components that inherit from one
    /// ask it for the same names in the same order, so most searches end at the first step. For the lender's own
    /// thread only, as the place found is written down.
    std::vector<Lending>::iterator FindLendingInTurn(eParamName name) {
        if (nextLending < lending.size() && lending[nextLending].first == name)
            return lending.begin() + static_cast<std::ptrdiff_t>(nextLending++);
        const auto found = FindLending(name);
        nextLending = static_cast<std::size_t>(found - lending.begin()) + 1;
        return found;
    }

    /// Most searches are for a name that the component does not inherit, which a bit per name tells at once.
    static constexpr unsigned wordBits = 64;
    static unsigned Key(eParamName name) {
        const auto key = static_cast<unsigned>(name);
        return key <= lastParamName ? key : static_cast<unsigned>(PN_UNK);
    }
    bool Holds(eParamName name) const {
        const unsigned key = Key(name);
        return (lentNames[key / wordBits] >> (key % wordBits) & 1) != 0;
    }
    void Mark(eParamName name) {
        const unsigned key = Key(name);
        lentNames[key / wordBits] |= std::uint64_t{1} << (key % wordBits);
    }

    std::array<std::uint64_t, lastParamName / wordBits + 1> lentNames = {}; ///< The names in lent, a bit each.
    std::vector<Lent> lent;       ///< One per name, and only while the component has no parameter of that name.
    std::vector<Lending> lending; ///< Its own parameters that others read, one per name, in no order that matters.
    std::size_t nextLending = 0;  ///< Where FindLendingInTurn looks first; any value is safe, as it is checked.
    /// The value handed out last, which may be lent again if the change turns out to leave it as it was.
    std::shared_ptr<LentValue> handedOut;
};

/// Here rather than with the rest, as every heir asks for it by name and for most the block is there already.
inline Component::Heritage& Component::MakeHeritage() {
    if (!m_heritage)
        m_heritage = std::make_unique<Heritage>();
    return *m_heritage;
}
