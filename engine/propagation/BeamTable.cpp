#include "engine/propagation/BeamTable.h"

#include <limits>

int BeamTable::Add(BeamQUICK* beam) {
    // A server that stays up uses all the ids in some ten thousand runs, and then goes round again.
    const auto advance = [this] { nextId = nextId == std::numeric_limits<int>::max() ? 0 : nextId + 1; };
    while (Find(nextId))
        advance();
    const int id = nextId;
    advance();

    const std::size_t number = id / pageSize;
    if (number >= m_pages.size())
        m_pages.resize(number + 1);
    if (!m_pages[number])
        m_pages[number] = std::make_unique<Page>();
    m_pages[number]->beams[id % pageSize] = beam;
    ++m_pages[number]->count;
    m_count.store(m_count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
    return id;
}

void BeamTable::Remove(int id) {
    std::unique_ptr<Page>& page = m_pages[id / pageSize];
    page->beams[id % pageSize] = nullptr;
    m_count.store(m_count.load(std::memory_order_relaxed) - 1, std::memory_order_relaxed);
    if (--page->count == 0)
        page.reset();
}
