#pragma once

#include "engine/geometry/Vec3.h"

#include <array>
#include <span>
#include <vector>

/// Cuts a polygon into triangles, if it runs clockwise seen from where `normal` points. Corners sharper than 5 degrees
/// or flatter than 175 are never cut off, so some of the polygon may be left over.
std::vector<std::array<Vec3, 3>> ClipEars(std::span<const Vec3> polygon, const Vec3& normal);

/// Straight up or down, whichever lets ClipEars cover more of a level polygon; down on a tie.
Vec3 OutlineNormal(std::span<const Vec3> polygon);
