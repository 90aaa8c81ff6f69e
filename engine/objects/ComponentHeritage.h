#pragma once

// What a component keeps of the values that it inherits and lends: shared by the component's own code and by the
// code of inheriting, which lives apart from it.

#include "engine/objects/Component.h"
#include "engine/objects/ObjectMemory.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <span>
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
    /// A component that inherits has one, made with it, as it has its parameters: from the same blocks.
    template <class T>
    using List = ObjectMemory::Vector<T>;
    using LentList = List<Lent>;
    using LendingList = List<Lending>;

    static void* operator new(std::size_t bytes) { return ObjectMemory::Take(bytes); }
    static void operator delete(void* heritage, std::size_t bytes) noexcept { ObjectMemory::Give(heritage, bytes); }

    LentList::iterator Find(eParamName name) {
        if (!Holds(name))
            return lent.end();
        return std::ranges::find(lent, name, &Lent::name);
    }
    /// As Find, but looking first just after the name found last: a component passes on what it inherits in about
    /// the order in which it came. For the component's own thread only, as the place found is written down.
    LentList::iterator FindInTurn(eParamName name) {
        if (!Holds(name))
            return lent.end();
        if (nextLent < lent.size() && lent[nextLent].name == name)
            return lent.begin() + static_cast<std::ptrdiff_t>(nextLent++);
        const auto found = std::ranges::find(lent, name, &Lent::name);
        nextLent = static_cast<std::uint32_t>(found - lent.begin()) + 1;
        return found;
    }
    void Add(Lent entry) {
        Mark(entry.name);
        lent.push_back(std::move(entry));
        ++revision;
    }
    void Erase(LentList::iterator entry) {
        lent.erase(entry);
        lentNames = {};
        for (const Lent& kept : lent)
            Mark(kept.name);
        ++revision;
    }
    void Clear() {
        lent.clear();
        lentNames = {};
        ++revision;
    }
    std::shared_ptr<LentValue>& AddLending(eParamName name, std::shared_ptr<LentValue> value) {
        ++revision;
        return lending.emplace_back(name, std::move(value)).second;
    }
    void EraseLending(LendingList::iterator entry) {
        lending.erase(entry);
        ++revision;
    }
    /// Looks first where the name was found last: a building sets the same few names on its template wall after
    /// wall, and each setting asks here two or three times. As there is one entry per name, the hint changes what is
    /// found never, only how soon. A name that is not lent writes nothing, so a search that finds nothing stays a
    /// read; one that finds the name is made only by a change to the lender, on its own thread.
    LendingList::iterator FindLending(eParamName name) {
        std::uint16_t& hint = lendingHints[Key(name) % lendingHints.size()];
        if (hint < lending.size() && lending[hint].first == name)
            return lending.begin() + hint;
        const auto found = std::ranges::find(lending, name, &Lending::first);
        if (const auto at = static_cast<std::size_t>(found - lending.begin()); at < lending.size() && at < hintEnd)
            hint = static_cast<std::uint16_t>(at);
        return found;
    }
    /// As FindLending, but looking first just after the name found last: the many components that inherit from one
    /// ask it for the same names in the same order, so most searches end at the first step. For the lender's own
    /// thread only, as the place found is written down.
    LendingList::iterator FindLendingInTurn(eParamName name) {
        if (nextLending < lending.size() && lending[nextLending].first == name)
            return lending.begin() + static_cast<std::ptrdiff_t>(nextLending++);
        const auto found = FindLending(name);
        nextLending = static_cast<std::uint32_t>(found - lending.begin()) + 1;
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
    using NameBits = std::array<std::uint64_t, lastParamName / wordBits + 1>;
    static void Set(NameBits& bits, eParamName name) {
        const unsigned key = Key(name);
        bits[key / wordBits] |= std::uint64_t{1} << (key % wordBits);
    }
    void Mark(eParamName name) { Set(lentNames, name); }
    /// Every word is read, without a branch for each: there are few, and most tests find nothing.
    bool HoldsAnyOf(const NameBits& names) const {
        std::uint64_t common = 0;
        for (std::size_t word = 0; word < names.size(); ++word)
            common |= lentNames[word] & names[word];
        return common != 0;
    }

    /// What the component lent last to an heir that had none of the names yet, and the revisions of its parameters
    /// and of this block that it was found in. While neither has changed, finding the same names again finds the same
    /// values: the walls of a building and their pieces ask the same lender for the same names one after another.
    struct Given {
        std::vector<eParamName> asked;
        /// In the order asked; a name that the lender had no value of is not among them. Kept as an heir holds them,
        /// without ids, so that giving them is one copy of the list, and the ids are written in after.
        std::vector<Lent> values;
        NameBits names = {}; ///< Those of values, a bit each.
        std::uint64_t ownRevision = 0;
        std::uint64_t revision = 0;
        /// Different for every list of values kept anywhere, so that an heir can tell which it was given.
        std::uint64_t serial = 0;

        /// Takes the heir's inherited values from `firstNew` on, under a new serial.
        void Keep(const Heritage& heir, std::size_t firstNew);
    };
    /// Gives the heir the values, as FindAndInherit would for an heir that has none of their names, of its own or
    /// inherited, and lends nothing; each takes the id that ReserveInheritedIds would reserve for it. False, having
    /// done nothing, for any other heir.
    static bool Give(Component& heir, const Given& given);
    /// The serial of the values that all of lent is, as it was given them at once and has not changed since; 0 when
    /// it is not known.
    std::uint64_t Source() const { return revision == servedRevision ? servedFrom : 0; }
    /// Notes that all that it inherits is the list of values, until it changes.
    void Served(const Given& given) {
        servedFrom = given.serial;
        servedRevision = revision;
    }
    /// Tells one list of names from another well enough to see that a lender is asked for the same ones again: the
    /// makers that ask again and again ask with the same list each time. What the lender then keeps is checked name by
    /// name before it is given, so a list taken for another costs time only.
    static std::uint32_t Fingerprint(std::span<const eParamName> names) {
        auto print = static_cast<std::uint32_t>(names.size());
        for (const eParamName name : names)
            print = print * 31 + static_cast<std::uint32_t>(name);
        return print;
    }

    NameBits lentNames = {};       ///< The names in lent, a bit each.
    LentList lent;                 ///< One per name, and only while the component has no parameter of that name.
    LendingList lending;           ///< Its own parameters that others read, one per name, in no order that matters.
    std::uint32_t nextLending = 0; ///< Where FindLendingInTurn looks first; any value is safe, as it is checked.
    std::uint32_t nextLent = 0;    ///< Where FindInTurn looks first; any value is safe, as it is checked.
    std::uint32_t lastAsked = 0;   ///< The fingerprint of the names that heirs asked for last.
    /// Where FindLending found a name last, by the name's low bits; any value is safe, as it is checked.
    std::array<std::uint16_t, 16> lendingHints = {};
    /// Past the places that a hint can hold: an entry further on is found without one.
    static constexpr std::size_t hintEnd = std::numeric_limits<std::uint16_t>::max();
    /// Changes with every change of lent or lending, which is all that finding a name reads here.
    std::uint64_t revision = 0;
    /// The value handed out last, which may be lent again if the change turns out to leave it as it was.
    std::shared_ptr<LentValue> handedOut;
    /// Only for a lender asked for the same names twice in turn.
    std::unique_ptr<Given> given;
    std::uint64_t servedFrom = 0;     ///< The serial of the values that it was given when it had none.
    std::uint64_t servedRevision = 0; ///< The revision right after that.
};

/// Here rather than with the rest, as every heir asks for it by name and for most the block is there already.
inline Component::Heritage& Component::MakeHeritage() {
    if (!m_heritage)
        m_heritage = std::make_unique<Heritage>();
    return *m_heritage;
}

struct Component::Inheritances::Kept {
    std::vector<eParamName> asked;
    Heritage::NameBits askedNames = {};
    /// The source of the lender's inherited values when the heir was given all that it found as new values, from a
    /// lender that had none of the names of its own; 0 otherwise.
    std::uint64_t source = 0;
    Heritage::Given given; ///< What the heir was given; the revisions and the serial are not read.
};

struct Component::InheritedValues::Held {
    Heritage::Given given; ///< Only the values and their names are read.
};
