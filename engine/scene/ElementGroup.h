#pragma once

#include "engine/objects/Action.h"
#include "engine/objects/Component.h"

#include <string_view>
#include <vector>

class EMRadiation;
class Interface;
class OpticElement;
enum eNewElementAction : int;

/// The container of a scene: its elements, nested groups, and the radiations that a calculation left. The calculation
/// reaches the scene through the group's stages, and a client through its actions.
class ElementGroup : public Component {
public:
    ElementGroup();

    /// The captions of the presets, the position steps and the rendering requests; empty for any other number.
    static std::string_view newElementNames(int preset);
    /// The steps of the Position menu are numbered from 1 to this.
    static constexpr int positionStepCount = 16;
    static std::string_view actPositionNames(int step);
    static std::string_view actRenderReqNames(int request);

    bool Empty() override;
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    virtual bool print() { return Print(); }

    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool ToRenderData(TextRenderData* record) override;
    bool ToRenderData(TextRenderList* records) override;

    /// Finds one of the group's own actions and carries it out.
    Action* ReceiveAction(const std::string& idString, eActionSource source, int key) override;
    /// Carries an action out; what it made is left in its createdObject. False only without an action.
    bool ForceSelected(Action* action, eActionSource source) override;
    /// Makes the element or group of a preset. Null for a number that is no preset.
    Component* CreateFromPreset(int number);
    /// Deletes one of the group's own elements; false for any other.
    virtual bool RemoveElement(const SimObject* element);

    // The renderer's menu of the scene. It is rebuilt whenever the group's labels are drawn, and whenever the driver
    // asks for it; a choice from it comes back to the group by its render id.

    using Component::SetActions;
    /// Rebuilds and registers the menu for the renderers (source 4); true and no change for any other source. False,
    /// changing nothing, while ActionAble::updateActions is off.
    virtual bool SetActions(eActionSource source);
    /// Appends the whole menu.
    virtual bool BuildActions(eActionSource source, ActionList& actions);
    /// Appends a family of presets: those numbered between the two bounds.
    virtual bool SetElementOptions(ActionList* list, eActionSource source, std::string caption, eNewElementAction after,
                                   eNewElementAction before);
    /// Appends the numbers of the parameter's ladder and its multipliers. False, adding nothing, for a kind of
    /// parameter that has no ladder in a menu.
    virtual bool SetNumOptions(Action* action, Component* component, Parameter* parameter, std::string* unused,
                               eActionSource source);
    /// Appends the parameters of the component's array, when it has one.
    virtual bool setArrayOptions(eActionSource source, Component* component, Action* action);
    /// Appends the editing buttons of a building. False for a component that is no building or city.
    virtual bool setElementEdit(eActionSource source, Component* component, Action* action);
    /// Appends the component's quick-set parameters with their choices, grouped. The entries belong to the owner, or
    /// to the group without one.
    virtual bool setQuickSetParamOptions(eActionSource source, Component* component, Action* action, SimObject* owner);

    // The stages of ray tracing. Each reaches the elements in order, and then the nested groups.

    virtual bool ResetDetection();
    virtual bool TransmitSourceToVolume();
    /// True when any radiation moved. The radiations that are made are appended to the list.
    virtual bool TransmitVolumeToInterface(std::vector<EMRadiation*>* radiations);
    virtual bool TransmitInterfaceToVolume();
    virtual bool ClearReceivedRadiation();
    virtual bool InitialTransmit(bool pending);
    /// Appends the interfaces of all elements in the order in which the stages reach them.
    void CollectInterfaces(std::vector<Interface*>& interfaces) const;

    // The children by kind. A child that is deleted leaves its list.
    std::vector<ElementGroup*> childGroups;
    std::vector<OpticElement*> opticElements;
    std::vector<EMRadiation*> emRadiations;

protected:
    void ChildrenRemoved() override;

private:
    /// Runs the stage everywhere, and tells whether it was true anywhere.
    template <class Stage>
    bool RunStage(Stage stage);
};

/// A scene of a simulation document.
class SimulationData : public ElementGroup {
public:
    SimulationData() { objTypeStr = "SimulationData"; }
};

/// The radiations of one ray-tracing pass.
class SimulationResults : public ElementGroup {
public:
    SimulationResults() { objTypeStr = "SimulationResults"; }
};
