#pragma once

#include "engine/structures/Barrier.h"
#include "engine/structures/StructureBuilder.h"
#include "engine/structures/WallReadings.h"

/// One build of a barrier: turns its points and parameters into interfaces and volumes of the owner.
class BarrierBuilder : public StructureBuilder {
public:
    BarrierBuilder(Barrier& barrier, OpticElement& owner) : StructureBuilder(barrier, owner), m_barrier(barrier) {}

    void Build();

private:
    /// What an upright wall reads of its settings before it makes a piece; a slab reads only the orientation here.
    WallReadings Read();
    bool IsThin(double thickness) const;

    void BuildWall(const WallReadings& read);
    void BuildThinSegment(const CoordQUICK& from, const CoordQUICK& to);

    void BuildSlab();
    void BuildThickSlab(double level, double thickness);
    Interface& BuildSlabFace(const char* name, double level, Volume& block);

    Barrier& m_barrier;
    double m_base = 0.0;
};
