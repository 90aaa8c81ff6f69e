#pragma once

#include "engine/objects/ObjectMemory.h"
#include "engine/parameters/ParamName.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

class Parameter;

/// A component's parameters, ordered by name and then by arrival. Finding a name takes constant time, and the table
/// takes room only for the names that it holds: a bit per name says which those are, and the number of bits below a
/// name's own is its place among them. Each word of bits keeps the count of the words below it, as a search asks for
/// that count far more often than a name arrives.
class ParameterTable {
    static constexpr int wordBits = 64;
    static constexpr int words = lastParamName / wordBits + 1;

public:
    void Insert(eParamName name, Parameter* parameter);
    /// Room for this many more, under as many names.
    void Reserve(std::size_t more) {
        m_ends.reserve(m_ends.size() + more);
        m_parameters.reserve(m_parameters.size() + more);
    }
    void RemoveIf(const std::function<bool(Parameter*)>& matches);
    std::span<Parameter* const> Find(eParamName name) const {
        if (name < 0 || name > lastParamName || !Has(name))
            return {};
        const std::size_t run = NamesBelow(name);
        return {m_parameters.data() + (run == 0 ? 0 : m_ends[run - 1]), m_parameters.data() + m_ends[run]};
    }
    std::span<Parameter* const> All() const { return m_parameters; }
    /// Whether any of the names whose bits are set, a bit per name as in the table's own words, has a parameter. Every
    /// word is read, without a branch for each, as there are few and most tests find nothing.
    bool HasAnyOf(const std::array<std::uint64_t, words>& names) const {
        std::uint64_t common = 0;
        for (std::size_t word = 0; word < words; ++word)
            common |= m_present[word] & names[word];
        return common != 0;
    }
    /// Changes whenever a parameter joins or leaves, so that what was found in the table can be known to hold still.
    std::uint64_t Revision() const { return m_revision; }

private:
    bool Has(unsigned name) const { return (m_present[name / wordBits] >> (name % wordBits) & 1) != 0; }
    /// std::popcount calls the runtime library where the target has no instruction for it, which costs more here.
    static constexpr unsigned BitsSet(std::uint64_t bits) {
        bits -= (bits >> 1) & 0x5555555555555555U;
        bits = (bits & 0x3333333333333333U) + ((bits >> 2) & 0x3333333333333333U);
        bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fU;
        return static_cast<unsigned>((bits * 0x0101010101010101U) >> 56);
    }
    std::size_t NamesBelow(unsigned name) const {
        const std::uint64_t lowerBits = (std::uint64_t{1} << (name % wordBits)) - 1;
        const unsigned word = name / wordBits;
        return m_namesBelowWord[word] + BitsSet(m_present[word] & lowerBits);
    }

    std::array<std::uint64_t, words> m_present = {};
    std::array<std::uint16_t, words> m_namesBelowWord = {}; ///< Bits set in the words before each.
    // From the scene's small blocks, as its components are. Per name present, where its run in m_parameters ends.
    ObjectMemory::Vector<std::uint32_t> m_ends;
    ObjectMemory::Vector<Parameter*> m_parameters;
    std::uint64_t m_revision = 0;
};
