#pragma once

/// The answer of a distance query without a hit, and the limit that limits nothing.
constexpr double noHit = -1.0;
constexpr double noLimit = -1.0;

/// Metres. A nearer crossing of an analytic surface is the one that the ray starts on, and of two surfaces closer
/// together than this only the earlier one acts.
constexpr double surfaceEpsilon = 1e-10;
/// Metres. The same threshold for triangles.
constexpr double meshEpsilon = 1e-8;
/// How far beyond its edges a triangle still counts as hit, as a share of its sides. Without it rounding lets rays
/// through seams, and in 2-D every ray runs along the lower edge of every wall.
constexpr double edgeTolerance = 1e-9;
/// Bounding volumes grow by this share of their size and position, so that they never cull what a triangle accepts.
constexpr double boundsPadding = 1e-6;
