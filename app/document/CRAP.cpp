#include "app/document/CRAP.h"

#include <algorithm>

_RAPEntry* CRAP::NewEntry(int x, int y, int apIndex, const QString& name, int id) {
    if (id < 0)
        id = empty() ? 0 : std::ranges::max(m_entries, {}, &_RAPEntry::id).id + 1;
    return &m_entries.emplace_back(_RAPEntry{name, id, x, y, apIndex});
}

void CRAP::RemoveEntry(const _RAPEntry* entry) {
    m_entries.remove_if([entry](const _RAPEntry& candidate) { return !entry || &candidate == entry; });
}

const _RAPEntry* CRAP::FindByAP(int apIndex) const {
    const auto found = std::ranges::find(m_entries, apIndex, &_RAPEntry::apIndex);
    return found == end() ? nullptr : &*found;
}

QString CRAP::GetNameByAP(int apIndex) const {
    const _RAPEntry* entry = FindByAP(apIndex);
    return entry ? entry->name : QString();
}

QString CRAP::GetNameById(int id) const {
    const auto found = std::ranges::find(m_entries, id, &_RAPEntry::id);
    return found == end() ? QString() : found->name;
}

void CRAP::RenameByAP(int apIndex, const QString& oldName, const QString& newName) {
    const auto found = std::ranges::find(m_entries, apIndex, &_RAPEntry::apIndex);
    if (found != end() && found->name == oldName)
        found->name = newName;
}
