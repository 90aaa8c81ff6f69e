#pragma once

#include "app/document/Records.h"

#include <list>

/// A marker that the user put where an access point is mounted.
struct _RAPEntry {
    QString name;
    int id = 0;
    int x = 0;
    int y = 0;
    int apIndex = kNoAP; ///< the access point that it is linked to

    bool operator==(const _RAPEntry&) const = default;
};

/// The survey's AP markers. An entry keeps its address until it is removed.
class CRAP {
public:
    /// An id of -1 takes the highest id plus one.
    _RAPEntry* NewEntry(int x, int y, int apIndex, const QString& name, int id = -1);
    /// Null removes all.
    void RemoveEntry(const _RAPEntry* entry);

    /// The first marker linked to the access point, or null.
    const _RAPEntry* FindByAP(int apIndex) const;
    QString GetNameByAP(int apIndex) const;
    QString GetNameById(int id) const;
    /// Renames the first marker linked to the access point, if it still has the old name.
    void RenameByAP(int apIndex, const QString& oldName, const QString& newName);

    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }
    auto begin() { return m_entries.begin(); }
    auto end() { return m_entries.end(); }
    auto begin() const { return m_entries.begin(); }
    auto end() const { return m_entries.end(); }
    bool operator==(const CRAP&) const = default;

private:
    std::list<_RAPEntry> m_entries;
};
