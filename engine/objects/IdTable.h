#pragma once

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

/// Finds objects by id. Ids are issued in sequence, so neighbours share a page: a scene of many objects is registered
/// and unregistered with few allocations, and a page goes when its last entry does. And as almost every id is issued
/// above all that were ever inserted, a search for a free one there ends without a look. Not locked.
template <class T>
class IdTable {
public:
    T* Find(int id) {
        const Page* page = FindPage(id);
        return page ? page->entries[Slot(id)] : nullptr;
    }

    void Insert(int id, T* object) {
        Page* page = FindPage(id);
        if (!page)
            page = m_pages.emplace(PageNumber(id), std::make_unique<Page>()).first->second.get();
        T*& entry = page->entries[Slot(id)];
        page->used += entry ? 0 : 1;
        entry = object;
        m_highest = std::max(m_highest, id);
    }

    void Erase(int id) {
        Page* page = FindPage(id);
        if (!page || !page->entries[Slot(id)])
            return;
        page->entries[Slot(id)] = nullptr;
        if (--page->used == 0) {
            m_pages.erase(PageNumber(id));
            m_lastPage = nullptr;
        }
    }

    void Clear() {
        m_pages.clear();
        m_lastPage = nullptr;
        m_highest = INT_MIN;
    }

    /// The first free id from `start` on; after the largest int the search goes on at 1.
    int FirstFree(int start) {
        while (start <= m_highest && Find(start))
            start = Following(start);
        return start;
    }

    static int Following(int id) { return id == INT_MAX ? 1 : id + 1; }

    /// The first of `count` ids that FirstFree(start, ids) would give, where they are known at once to be `count`
    /// ids in a row. None otherwise, as then they may not be.
    std::optional<int> FreeRun(int start, std::size_t count) const {
        if (count == 0 || !InTurnFrom(start, count))
            return std::nullopt;
        return start;
    }

    /// Fills `ids` with the ids that FirstFree would give in turn from `start` on, each search starting just after the
    /// id found before, and answers where the next search would start. Nothing is inserted. A page is found once for
    /// all its ids, where FirstFree would look it up for each: a scene reserves its ids by the thousand.
    int FirstFree(int start, std::span<int> ids) {
        if (ids.empty())
            return start;
        if (InTurnFrom(start, ids.size())) {
            for (std::size_t i = 0; i < ids.size(); ++i)
                ids[i] = start + static_cast<int>(i);
            return Following(ids.back());
        }
        int* out = ids.data();
        int* const outEnd = out + ids.size();
        // Unsigned, so that stepping past the largest int, which ends the last page, wraps to 1 without overflow.
        auto next = static_cast<unsigned>(start);
        while (out != outEnd) {
            const Page* page = FindPage(static_cast<int>(next));
            const unsigned pageStart = next - Slot(static_cast<int>(next));
            unsigned slot = Slot(static_cast<int>(next));
            if (!page) {
                const auto run = std::min<std::size_t>(pageSize - slot, static_cast<std::size_t>(outEnd - out));
                for (std::size_t i = 0; i < run; ++i)
                    *out++ = static_cast<int>(next + i);
                slot += static_cast<unsigned>(run);
            } else {
                for (; slot < pageSize && out != outEnd; ++slot) {
                    if (!page->entries[slot])
                        *out++ = static_cast<int>(pageStart + slot);
                }
            }
            next = pageStart + slot;
            if (next > static_cast<unsigned>(INT_MAX))
                next = 1;
        }
        return static_cast<int>(next);
    }

private:
    static constexpr unsigned pageSize = 256;

    /// Whether the `count` free ids from `start` on are the next ones in turn: they lie above every id held, and not
    /// so near the largest int that the numbering goes on at 1.
    bool InTurnFrom(int start, std::size_t count) const {
        return start > m_highest && start >= 0 && count <= static_cast<std::size_t>(INT_MAX - start) + 1;
    }

    struct Page {
        std::array<T*, pageSize> entries = {};
        unsigned used = 0;
    };

    static unsigned PageNumber(int id) { return static_cast<unsigned>(id) / pageSize; }
    static unsigned Slot(int id) { return static_cast<unsigned>(id) % pageSize; }

    Page* FindPage(int id) {
        if (!m_lastPage || m_lastPageNumber != PageNumber(id)) {
            const auto found = m_pages.find(PageNumber(id));
            m_lastPage = found == m_pages.end() ? nullptr : found->second.get();
            m_lastPageNumber = PageNumber(id);
        }
        return m_lastPage;
    }

    std::unordered_map<unsigned, std::unique_ptr<Page>> m_pages;
    Page* m_lastPage = nullptr;
    unsigned m_lastPageNumber = 0;
    /// The largest id inserted since the table was made or cleared: every id above it is free. Erasing leaves it.
    int m_highest = INT_MIN;
};
