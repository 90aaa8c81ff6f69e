#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/structures/Structure.h"

#include <string>
#include <vector>

/// A tunnel along a line of axis points, or a horizontal slab. Upright, every pair of consecutive points is a straight
/// section 5 m wide and 5 m high: two side walls, on which rays meet it, and a floor and a ceiling, which only mark it.
/// PN_BARBSE raises every section above its axis.
class Tunnel : public Structure {
public:
    Tunnel();
    /// The copy has no points, responses or pieces.
    Tunnel(const Tunnel& other);

    /// Appends a copy of the axis point, which becomes a child.
    Coordinates& AddPoint(const Coordinates& point);

    bool ToOutlineData(ObjectRenderData*) { return false; }

    /// The thick slab of the last build, while the owner holds it.
    Volume* volume() const;

    /// The axis in order, in metres. They are children; a point that is deleted leaves the axis.
    std::vector<Coordinates*> points;
    /// The point that ends the first section to build, which whoever adds points keeps; an upright build leaves it one
    /// past the second point.
    int firstSegment = 1;

    // What the last build read from the parameters, or fixed
    double width = 0.0;         ///< Of an upright section, in metres.
    double barrierHeight = 1.0; ///< Of an upright section, in metres.
    std::string medium;         ///< Of the thick slab.

protected:
    void ChildrenRemoved() override;
    void Build(OpticElement& owner) override;
    /// Also starts the first section to build at the second point.
    void LoadPoints() override;
    /// The axis and the edges of the side walls of every section.
    void DrawUpright(ObjectRenderData& record) const override;
    void DrawSlab(ObjectRenderData& record) const override;
};
