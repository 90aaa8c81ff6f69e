#pragma once

#include <vector>

/// A list of elements and a read position in it.
template <class Element>
class ElementCursor {
public:
    void Add(Element* element) {
        m_elements.push_back(element);
        Rewind();
    }

    /// At the end gives null and rewinds, so that the next series of calls yields the same elements again.
    Element* Next() {
        if (m_position < m_elements.size())
            return m_elements[m_position++];
        Rewind();
        return nullptr;
    }

    void Rewind() { m_position = 0; }

private:
    std::vector<Element*> m_elements;
    std::size_t m_position = 0;
};
