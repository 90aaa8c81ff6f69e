#pragma once

#include "engine/base/ParvoBase.h"
#include "engine/objects/ActionTypes.h"

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

class Action;
class SimObject;

using ActionList = std::vector<std::unique_ptr<Action>>;

/// A command that an object offers to a graphical client; with children, a submenu. The client names its choice by
/// sending the ID string back. No setter rebuilds that string: call BuildIDString after the last one.
class Action : public virtual ParvoBase {
public:
    Action() = default;
    /// Keyed by the object's render id, with no requests and with its ID string built.
    Action(SimObject* object, eActionType type, eActionSource source);
    /// Copies the entry without its children.
    Action(const Action& other);
    Action& operator=(const Action&) = delete;

    Action* AddChild(std::unique_ptr<Action> child) { return m_children.emplace_back(std::move(child)).get(); }
    const ActionList& Children() const { return m_children; }

    void SetType(eActionType type) { m_entry.type = type; }
    eActionType GetType() const { return m_entry.type; }
    void SetSource(eActionSource source) { m_entry.source = source; }
    eActionSource GetSource() const { return m_entry.source; }
    SimObject* getSimObject() const { return m_entry.object; }
    int GetObjectKey() const { return m_entry.objectKey; }
    void SetRequest(eActionRequest request, bool on);
    bool GetRequest(eActionRequest request) const;
    void SetVisible(bool on) { m_entry.visible = on; }
    bool GetVisible() const { return m_entry.visible; }
    void SetChecked(bool on) { m_entry.checked = on; }
    bool GetChecked() const { return m_entry.checked; }
    void SetAsButton(bool on) { m_entry.asButton = on; }
    bool GetAsButton() const { return m_entry.asButton; }
    void SetButtonOptions(int first, int second) { m_entry.buttonOptions = {first, second}; }
    std::array<int, 2> GetButtonOptions() const { return m_entry.buttonOptions; }
    void SetValueID1(int id) { m_entry.valueIds[0] = id; }
    int GetValueID1() const { return m_entry.valueIds[0]; }
    void SetValueID2(int id) { m_entry.valueIds[1] = id; }
    int GetValueID2() const { return m_entry.valueIds[1]; }
    void SetValueID3(int id) { m_entry.valueIds[2] = id; }
    int GetValueID3() const { return m_entry.valueIds[2]; }
    void SetCaption(std::string caption) { m_entry.caption = std::move(caption); }
    const std::string& GetCaption() const { return m_entry.caption; }
    bool BuildCaption() { return true; }

    const std::string& GetIDString() const { return m_idString; }
    bool BuildIDString();
    /// Sets the fields that an ID string holds. False, changing nothing, when the text is not a whole ID string.
    bool FromIDString(const std::string& text);
    /// This action or the first one below it with the key and the ID string.
    Action* RecursiveFind(int key, const std::string& idString);

    std::map<int, Action*> subActionMap; ///< Finds some of the children by a key of the builder's choosing.
    SimObject* createdObject = nullptr;  ///< What carrying out the command made.

private:
    struct Entry {
        eActionType type = ACTTYPE_NONE;
        eActionSource source = ACTSRC_NONE;
        SimObject* object = nullptr;
        int objectKey = -1;
        std::array<bool, 3> requests = {true, true, true};
        bool visible = true;
        bool checked = false;
        bool asButton = false;
        std::array<int, 2> buttonOptions = {-1, -1};
        std::array<int, 3> valueIds = {-1, -1, -1};
        std::string caption;
    };

    Entry m_entry;
    std::string m_idString;
    ActionList m_children;
};
