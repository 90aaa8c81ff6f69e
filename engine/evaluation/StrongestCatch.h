#pragma once

#include <cstddef>
#include <span>
#include <vector>

class CatchGrid;
class Ray;
class SharedValue;
class TestPoint;
class WorkerPool;

/// What the catch of the strongest rays went through.
struct StrongestCatchCounts {
    std::size_t beams = 0;
    /// Those whose rays could bring none of the points near them more than it had, told without walking the rays.
    std::size_t beamsPassedOver = 0;
};

/// Each point's strongest ray, null for none, of those that it catches among the rays of the beams with these ids, in
/// the order of the beams and of their rays: of equal ones the first. The same to the last bit on any pool or none.
/// The grid's spheres are numbered by the points' places in the list.
std::vector<Ray*> CatchStrongest(const CatchGrid& grid, std::span<const int> beamIds,
                                 const std::vector<TestPoint*>& points, WorkerPool* pool, const SharedValue& stopFlag,
                                 StrongestCatchCounts* counts = nullptr);
