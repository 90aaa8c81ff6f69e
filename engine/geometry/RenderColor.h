#pragma once

#include "engine/geometry/MatrixTemplate.h"

/// Red, green and blue, each from 0 to 1.
class RenderColor : public MatrixTemplate<double> {
public:
    explicit RenderColor(int components = 3) : MatrixTemplate<double>(components, 1) {}
};
