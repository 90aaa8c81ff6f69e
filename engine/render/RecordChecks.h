#pragma once

#include "engine/objects/ObjectRenderData.h"

/// Whether everything that drawing the record reads lies inside its arrays: the vertices it draws, the indices and
/// what they point at, its labels and, for a textured record, its four corners and its texels. A record that fails
/// is not drawn at all.
bool FitsItsArrays(const RenderGeometry& record);

/// Floats per vertex of the interleaved array; per corner of a textured record.
int VertexStride(const RenderGeometry& record);
int CornerStride(const RenderGeometry& record);
