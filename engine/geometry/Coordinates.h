#pragma once

#include "engine/geometry/MatrixTemplate.h"
#include "engine/geometry/TrackEvent.h"

/// A point that is also a component: normally x, y and z in metres, z up.
class Coordinates : public MatrixTemplate<double> {
public:
    explicit Coordinates(int rows = 3);
    Coordinates(double x, double y);
    Coordinates(double x, double y, double z);
    Coordinates(double x, double y, double z, double w);
    Coordinates(const Coordinates& source);
    explicit Coordinates(const MatrixTemplate<double>& source);
    explicit Coordinates(const VectorQUICK& source);
    Coordinates& operator=(const Coordinates& source) = default;

    /// Forward carries the raw values into the frame above; backward brings the selected ones home. False without a
    /// frame above.
    bool ApplyTransformation(bool forward) override;

    bool SetActions(int key) override;
    /// "movex", "movey", "movexy" and "scale" start a drag.
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
    bool ReceiveTrackEvent(TrackEvent* event) override;
};
