#pragma once

#include "engine/base/Lockable.h"
#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"
#include "engine/propagation/LiveList.h"
#include "engine/structures/FreqResponse.h"

#include <memory>
#include <vector>

class Importer;

/// A piece of scenery from a model file that was dropped on the scene. It holds the file through its importer, with
/// the losses, switches and wall models that a surface made of the model would take. The importer reads no models, so
/// no such surface is made yet.
class SystemObject : public Component, public Lockable, public FreqResponseArray {
public:
    SystemObject();
    SystemObject(const SystemObject&) = delete;
    SystemObject& operator=(const SystemObject&) = delete;
    ~SystemObject() override;

    /// Every living system object, oldest first.
    static const std::vector<SystemObject*>& systemObjectList() { return LiveList<SystemObject>::Items(); }

    FreqResponseArray& responses() { return *this; }
    /// Null until the first QuickSetToChildren.
    Importer* importer() const { return m_importer.get(); }

    /// Keeps the parameters and the children.
    bool Empty() override { return true; }
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    bool ToXml(CElement* element) { return ToXml(element, false); }
    /// Makes the importer when there is none, asks it for the model file and hands it the placement.
    bool QuickSetToChildren(bool rebuild) override;
    bool QuickSetFromChildren() override { return true; }
    /// Places `position`.
    bool checkParams() override;
    bool Print() override { return true; }

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;

    /// The origin of the object in the scene, as the last checkParams placed it.
    Coordinates position{3};
    /// Where the file was dropped.
    Coordinates dropPoint{3};
    Direction orientation{3};
    bool reflect = false;
    bool transmit = false;

private:
    void PlacePosition();

    std::unique_ptr<Importer> m_importer;
    LiveList<SystemObject>::Entry m_listEntry{this};
};
