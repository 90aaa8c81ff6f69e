#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/structures/Structure.h"

#include <vector>

/// A block of a city: a closed footprint raised to PN_BARHGT, with walls along every edge and a flat roof on top. The
/// walls are one closed surface at PN_THICKNESS 0, and otherwise a block of material per edge, as a thick wall has.
/// The interfaces draw the city part, which itself draws only its outline.
class CityPart : public Structure {
public:
    CityPart();
    /// The copy has no points, responses or pieces.
    CityPart(const CityPart& other);

    /// Appends a copy of the corner, which becomes a child.
    Coordinates& AddPoint(const Coordinates& point);

    /// Removes what the city part has built from its owner. False without one.
    bool RemoveInterfaces();
    /// Also hides the city part in the data tree.
    bool FromXml(CElement* element) override;

    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData*) override { return false; }
    bool ToRenderData(ObjectRenderList*) override { return false; }
    /// The edges at the foot and at the top of the walls.
    bool ToOutlineData(ObjectRenderData* record);

    /// The corners of the footprint in order, in metres. They are children; a corner that is deleted leaves the list.
    std::vector<Coordinates*> points;

    // What the last build read from the parameters
    double thickness = 0.0;
    double barrierHeight = 1.0; ///< Of the walls above the footprint, in metres.

protected:
    void ChildrenRemoved() override;
    void Build(OpticElement& owner) override;
    void LoadPoints() override;
};
