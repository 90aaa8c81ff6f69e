#pragma once

#include "engine/objects/ObjectRenderData.h"

#include <memory>

class ColorScale;
class OpticElement;

/// The radiation pattern of a source element as a surface about it, each direction as far out as the power sent that
/// way, coloured by the element's scale. Null, and no scale, when the pattern sends no power anywhere.
std::unique_ptr<ObjectRenderData> DrawRadiationPattern(OpticElement& element, std::unique_ptr<ColorScale>& scale);
