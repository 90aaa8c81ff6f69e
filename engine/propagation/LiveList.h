#pragma once

#include <vector>

/// Every living T of the process, in the order of construction. A T joins by having an Entry as a member. Leaving
/// takes constant time, so tearing down a scene stays linear. Not locked.
template <class T>
class LiveList {
public:
    class Entry {
    public:
        explicit Entry(T* object) : m_position(Instance().m_objects.size()) {
            Instance().m_objects.push_back(object);
            Instance().m_entries.push_back(this);
        }
        ~Entry() { Instance().Vacate(m_position); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        friend LiveList;
        std::size_t m_position;
    };

    /// Valid until a T is made or destroyed.
    static const std::vector<T*>& Items() {
        Instance().CloseGaps();
        return Instance().m_objects;
    }

private:
    static LiveList& Instance() {
        static LiveList* const list = new LiveList; // outlives objects of static lifetime
        return *list;
    }

    void Vacate(std::size_t position) {
        m_entries[position] = nullptr;
        if (++m_gaps * 2 > m_entries.size())
            CloseGaps();
    }

    void CloseGaps() {
        if (m_gaps == 0)
            return;
        std::size_t kept = 0;
        for (std::size_t position = 0; position < m_entries.size(); ++position) {
            if (!m_entries[position])
                continue;
            m_objects[kept] = m_objects[position];
            m_entries[kept] = m_entries[position];
            m_entries[kept]->m_position = kept;
            ++kept;
        }
        m_objects.resize(kept);
        m_entries.resize(kept);
        m_gaps = 0;
    }

    std::vector<T*> m_objects;
    std::vector<Entry*> m_entries;
    std::size_t m_gaps = 0;
};
