#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Direction.h"

/// The offset of a placed object, which can grow along itself with the simulation time.
class Translation : public Component {
public:
    explicit Translation(const Coordinates& offset = Coordinates(3));
    Translation(const Direction& direction, double length);
    Translation(const Translation& other);

    bool Set(const Coordinates& offset);
    bool Add(const Coordinates& offset);
    bool Add(const Direction& direction, double length);
    bool Clear();

    /// These two bring the derived values up to date with the offset, the speed and the simulation time.
    bool buildTrans();
    void updateDirDist();

    /// The output is the homogeneous product, with its last row.
    bool Transform(const Coordinates& in, Coordinates& out) const;

    /// The two children are members, and stay.
    bool Empty() override { return true; }
    bool QuickSetToChildren(bool) override { return true; }
    bool QuickSetFromChildren() override;
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    bool PostProcess() { return true; }
    bool Print() override;

    // Editing: the offset is drawn as an arrow, and dragged along a line or in a plane.
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent* event) override;
    bool ReceivePressEvent(TrackEvent* event) override { return ReceiveTrackEvent(event); }
    bool ReceiveReleaseEvent(TrackEvent*) override { return false; }

    Coordinates coord;
    Direction dir;
    /// The length of the offset at the simulation time.
    double distance = 0.0;
    /// Metres per unit of simulation time.
    double speed = 0.0;
    MatrixTemplate<double> transMatrix;

private:
    double Growth() const;
    bool Refresh();
    SimObject* PlacedObject() const { return parent ? parent->GetParent() : nullptr; }
    void MovePlacedObject();
};
