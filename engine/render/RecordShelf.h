#pragma once

#include "engine/objects/ObjectRenderData.h"
#include "engine/objects/TextRenderData.h"

#include <memory>
#include <vector>

/// The records that a view draws, gathered from the lists handed to it. The view shares the ownership of each list,
/// so a list stays alive, with its records, for as long as a view or its producer holds it.
template <class Record>
class RecordShelf {
public:
    using List = std::vector<std::unique_ptr<Record>>;

    /// Appends every record of the list, in order; a null list adds nothing.
    void Add(std::shared_ptr<const List> list) {
        if (!list)
            return;
        for (const std::unique_ptr<Record>& record : *list)
            if (record)
                m_records.push_back(record.get());
        m_lists.push_back(std::move(list));
    }
    /// A record that someone else keeps alive for as long as it is on the shelf.
    void AddKept(Record* record) {
        if (record)
            m_records.push_back(record);
    }
    void Clear() {
        m_records.clear();
        m_lists.clear();
    }
    const std::vector<Record*>& Records() const { return m_records; }
    bool Empty() const { return m_records.empty(); }

private:
    std::vector<std::shared_ptr<const List>> m_lists;
    std::vector<Record*> m_records;
};

using SharedObjectRenderList = std::shared_ptr<const ObjectRenderList>;
using SharedTextRenderList = std::shared_ptr<const TextRenderList>;
