#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/RenderColor.h"

#include <string>

/// A coloured vertex of a drawing.
class Point : public Component {
public:
    explicit Point(int dimension = 3);
    /// Takes the position and the colour only.
    Point(const Point& other);
    void Copy(const Point& other);

    /// Makes the position a child, so that it is saved.
    bool Initialize() override;
    /// The colour is not saved, and loads as white.
    bool FromXml(CElement* element) override;
    bool SetActions(int key) override;
    bool Print() override;

    Coordinates coords;
    RenderColor color;
};

class PointLabel : public Point {
public:
    explicit PointLabel(int dimension = 3);
    PointLabel(const PointLabel& other);
    void Copy(const PointLabel& other);

    std::string text;
    /// The height of the text, in drawing units.
    double textSize = 0.0;
};
