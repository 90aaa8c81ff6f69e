#pragma once

#include "engine/geometry/ArrayShape.h"
#include "engine/geometry/Rotation.h"
#include "engine/geometry/Translation.h"

#include <memory>
#include <optional>
#include <vector>

class RadiationPattern;

/// A regular set of positions, shaped by parameters. It spreads rays (directions about an axis, or points in a plane,
/// with triangles over them), and it places the copies of an arrayed scene element's children.
///
/// Where a count is asked for, `ownSpacing` means the ray gap when that is positive and else the array's own count.
class Array : public Component {
public:
    static constexpr int ownSpacing = -1;

    Array();
    ~Array() override;

    /// The positions as plain values, turned onto the axis, with their triangles and weights. Much cheaper than
    /// getPositions. Nothing when there is neither a count nor a gap, or when the set would be absurdly large.
    std::optional<ArrayPositions> MakePositions(int wantedCount = ownSpacing);

    /// The same as components, into lists that are passed empty; the last two may be null. With `copy` the caller owns
    /// what it gets. Without, the objects are the array's, and last until its parameters or the count change.
    bool getPositions(std::vector<Coordinates*>& positionsOut, bool copy, std::vector<triLink*>* trianglesOut,
                      std::vector<double>* weightsOut, int wantedCount);
    /// Whether the array's own positions are out of date.
    bool PositionsChanged() const { return changed; }

    /// The axis, which need not be a unit vector.
    bool setDirection(const VectorQUICK& axis);
    void updateArrayDirection();

    // Members. The offset of the current one is kept in `translation`; the element is not used.

    int GetPositionCount();
    bool SetPositionNumber(SimObject* element, int number);
    bool UpdateFromArray(SimObject* element, int number) { return SetPositionNumber(element, number); }
    bool SetPositionCentre();
    bool ResetFromArray(SimObject*) { return SetPositionCentre(); }

    bool checkParams() override;
    bool ParamUpdated() override;
    bool FromXml(CElement* element) override;
    using Component::ToXml;
    bool ToXml(CElement* element) { return ToXml(element, false); }
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderList*) override { return true; }

    /// A child; null until an axis is set.
    Coordinates* direction = nullptr;
    /// Null until a member has been placed.
    std::unique_ptr<Translation> translation;
    /// Turns +z onto the axis; null without one.
    std::unique_ptr<Rotation> rotation;
    /// An antenna pattern whose array factor comes from these positions.
    const std::unique_ptr<RadiationPattern> pattern;
    int positionNumber = 0;

protected:
    void ChildrenRemoved() override;

private:
    Coordinates& EnsureDirection();
    int EffectiveCount(int wantedCount) const;
    bool RefreshCache(int wantedCount);

    ArrayShape m_shape;
    eParamValue phaseDir = PV_NONE;
    bool changed = true;
    int positionCount = -1;

    int lastCount = ownSpacing;
    std::vector<std::unique_ptr<Coordinates>> positions;
    std::vector<triLink> triLinks;
    std::vector<double> weights;
};

/// Appends a new triangle, which the caller owns, and its weight when `weights` is not null.
bool addTriRay(int a, int b, int c, const std::vector<Coordinates*>& positions, std::vector<triLink*>& triangles,
               std::vector<double>* weights);
