// Identity, names, quick-set flags and actions.

#include "engine/objects/SimObject.h"

#include "engine/base/ShortLock.h"
#include "engine/objects/IdTable.h"
#include "engine/objects/SimObjectExtras.h"
#include "engine/structures/SimulationResources.h"

#include <mutex>
#include <utility>

namespace {

struct Registry {
    int IssueId() {
        const int id = IDSimObjectMap.FirstFree(nextSimObjectID);
        nextSimObjectID = IdTable<SimObject>::Following(id);
        return id;
    }

    bool MayTake(const SimObject* object, int id) {
        if (id <= 0)
            return false;
        const SimObject* holder = IDSimObjectMap.Find(id);
        return !holder || holder == object;
    }

    /// Held only about the table, never twice by one thread, and taken once or twice by every object made: so the
    /// cheapest lock there is.
    ShortLock simObjLock;
    IdTable<SimObject> IDSimObjectMap;
    int nextSimObjectID = 1;
};

Registry& TheRegistry() {
    static auto* const registry = new Registry;
    return *registry;
}

std::atomic<unsigned> namingCount = 0;

} // namespace

SimObject::SimObject() = default;

SimObject::SimObject(StaticText typeName) : objTypeStr(typeName) {}

SimObject::SimObject(const SimObject& other)
    : ParvoBase(), ActionAble(other), Renderable(other), hasLayout(other.hasLayout), hasScaleBar(other.hasScaleBar),
      renderWithParent(other.renderWithParent), renderLayout(other.renderLayout), renderAxes(other.renderAxes),
      renderScale(other.renderScale), renderGrid(other.renderGrid), show(other.show), objTypeStr(other.objTypeStr),
      name(other.name), autoCaption(other.autoCaption), updateQuickSet(other.updateQuickSet), quickSet(other.quickSet),
      alwaysQuickSet(other.alwaysQuickSet), showInDataTree(other.showInDataTree), objTypeId(other.objTypeId),
      objNameId(other.objNameId) {}

SimObject::~SimObject() {
    if (m_owner)
        m_owner->RemoveFromChildren(this);
    DestroyChildren();
    ReleaseIds();
}

SimObject::Extras& SimObject::MakeExtras() {
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

bool SimObject::Initialize() {
    return InitializeReserved(noId);
}

bool SimObject::InitializeReserved(int reservedId) {
    if (m_extras)
        m_extras->boundElement = nullptr;
    TakeId(reservedId);
    const bool placedNext = std::exchange(placedByMaker, false);
    if (DefersLayout()) {
        // The place in the numbering that the layout would have taken now.
        if (m_layoutId == noId)
            m_layoutId = ReserveId();
    } else if (hasLayout) {
        if (placedNext)
            PrepareLayoutForPlacing();
        else
            UpdateLayout();
        FollowParentArray();
    }
    Renderable::Initialize();
    return true;
}

void SimObject::TakeId(int wantedId) {
    const int earlierId = simObjectId;
    {
        Registry& registry = TheRegistry();
        const std::lock_guard lock(registry.simObjLock);
        simObjectId = registry.MayTake(this, wantedId) ? wantedId : registry.IssueId();
        registry.IDSimObjectMap.Insert(simObjectId, this);
    }
    if (earlierId != noId && earlierId != simObjectId)
        MakeExtras().earlierIds.push_back(earlierId);
}

void SimObject::ReleaseIds() {
    if (simObjectId == noId)
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.simObjLock);
    const auto release = [&](int id) {
        if (registry.IDSimObjectMap.Find(id) == this)
            registry.IDSimObjectMap.Erase(id);
    };
    release(simObjectId);
    if (m_extras)
        std::ranges::for_each(m_extras->earlierIds, release);
}

SimObject* SimObject::GetObjectGlobally(int id) {
    const std::lock_guard lock(TheRegistry().simObjLock);
    return TheRegistry().IDSimObjectMap.Find(id);
}

int SimObject::ReserveId() {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.simObjLock);
    return registry.IssueId();
}

