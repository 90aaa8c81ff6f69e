#include "engine/objects/ParameterTable.h"

#include <algorithm>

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
    ++m_revision;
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
    kept.m_revision = m_revision + 1;
    *this = std::move(kept);
}
