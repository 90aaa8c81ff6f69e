#include "engine/objects/ParameterTable.h"

#include <algorithm>

namespace {

/// std::popcount calls the runtime library where the target has no instruction for it, which costs more here.
constexpr unsigned BitsSet(std::uint64_t bits) {
    bits -= (bits >> 1) & 0x5555555555555555U;
    bits = (bits & 0x3333333333333333U) + ((bits >> 2) & 0x3333333333333333U);
    bits = (bits + (bits >> 4)) & 0x0f0f0f0f0f0f0f0fU;
    return static_cast<unsigned>((bits * 0x0101010101010101U) >> 56);
}

static_assert(BitsSet(0) == 0 && BitsSet(~std::uint64_t{0}) == 64 && BitsSet(0x8000000000000001U) == 2);

} // namespace

std::size_t ParameterTable::NamesBelow(unsigned name) const {
    const std::uint64_t lowerBits = (std::uint64_t{1} << (name % wordBits)) - 1;
    const unsigned word = name / wordBits;
    return m_namesBelowWord[word] + BitsSet(m_present[word] & lowerBits);
}

std::span<Parameter* const> ParameterTable::Find(eParamName name) const {
    if (name < 0 || name > lastParamName || !Has(name))
        return {};
    const std::size_t run = NamesBelow(name);
    return {m_parameters.data() + (run == 0 ? 0 : m_ends[run - 1]), m_parameters.data() + m_ends[run]};
}

void ParameterTable::Insert(eParamName name, Parameter* parameter) {
    if (name < 0 || name > lastParamName)
        name = PN_UNK;
    const auto run = static_cast<std::ptrdiff_t>(NamesBelow(name));
    if (!Has(name)) {
        m_present[name / wordBits] |= std::uint64_t{1} << (name % wordBits);
        for (unsigned word = name / wordBits + 1; word < words; ++word)
            ++m_namesBelowWord[word];
        m_ends.insert(m_ends.begin() + run, run == 0 ? 0 : m_ends[run - 1]);
    }
    m_parameters.insert(m_parameters.begin() + m_ends[run], parameter);
    for (auto end = m_ends.begin() + run; end != m_ends.end(); ++end)
        ++*end;
}

void ParameterTable::RemoveIf(const std::function<bool(Parameter*)>& matches) {
    if (std::ranges::none_of(m_parameters, matches))
        return;
    ParameterTable kept;
    for (int key = 0; key <= lastParamName; ++key) {
        const auto name = static_cast<eParamName>(key);
        for (Parameter* parameter : Find(name)) {
            if (!matches(parameter))
                kept.Insert(name, parameter);
        }
    }
    *this = std::move(kept);
}
