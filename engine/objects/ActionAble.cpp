#include "engine/objects/ActionAble.h"

#include "engine/base/Lockable.h"
#include "engine/objects/Action.h"

#include <map>
#include <set>

namespace {

constexpr const char* defaultName = "nameUnknown";

struct Registry {
    Lockable actionableLock;
    std::map<eActionSource, std::map<int, ActionAble*>> actionMap;
};

Registry& TheRegistry() {
    static auto* const registry = new Registry;
    return *registry;
}

} // namespace

struct ActionAble::Offer {
    std::string name = defaultName;
    std::map<eActionSource, ActionList> actionSets;
    std::set<std::pair<eActionSource, int>> registeredKeys;
};

ActionAble::ActionAble() = default;

ActionAble::ActionAble(const ActionAble& other) : ParvoBase() {
    if (other.m_offer)
        SetActionableName(other.m_offer->name);
}

ActionAble::~ActionAble() {
    UnregisterOwnActions();
}

ActionAble::Offer& ActionAble::MakeOffer() {
    if (!m_offer)
        m_offer = std::make_unique<Offer>();
    return *m_offer;
}

bool ActionAble::Empty() {
    return ClearActions(ACTSRC_ALL);
}

void ActionAble::SetActionableName(std::string actionableName) {
    MakeOffer().name = std::move(actionableName);
}

std::string ActionAble::GetActionableName() const {
    return m_offer ? m_offer->name : defaultName;
}

bool ActionAble::HasActions(eActionSource source) const {
    return !GetActions(source).empty();
}

const ActionList& ActionAble::GetActions(eActionSource source) const {
    static const ActionList none;
    return m_offer && m_offer->actionSets.contains(source) ? m_offer->actionSets.at(source) : none;
}

Action* ActionAble::AddAction(eActionSource source, std::unique_ptr<Action> action) {
    return MakeOffer().actionSets[source].emplace_back(std::move(action)).get();
}

bool ActionAble::AddActions(eActionSource source, ActionList actions) {
    for (auto& action : actions)
        AddAction(source, std::move(action));
    return true;
}

bool ActionAble::ClearActions(eActionSource source) {
    if (source != ACTSRC_ALL)
        return m_offer && m_offer->actionSets.erase(source) > 0;
    if (m_offer)
        m_offer->actionSets.clear();
    return true;
}

bool ActionAble::RegisterForActions(eActionSource source, int key) {
    const std::lock_guard lock(TheRegistry().actionableLock);
    if (!TheRegistry().actionMap[source].emplace(key, this).second)
        return false;
    MakeOffer().registeredKeys.emplace(source, key);
    return true;
}

bool ActionAble::UnegisterForActions(eActionSource source, int key) {
    const std::lock_guard lock(TheRegistry().actionableLock);
    const auto keys = TheRegistry().actionMap.find(source);
    if (keys == TheRegistry().actionMap.end())
        return false;
    keys->second.erase(key);
    return true;
}

void ActionAble::UnregisterOwnActions() {
    if (!m_offer || m_offer->registeredKeys.empty())
        return;
    const std::lock_guard lock(TheRegistry().actionableLock);
    for (const auto& [source, key] : m_offer->registeredKeys) {
        auto& keys = TheRegistry().actionMap[source];
        if (const auto entry = keys.find(key); entry != keys.end() && entry->second == this)
            keys.erase(entry);
    }
    m_offer->registeredKeys.clear();
}

ActionAble* ActionAble::GetActionable(eActionSource source, int key) {
    bool sourceKnown = false;
    {
        const std::lock_guard lock(TheRegistry().actionableLock);
        if (const auto keys = TheRegistry().actionMap.find(source); keys != TheRegistry().actionMap.end()) {
            if (const auto entry = keys->second.find(key); entry != keys->second.end())
                return entry->second;
            sourceKnown = true;
        }
    }
    statusLog_p() << "ActionAble::GetActionable(" << source << ", " << key << ") .. failed\n";
    statusLog_p() << "actionSet " << source << (sourceKnown ? " found\n" : " not found\n");
    if (sourceKnown)
        statusLog_p() << "actionable with id " << key << " not found\n";
    return nullptr;
}

Action* ActionAble::SelectedAction(const std::string& idString, eActionSource source, GuiRender*) {
    if (Action choice; choice.FromIDString(idString)) {
        if (ActionAble* target = GetActionable(choice.GetSource(), choice.GetObjectKey()))
            return target->ReceiveAction(idString, choice.GetSource(), choice.GetObjectKey());
    }
    statusLog_p() << "ActionAble::SelectedAction(" << idString << ", " << source << ", GuiRender* rend) .. \n";
    statusLog_p() << "GetActionable() failed\n";
    return nullptr;
}

Action* ActionAble::ReceiveAction(const std::string& idString, eActionSource source, int key) {
    if (!HasActions(source))
        return nullptr;
    statusLog_p() << "ActionAble .. received action: " << idString << " .. actionSet = " << source
                  << " .. idIn = " << key << "\n";
    for (const auto& action : GetActions(source)) {
        if (Action* found = action->RecursiveFind(key, idString))
            return found;
    }
    statusLog_p() << "ActionAble::ReceiveAction(" << idString << ", " << source << ", " << key << ") .. failed\n";
    return nullptr;
}

bool ActionAble::ForceSelected(Action*, eActionSource) {
    return false;
}

bool ActionAble::ReceiveTrackEvent(TrackEvent*) {
    statusLog_p() << "ActionAble::ReceiveTrackEvent() .. \n";
    return false;
}

bool ActionAble::ReceivePressEvent(TrackEvent*) {
    statusLog_p() << "ActionAble::ReceivePressEvent() .. \n";
    return false;
}

bool ActionAble::ReceiveReleaseEvent(TrackEvent*) {
    statusLog_p() << "ActionAble::ReceiveReleaseEvent() .. \n";
    return false;
}
