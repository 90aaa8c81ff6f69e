#include "engine/propagation/BeamTable.h"

#include <limits>
#include <utility>

int BeamTable::AddSlowly(BeamQUICK* beam) {
    // A server that stays up uses all the ids in some ten thousand runs, and then goes round again, past the ids that
    // are still in use.
    for (;;) {
        const int id = nextId;
        nextId = id == std::numeric_limits<int>::max() ? 0 : id + 1;
        const std::size_t number = static_cast<std::size_t>(id) / pageSize;
        Page*& page = m_pages[number];
        if (!page)
            page = new Page;
        BeamQUICK*& slot = page->beams[id % pageSize];
        if (slot)
            continue;
        slot = beam;
        ++page->count;
        m_count.store(m_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
        return id;
    }
}

void BeamTable::Remove(int id) {
    Page*& page = m_pages[id / pageSize];
    page->beams[id % pageSize] = nullptr;
    m_count.store(m_count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    if (--page->count == 0)
        delete std::exchange(page, nullptr);
}
