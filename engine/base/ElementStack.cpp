#include "engine/base/ElementStack.h"

namespace {

std::optional<std::string> CopyOf(const char* text) {
    return text ? std::optional<std::string>(text) : std::nullopt;
}

} // namespace

DocElementDepth::DocElementDepth(const DocElementDepth& other)
    : m_elements(other.m_elements), m_name(other.m_name), m_depth(other.m_depth) {
    ResetGet();
}

void DocElementDepth::SetName(const char* name) {
    m_name = CopyOf(name);
}

void DocElementDepth::SetElement(SimDocElement* element) {
    m_elements.Add(element);
    m_depth = 0;
}

bool DocElementDepth::PushDown() {
    ++m_depth;
    return true;
}

bool DocElementDepth::PullUp() {
    if (m_depth == 0)
        return false;
    --m_depth;
    return true;
}

void ElementStack::SetName(const char* name) {
    m_name = CopyOf(name);
}

bool ElementStack::SetElement(SimDocElement* element) {
    if (m_levels.empty() || GetDepth() != 0)
        m_levels.emplace_back().SetName(GetName());
    m_levels.back().SetElement(element);
    return true;
}

void ElementStack::ResetGet() {
    if (!m_levels.empty())
        m_levels.back().ResetGet();
}

bool ElementStack::PullUp() {
    if (!m_levels.empty() && !m_levels.back().PullUp())
        m_levels.pop_back();
    return !m_levels.empty();
}
