#pragma once

#include "engine/objects/SimObject.h"

#include <span>
#include <string_view>

/// Fills the record with a square green icon at the object's place, sized to suit the building, city or region that
/// is its parent; false under any other parent. In the picture '#' is green and the first row is texture row 0.
/// Unless `mirrored`, the first corner is that towards -x and +y.
bool DrawSceneIcon(SimObject& object, std::span<const std::string_view> picture, bool mirrored,
                   ObjectRenderData& record);
