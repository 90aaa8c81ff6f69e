#pragma once

#include "engine/geometry/Point.h"
#include "engine/scene/OpticElement.h"

/// A scene element that only refers to some points. It takes no part in ray tracing, and is neither saved nor drawn.
class PointSet : public OpticElement {
public:
    PointSet() { transient = true; }

    bool FromXml(CElement*) override { return true; }
    bool ToXml(CElement*, bool) override { return true; }
    using OpticElement::ToRenderData;
    bool ToRenderData(ObjectRenderData*) override { return true; }
    bool ToRenderData(ObjectRenderList*) override { return true; }

    bool Print() override {
        for (Point* point : points)
            point->Print();
        return true;
    }

    static double TestRay(Ray*) { return -1.0; }
    static bool ReceiveRay(Ray*) { return false; }
    static bool TransmitRays(std::vector<Ray*>*) { return false; }
    static bool TransmitRadiation(std::vector<EMRadiation*>*) { return false; }

    std::vector<Point*> points;
};
