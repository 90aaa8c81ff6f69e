#pragma once

#include "app/heatmap/CContourGraph.h"

/// The graph's BuildGrid, as it might be if the moved access points hung at their proposed positions.
///
/// Each one's field is grown outward from there, losing at every step what the measured fields of all access points
/// with markers lose on that step. Moves of access points that are not selected or have no marker are ignored.
std::vector<float> BuildMovedAPGrid(const CContourGraph& graph, HeatmapValueKind kind, const std::set<int>& apIndices,
                                    const std::vector<_MovedRefAP>& movedAPs);
