#pragma once

#include "engine/geometry/Coordinates.h"
#include "engine/structures/Structure.h"

#include <memory>
#include <string>
#include <vector>

/// A wall along a line of points, or a horizontal slab. It takes no part in tracing: it builds the interfaces, and for
/// thick pieces the volumes, that do. They are children of the barrier's parent, a scene element, and go when the
/// barrier is rebuilt or deleted.
///
/// PN_BARBSE is the level of a wall's foot above its points, and PN_BARHGT its height above that foot.
class Barrier : public Structure {
public:
    Barrier();
    /// The copy has no points, responses or pieces.
    Barrier(const Barrier& other);

    void AddPoint(const Coordinates& corner);

    /// Nothing unless drawn with its parent.
    bool ToRenderData(ObjectRenderData* record) override;
    using Structure::ToRenderData;
    bool ToOutlineData(ObjectRenderData*) { return false; }

    /// The corners of the footprint, in metres; the list's room from the scene's small blocks, as each wall has one.
    ObjectMemory::Vector<std::unique_ptr<Coordinates>> points;

    /// The name of the medium that the settings give; empty where they give none. Read when asked, as only a thick
    /// wall's blocks need it to build, and copying it for each of a building's thousands of thin walls costs a text.
    std::string Medium() const { return GetParameterValueOr(PN_MED, std::string()); }

    // What the last build read from the parameters
    double thickness = 0.0;
    double barrierHeight = 1.0;

protected:
    void LendForSaving(LentChildren& saved) override;
    void Build(OpticElement& owner) override;
    void LoadPoints() override;
    /// A wall along the points.
    void DrawUpright(ObjectRenderData& record) const override;
    void DrawSlab(ObjectRenderData& record) const override;
};