void SimObject::ReserveIds(std::span<int> ids) {
    if (ids.empty())
        return;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.simObjLock);
    registry.nextSimObjectID = registry.IDSimObjectMap.FirstFree(registry.nextSimObjectID, ids);
}

int SimObject::ReserveIdRun(std::size_t count) {
    if (count == 0)
        return noId;
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.simObjLock);
    const std::optional<int> first = registry.IDSimObjectMap.FreeRun(registry.nextSimObjectID, count);
    if (!first)
        return noId;
    // As FirstFree would answer after the last of them.
    registry.nextSimObjectID = IdTable<SimObject>::Following(*first + static_cast<int>(count - 1));
    return *first;
}

bool SimObject::ClearStaticSpace() {
    resources().Clear();
    const std::lock_guard lock(TheRegistry().simObjLock);
    TheRegistry().IDSimObjectMap.Clear();
    TheRegistry().nextSimObjectID = 1;
    return true;
}

bool SimObject::SetName(std::string_view newName) {
    name = newName;
    ++namingCount;
    return true;
}

unsigned SimObject::NamingCount() {
    return namingCount;
}

bool SimObject::GetName(std::string& out) const {
    out = name;
    return true;
}

bool SimObject::SetCaption(std::string caption) {
    MakeExtras().caption = std::move(caption);
    return true;
}

bool SimObject::GetCaption(std::string& out) const {
    if (!m_extras || !m_extras->caption)
        return false;
    out = *m_extras->caption;
    return true;
}

bool SimObject::setQuickSet(bool on) {
    quickSet = on;
    return true;
}

bool SimObject::SetIsQuickSet(bool on) {
    isQuickSet = on;
    return true;
}

bool SimObject::SetUpdateQuickSet(bool value, bool recursive) {
    updateQuickSet = value;
    if (recursive)
        ForEachChild([value](SimObject* child) { child->SetUpdateQuickSet(value, true); });
    return true;
}

bool SimObject::QuickSetToChildren(bool flag) {
    ForEachChild([flag](SimObject* child) {
        if (child->GetUpdateQuickSet() || child->IsAlwaysQuickSet() || child->getQuickSet()) {
            child->QuickSetToChildren(flag);
            child->SetUpdateQuickSet(false, true);
        }
    });
    return true;
}

bool SimObject::QuickSetFromChildren() {
    ForEachChild([](SimObject* child) { child->QuickSetFromChildren(); });
    return true;
}

Action* SimObject::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    Action* found = ActionAble::ReceiveAction(idString, source, key);
    if (source != ACTSRC_OBJECT_TREE)
        return nullptr;
    if (idString == "moveUpElement" || idString == "cutElement" || idString == "copyElement" ||
        idString == "pasteElement")
        return found;
    const bool remove = idString == "removeElement";
    if (!remove && idString != "duplicateElement")
        return nullptr;

    if (CElement* element = GetBoundElement(); element && element->getParent() && !element->isRoot()) {
        CElement* container = element->getParent();
        if (remove) {
            container->removeElement(element);
        } else {
            auto copy = std::make_unique<CElement>();
            copy->duplicate(element);
            container->addElement(std::move(copy));
        }
    }
    if (!parent)
        return found;
    // This deletes the present object. The parent is to be loaded again from its changed element.
    parent->Empty();
    return nullptr;
}

bool SimObject::ReceiveTrackEvent(TrackEvent* event) {
    ActionAble::ReceiveTrackEvent(event);
    Renderable::ReceiveTrackEvent(event);
    return false;
}

bool SimObject::CheckEq(SimObject* other) {
    return other && objTypeStr == other->objTypeStr && name == other->name && autoCaption == other->autoCaption &&
           std::ranges::equal(m_children, other->m_children,
                              [](SimObject* own, SimObject* theirs) { return own->CheckEq(theirs); });
}

bool SimObject::SetTime(double time) {
    simTime = time;
    return true;
}

bool SimObject::AdvanceTime(double step) {
    return SetTime(simTime + step);
}
