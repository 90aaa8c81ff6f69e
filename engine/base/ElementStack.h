#pragma once

#include "engine/base/ElementCursor.h"

#include <optional>
#include <string>

class SimDocElement;

/// The elements of one name at one level of nesting.
class DocElementDepth {
public:
    DocElementDepth() = default;
    /// The copy reads from the start.
    DocElementDepth(const DocElementDepth& other);
    DocElementDepth(DocElementDepth&&) noexcept = default;

    /// Null stands for no name.
    void SetName(const char* name);
    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }

    void SetElement(SimDocElement* element);
    SimDocElement* GetElement() { return m_elements.Next(); }
    void ResetGet() { m_elements.Rewind(); }

    bool PushDown();
    /// False at depth 0.
    bool PullUp();
    int GetDepth() const { return m_depth; }

private:
    ElementCursor<SimDocElement> m_elements;
    std::optional<std::string> m_name;
    int m_depth = 0;
};

/// The levels of one name during a nested walk over a simulation document.
class ElementStack {
public:
    void SetName(const char* name);
    const char* GetName() const { return m_name ? m_name->c_str() : nullptr; }

    bool SetElement(SimDocElement* element);
    SimDocElement* GetElement() { return m_levels.empty() ? nullptr : m_levels.back().GetElement(); }
    void ResetGet();
    int GetDepth() const { return m_levels.empty() ? 0 : m_levels.back().GetDepth(); }

    bool PushDown() { return !m_levels.empty() && m_levels.back().PushDown(); }
    /// Whether levels remain.
    bool PullUp();

private:
    std::optional<std::string> m_name;
    std::vector<DocElementDepth> m_levels;
};
