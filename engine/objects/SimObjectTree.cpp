// Owning, finding and walking the children.

#include "engine/objects/SimObject.h"

#include "engine/base/CacheLineApart.h"
#include "engine/geometry/Layout.h"

namespace {

/// A walk over an object's children that is under way on this thread. Removals keep its position right.
struct ChildWalk {
    explicit ChildWalk(const SimObject* walked) : object(walked), outer(innermost) { innermost = this; }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;
    ~ChildWalk() { innermost = outer; }

    static inline thread_local ChildWalk* innermost = nullptr;
    const SimObject* object; ///< Null once it has been destroyed.
    ChildWalk* outer;
    std::size_t next = 0;
};

constexpr std::size_t prefetchDistance = 4;

/// Tearing down a large scene is bound by memory, since nothing has touched its objects for a while.
void Prefetch(const SimObject* object) {
    PrefetchForWriting<sizeof(Component)>(object);
}

/// A walk over the children of a scene that another thread has just built finds their fields in that thread's caches
/// or in none. A visit reads little more than the object's own fields as a SimObject.
void PrefetchVisited(const SimObject* object) {
    PrefetchForWriting<sizeof(SimObject)>(object);
}

} // namespace

void SimObject::ForEachChild(const std::function<void(SimObject*)>& visit) {
    if (m_children.empty())
        return;
    ChildWalk walk(this);
    while (walk.object && walk.next < m_children.size()) {
        if (walk.next + prefetchDistance < m_children.size())
            PrefetchVisited(m_children[walk.next + prefetchDistance]);
        visit(m_children[walk.next++]);
    }
}

bool SimObject::AddChild(SimObject* child) {
    if (!child || IsChild(child) || child == this)
        return false;
    // Whatever lies above this object holds a child, so one that holds none, as each object just made, is not
    // looked for up there: a scene makes its objects deep down, one after another.
    if (!child->m_children.empty()) {
        for (const SimObject* above = m_owner; above; above = above->m_owner) {
            if (above == child)
                return false;
        }
    }
    if (child->m_owner)
        child->m_owner->RemoveFromChildren(child);
    m_children.push_back(child);
    child->m_owner = this;
    child->parent = this;
    return true;
}

bool SimObject::AddMemberChild(SimObject& member) {
    member.m_isMember = true;
    return AddChild(&member);
}

bool SimObject::SetParent(SimObject* newParent) {
    parent = newParent;
    return true;
}

void SimObject::Disown(SimObject* child, std::size_t position) {
    child->m_owner = nullptr;
    child->parent = nullptr;
    for (ChildWalk* walk = ChildWalk::innermost; walk; walk = walk->outer) {
        if (walk->object == this && position < walk->next)
            --walk->next;
    }
}

void SimObject::RemoveFromChildren(SimObject* child) {
    const auto entry = std::ranges::find(m_children, child);
    Disown(child, static_cast<std::size_t>(entry - m_children.begin()));
    m_children.erase(entry);
    ChildrenRemoved();
}

bool SimObject::RemoveChild(SimObject* child, bool deleteIt) {
    if (!IsChild(child))
        return false;
    RemoveFromChildren(child);
    if (deleteIt && !child->m_isMember)
        delete child;
    return true;
}

int SimObject::RemoveChildrenIf(const std::function<bool(SimObject*)>& matches, bool deleteThem) {
    std::vector<SimObject*> removed;
    for (std::size_t position = 0; position < m_children.size(); ++position) {
        if (SimObject* child = m_children[position]; matches(child)) {
            Disown(child, position - removed.size());
            removed.push_back(child);
        }
    }
    if (removed.empty())
        return 0;

    ForgetRemoved(m_children);
    ChildrenRemoved();

    for (SimObject* child : removed) {
        if (deleteThem && !child->m_isMember)
            delete child;
    }
    return static_cast<int>(removed.size());
}

bool SimObject::RemoveChildrenName(std::string_view childName, bool deleteThem) {
    RemoveChildrenIf([childName](const SimObject* child) { return child->TestName(childName); }, deleteThem);
    return false;
}

bool SimObject::RemoveChildrenName(int nameId, bool deleteThem) {
    RemoveChildrenIf([nameId](const SimObject* child) { return child->TestNameId(nameId); }, deleteThem);
    return false;
}

bool SimObject::RemoveChildrenType(std::string_view type, bool deleteThem) {
    RemoveChildrenIf([type](const SimObject* child) { return child->TestType(type); }, deleteThem);
    return false;
}

bool SimObject::RemoveChildrenType(int typeId, bool deleteThem) {
    RemoveChildrenIf([typeId](const SimObject* child) { return child->TestTypeId(typeId); }, deleteThem);
    return false;
}

void SimObject::ChildrenRemoved() {
    ForgetRemoved(layout);
}

bool SimObject::Empty() {
    RemoveChildrenIf([](const SimObject* child) { return !child->m_isMember; }, true);
    UnregisterOwnActions();
    ActionAble::Empty();
    return true;
}

/// For the destructor, where no list has to be kept up any more.
void SimObject::DestroyChildren() {
    for (ChildWalk* walk = ChildWalk::innermost; walk; walk = walk->outer) {
        if (walk->object == this)
            walk->object = nullptr;
    }
    layout = nullptr;
    // From the back and one at a time, so that a child's destructor may still delete a sibling.
    while (!m_children.empty()) {
        SimObject* child = m_children.back();
        m_children.pop_back();
        if (m_children.size() >= prefetchDistance)
            Prefetch(m_children[m_children.size() - prefetchDistance]);
        Disown(child, m_children.size());
        if (!child->m_isMember)
            delete child;
    }
}

SimObject* SimObject::GetChild(int position) const {
    return position >= 0 && position < GetChildCount() ? m_children[position] : nullptr;
}

SimObject* SimObject::GetChildNamed(std::string_view childName) const {
    const auto found = std::ranges::find(m_children, childName, &SimObject::name);
    return found == m_children.end() ? nullptr : *found;
}

SimObject* SimObject::GetChildTyped(std::string_view type) const {
    const auto found = std::ranges::find(m_children, type, &SimObject::GetType);
    return found == m_children.end() ? nullptr : *found;
}

SimObject* SimObject::GetChildWithId(int id, bool recursive) const {
    // An id names one object, so the registry spares the search. Only objects without an id have to be looked for.
    if (id != noId) {
        SimObject* holder = GetObjectGlobally(id);
        if (!holder || holder->simObjectId != id)
            return nullptr;
        const SimObject* above = holder->m_owner;
        while (recursive && above && above != this)
            above = above->m_owner;
        return above == this ? holder : nullptr;
    }
    for (SimObject* child : m_children) {
        if (child->simObjectId == id)
            return child;
        if (SimObject* found = recursive ? child->GetChildWithId(id, true) : nullptr)
            return found;
    }
    return nullptr;
}
