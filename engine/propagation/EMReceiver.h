#pragma once

#include "engine/objects/Component.h"

class Coordinates;

/// A receiver that a scene file may hold. It is placed, drawn and saved, but it is test points that measure power.
class EMReceiver : public Component {
public:
    EMReceiver();
    ~EMReceiver() override;

    /// The receivers that somebody has entered; each leaves it when destroyed. Not locked.
    static std::vector<EMReceiver*>& EMReceiverList();

    bool FromXml(CElement* element) override;
    /// The parameters and children stay.
    bool Empty() override { return true; }
    bool QuickSetToChildren(bool) override { return true; }
    double GetFieldValue(const Coordinates*, double) const { return 0; }

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool Print() override { return true; }
};
