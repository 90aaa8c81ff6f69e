#pragma once

#include "engine/geometry/Transformation.h"

/// A turn about an axis through a centre, counter-clockwise seen from the tip of the axis.
class Rotation : public Component {
public:
    Rotation(const Coordinates& centre, const Direction& axis, double startDegrees);
    Rotation(const Rotation& other);

    /// Brings the matrix up to date with the fields and the simulation time.
    bool buildTrans();
    bool SetStartAngle(double degrees);
    bool AddToStartAngle(double degrees) { return SetStartAngle(angle + degrees); }
    double GetAngle() const { return angle; }

    /// These read the selected values and leave the result, in the input's shape, in the raw buffer.
    bool Transform(const Coordinates& in, Coordinates& out) const;
    bool Transform(Coordinates* point) const { return Transform(*point, *point); }
    VectorQUICK Turn(const VectorQUICK& point) const;

    /// The two children are members, and stay.
    bool Empty() override { return true; }
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    bool PostProcess() { return true; }
    bool print();

    // Editing: the angle is drawn as an arc, and the centre, the axis or the angle is dragged.
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent* event) override;
    bool ReceivePressEvent(TrackEvent* event) override;
    bool ReceiveReleaseEvent(TrackEvent* event) override;

    Coordinates coord;
    Direction dir;
    /// Degrees at time 0, and degrees per unit of simulation time.
    double angle = 0.0;
    double angleSpeed = 0.0;
    MatrixTemplate<double> transMatrix;

    /// What the next drag changes.
    bool editCoord = false;
    bool editDir = false;
    bool editAngle = false;

private:
    SimObject* PlacedObject() const { return parent ? parent->GetParent() : nullptr; }
    Translation* SiblingTranslation() const;
    Transformation WorkingTransformation() const;
    bool DragTo(const Coordinates& picked);
};
