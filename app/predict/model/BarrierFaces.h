#pragma once

#include "app/document/plan/CBarriers.h"

#include <QSizeF>

#include <array>

/// The faces of a barrier's box, in the order of its mesh: front, back, the two ends, top, bottom.
inline constexpr int kFaceCount = 5;
inline constexpr const char* kFaceSuffixes[kFaceCount] = {"F", "B", "LR", "T", "Bot"};

struct BarrierFace {
    int materialRow = 0;
    /// The face's size in metres when its texture repeats across it; empty when one picture is stretched over it.
    QSizeF tiledSize;
};

/// What each face of the barrier is drawn with.
std::array<BarrierFace, kFaceCount> BarrierFaces(const _Barrier& barrier);
