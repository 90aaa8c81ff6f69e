#pragma once

#include "engine/geometry/MatrixTemplate.h"

/// A vector component that reads as a unit vector, or as zero.
class Direction : public MatrixTemplate<double> {
public:
    explicit Direction(int rows = 3);
    Direction(double x, double y);
    Direction(double x, double y, double z);
    Direction(double x, double y, double z, double w);
    Direction(const Direction& source);
    explicit Direction(const MatrixTemplate<double>& source);
    explicit Direction(const VectorQUICK& source);
    Direction& operator=(const Direction& source) = default;

    using MatrixTemplate<double>::Copy;
    bool Copy(const VectorQUICK& source) { return SetValues(source.x, source.y, source.z); }

    /// As for a point, by the linear part of the transformation only.
    bool ApplyTransformation(bool forward) override;

    bool FromXml(CElement* element) override;
    using MatrixTemplate<double>::ToXml;
    bool ToXml(CElement* element) { return ToXml(element, false); }
    bool SetActions(int key) override;
    Action* ReceiveAction(const std::string& action, eActionSource source, int key) override;
};
