#include "engine/base/ElementStackMap.h"

bool ElementStackMap::LoadingElement(const std::string& type) {
    statusLog_p() << "ElementStackMap::LoadingElement .. " << type << "\n";
    m_loadingElements.insert(type);
    return true;
}

bool ElementStackMap::FinishedElement(const std::string& type) {
    statusLog_p() << "ElementStackMap::FinishedElement .. " << type << "\n";
    const LogIndent indent(statusLog_p());
    const bool wasLoading = !m_loadingElements.extract(type).empty();
    statusLog_p() << (wasLoading ? "element removed from loadingElements\n" : "element not found in loadingElements\n");
    return wasLoading;
}

bool ElementStackMap::SetElement(const std::string& type, CElement* element) {
    statusLog_p() << "ElementStackMap::SetElement .. " << type << "\n";
    const LogIndent indent(statusLog_p());
    std::vector<Level>& levels = m_stacks[type];
    if (levels.empty()) {
        statusLog_p() << "this element name not here yet, creating\n";
        levels.emplace_back();
    } else if (levels.back().depth != 0) {
        statusLog_p() << "depth != 0 .. create new vector/iterator pair\n";
        levels.emplace_back();
    }
    statusLog_p() << "add element and set iterator at beginning of vector\n";
    levels.back().elements.Add(element);
    return true;
}

CElement* ElementStackMap::GetElement(const std::string& type) {
    statusLog_p() << "ElementStackMap::GetElement .. " << type << "\n";
    const LogIndent indent(statusLog_p());
    const auto stack = m_stacks.find(type);
    if (stack == m_stacks.end()) {
        statusLog_p() << "not found element named " << type << " return NULL\n";
        return nullptr;
    }
    statusLog_p() << "found stack element named " << type << "\n";
    CElement* element = stack->second.back().elements.Next();
    if (element)
        statusLog_p() << "return the next " << type << "\n";
    else
        statusLog_p() << "vector of " << type << " is empty return NULL\n";
    return element;
}

int ElementStackMap::GetElementDepth(const std::string& type) const {
    const auto stack = m_stacks.find(type);
    return stack == m_stacks.end() ? -1 : stack->second.back().depth;
}

bool ElementStackMap::PushDown() {
    statusLog_p() << "ElementStackMap::PushDown()\n";
    const LogIndent indent(statusLog_p());
    for (auto& [type, levels] : m_stacks) {
        if (m_loadingElements.contains(type)) {
            statusLog_p() << "loading " << type << " so dont push\n";
            continue;
        }
        statusLog_p() << "pushing " << type << "\n";
        ++levels.back().depth;
        levels.back().elements.Rewind();
    }
    return true;
}

bool ElementStackMap::PullUp() {
    statusLog_p() << "ElementStackMap::PullUp()\n";
    const LogIndent indent(statusLog_p());
    for (auto& [type, levels] : m_stacks) {
        if (m_loadingElements.contains(type)) {
            statusLog_p() << "loading " << type << " so dont pull\n";
            continue;
        }
        statusLog_p() << "pulling " << type << "\n";
        if (levels.back().depth != 0) {
            statusLog_p() << "depth--\n";
            --levels.back().depth;
        } else {
            statusLog_p() << "depth == 0 .. pop\n";
            levels.pop_back();
        }
        if (!levels.empty()) {
            statusLog_p() << "reset vectorIterator for " << type << "\n";
            levels.back().elements.Rewind();
            statusLog_p() << "reset vectorIterator for " << type << " .. done\n";
        }
        statusLog_p() << "pulled " << type << "\n";
    }
    std::erase_if(m_stacks, [](const auto& stack) { return stack.second.empty(); });
    return true;
}

bool ElementStackMap::clear() {
    m_stacks.clear();
    m_loadingElements.clear();
    return true;
}
