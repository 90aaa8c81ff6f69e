#pragma once

#include "engine/base/ElementCursor.h"
#include "engine/base/ParvoBase.h"

#include <map>
#include <set>
#include <string>

class CElement;

/// An index of elements by type name that several levels of a nested walk can share: per name, a stack of levels.
/// It only observes the elements, so it is cleared before their tree is deleted.
class ElementStackMap : public virtual ParvoBase {
public:
    /// While a name is marked as loading, PushDown and PullUp leave its level and read position alone.
    bool LoadingElement(const std::string& type);
    bool FinishedElement(const std::string& type);

    bool SetElement(const std::string& type, CElement* element);
    /// The next element of the current level; at its end null, and the level starts over.
    CElement* GetElement(const std::string& type);
    /// -1 for a name that has no elements.
    int GetElementDepth(const std::string& type) const;
    void ResetGet(const std::string& /*type*/) {}

    bool PushDown();
    bool PullUp();
    bool clear();

private:
    struct Level {
        int depth = 0; ///< How many levels the walk has gone down since these elements were filed.
        ElementCursor<CElement> elements;
    };

    std::map<std::string, std::vector<Level>> m_stacks;
    std::multiset<std::string> m_loadingElements;
};
