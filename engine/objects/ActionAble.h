#pragma once

#include "engine/base/ParvoBase.h"
#include "engine/objects/ActionTypes.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Action;
class GuiRender;
class TrackEvent;

/// The side of an object that offers commands to a graphical client and receives its choices. A registry of the
/// process finds the object that answers for a source and a key.
class ActionAble : public virtual ParvoBase {
public:
    ActionAble();
    /// Copies only the name.
    ActionAble(const ActionAble& other);
    ActionAble& operator=(const ActionAble&) = delete;
    /// Also removes whatever registrations the object still has.
    ~ActionAble() override;

    /// Deletes every action.
    bool Empty();

    void SetActionableName(std::string actionableName);
    std::string GetActionableName() const;

    bool HasActions(eActionSource source) const;
    const std::vector<std::unique_ptr<Action>>& GetActions(eActionSource source) const;
    Action* AddAction(eActionSource source, std::unique_ptr<Action> action);
    bool AddActions(eActionSource source, std::vector<std::unique_ptr<Action>> actions);
    /// False when the object has no set for the source.
    bool ClearActions(eActionSource source);

    /// False when the key is taken.
    bool RegisterForActions(eActionSource source, int key);
    /// False only when nothing was ever registered for the source.
    bool UnegisterForActions(eActionSource source, int key);

    /// Passes a client's choice to the object that the ID string names, and returns the action that it found.
    virtual Action* SelectedAction(const std::string& idString, eActionSource source, GuiRender* renderer);
    /// Finds this object's action with the ID string; overrides then carry it out.
    virtual Action* ReceiveAction(const std::string& idString, eActionSource source, int key);
    virtual bool ForceSelected(Action* action, eActionSource source);
    virtual bool ReceiveTrackEvent(TrackEvent* event);
    virtual bool ReceivePressEvent(TrackEvent* event);
    virtual bool ReceiveReleaseEvent(TrackEvent* event);
    virtual ActionAble* GetActionable(eActionSource source, int key);

    /// Whether groups rebuild their actions when they are drawn.
    static inline std::atomic<bool> updateActions = true;

protected:
    /// Removes this object's own registrations, and leaves alone those of others under the same keys.
    void UnregisterOwnActions();

private:
    struct Offer;
    Offer& MakeOffer();

    std::unique_ptr<Offer> m_offer; ///< Few objects offer anything, so this is made on demand.
};
