#pragma once

#include <array>
#include <atomic>
#include <limits>

class BeamQUICK;

/// Every beam of the process by its id. Ids count up from 0, so a look-up is two array accesses; the pages of ids that
/// are no longer in use are released. The list of pages has room for every id from the start, so that a look-up need
/// not read how long it is: a list that is never touched takes no memory but its first few pages. Not locked: one
/// thread makes and deletes beams, but others may ask for the count meanwhile. There is only the one table, of static
/// lifetime.
class BeamTable {
public:
    /// The table of the process. It outlives objects of static lifetime, which may still delete beams.
    static BeamTable& Global();

    int Add(BeamQUICK* beam) {
        // A run makes beams by the ten thousand, nearly all of them into a free slot of the current page.
        const int id = nextId;
        const auto number = static_cast<std::size_t>(id) / pageSize;
        if (id == std::numeric_limits<int>::max() || !m_pages[number])
            return AddSlowly(beam);
        Page& page = *m_pages[number];
        BeamQUICK*& slot = page.beams[static_cast<std::size_t>(id) % pageSize];
        if (slot)
            return AddSlowly(beam);
        nextId = id + 1;
        slot = beam;
        ++page.count;
        m_count.store(m_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return id;
    }
    void Remove(int id);
    BeamQUICK* Find(int id) const {
        // A negative id becomes a number beyond every page. The others are taken apart unsigned, which is cheaper.
        const auto place = static_cast<std::size_t>(id);
        const std::size_t number = place / pageSize;
        return number < pageCount && m_pages[number] ? m_pages[number]->beams[place % pageSize] : nullptr;
    }
    int Count() const { return m_count.load(std::memory_order_relaxed); }

private:
    int AddSlowly(BeamQUICK* beam);

    static constexpr int pageSize = 4096;
    static constexpr std::size_t pageCount = (std::size_t{std::numeric_limits<int>::max()} + 1) / pageSize;
    struct Page {
        std::array<BeamQUICK*, pageSize> beams{};
        int count = 0;
    };

    /// Owned, by plain pointers: a compiler that sets the table up before any code runs must work through every
    /// element, and a plain pointer is the least work. The table is never destroyed, as a page is released with its
    /// last beam.
    std::array<Page*, pageCount> m_pages{};
    int nextId = 0;
    std::atomic<int> m_count = 0;
};

namespace BeamTableDetail {

/// Set up before any code runs and never destroyed, like the stock of beam memory: every look-up of a beam reads the
/// table, and a local static would add its check to each.
union Holder {
    constexpr Holder() : table() {}
    ~Holder() {}
    BeamTable table;
};
inline constinit Holder theTable;

} // namespace BeamTableDetail

inline BeamTable& BeamTable::Global() {
    return BeamTableDetail::theTable.table;
}
