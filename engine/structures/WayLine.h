#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/objects/Component.h"

#include <vector>

/// A named path through the scene that moving objects follow; objects name it in their PN_ONWLNE. It builds nothing
/// and takes no part in tracing, and it is drawn just above its points.
class WayLine : public Component {
public:
    WayLine();
    /// The copy has no points.
    WayLine(const WayLine& other);

    /// Appends a copy of the point, which becomes a child, so that it is saved and can be dragged on its own.
    Coordinates& AddPoint(const Coordinates& point);

    bool FromXml(CElement* element) override;
    bool QuickSetToChildren(bool) override { return true; }
    bool QuickSetFromChildren() override { return true; }
    bool Print() override;

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent*) override { return false; }

    /// The path in order, in metres. They are children; a point that is deleted leaves the path.
    std::vector<Coordinates*> points;
    /// The index of the point added last, which whoever adds points keeps.
    int lastPoint = 1;
    /// Metres by which the drawing is raised above the points.
    double lineLift = 0.1;

protected:
    void ChildrenRemoved() override;
};
