#pragma once

#include "engine/structures/Barrier.h"

#include <span>

class OpticElement;
class Volume;

/// One build of a barrier: turns its points and parameters into interfaces and volumes of the owner.
class BarrierBuilder {
public:
    /// Metres, for a base, a height, a thickness or a side that the barrier does not give.
    static constexpr double defaultLength = 0.1;

    BarrierBuilder(Barrier& barrier, OpticElement& owner) : m_barrier(barrier), m_owner(owner) {}

    void Build();

private:
    /// A box with vertical sides. It reaches half its width beyond each end of its length.
    struct Block {
        VectorQUICK centre;
        VectorQUICK along;
        double length;
        double width;
        double height;
    };

    void ReadCommonSettings();
    bool IsThin(double thickness) const;

    void BuildWall();
    void BuildThinSegment(const CoordQUICK& from, const CoordQUICK& to);
    void BuildThickSegment(const CoordQUICK& from, const CoordQUICK& to, std::size_t number);
    Interface& BuildFootprint(const char* name, const CoordQUICK& from, const CoordQUICK& to, double level,
                              Volume& block);

    void BuildSlab();
    void BuildThinSlab(double level);
    void BuildThickSlab(double level, double thickness);
    Interface& BuildSlabFace(const char* name, double level, Volume& block);
    void SetRectangle(Interface& face, double level) const;

    Volume& NewBlock(const std::string& name, const Block& block);
    Interface& NewFace(const char* name, eParamValue type);
    void FinishFace(Interface& face, Volume* block);
    void Pass(std::span<const eParamName> names, Component& target) const;
    double Length(eParamName name, double fallback = defaultLength) const;

    Barrier& m_barrier;
    OpticElement& m_owner;
    bool m_horizontal = false;
    eParamValue m_renderDetail = PV_DETAIL_MEDIUM;
    double m_base = 0.0;
};
