#pragma once

// What a component keeps of the values that it inherits and lends: shared by the component's own code and by the
// code of inheriting, which lives apart from it.

#include "engine/objects/Component.h"

#include <algorithm>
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

    /// Most searches are for a name that the component does not inherit, which a bit per name modulo 64 mostly tells.
    static std::uint64_t Bit(eParamName name) { return std::uint64_t{1} << (static_cast<unsigned>(name) % 64); }

    std::vector<Lent>::iterator Find(eParamName name) {
        if ((lentBits & Bit(name)) == 0)
            return lent.end();
        return std::ranges::find(lent, name, &Lent::name);
    }
    void Add(Lent entry) {
        lentBits |= Bit(entry.name);
        lent.push_back(std::move(entry));
    }
    void Erase(std::vector<Lent>::iterator entry) {
        lent.erase(entry);
        lentBits = 0;
        for (const Lent& kept : lent)
            lentBits |= Bit(kept.name);
    }
    void Clear() {
        lent.clear();
        lentBits = 0;
    }
    std::vector<Lending>::iterator FindLending(eParamName name) {
        return std::ranges::find(lending, name, &Lending::first);
    }

    std::uint64_t lentBits = 0;   ///< The bits of the names in lent.
    std::vector<Lent> lent;       ///< One per name, and only while the component has no parameter of that name.
    std::vector<Lending> lending; ///< Its own parameters that others read, by name.
    /// The value handed out last, which may be lent again if the change turns out to leave it as it was.
    std::shared_ptr<LentValue> handedOut;
};
