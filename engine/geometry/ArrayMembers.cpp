#include "engine/geometry/ArraySpacing.h"

using namespace ArraySpacing;

namespace {

using Offset = std::optional<VectorQUICK>;

/// Also the place of a member whose shape has too few members to be spaced.
VectorQUICK Centre() {
    return {0.0, 0.0, 0.0};
}

VectorQUICK OnSphere(const ArrayShape& shape, VectorQUICK direction) {
    return direction *= shape.size / 2.0;
}

VectorQUICK ClockwiseFromY(double radius, double phi) {
    return {std::sin(phi) * radius, std::cos(phi) * radius, 0.0};
}

int DiscRingMembers(const Disc& disc, int ring) {
    return Truncate(disc.RingSteps(ring) - 1.0);
}

Offset Single(const ArrayShape&, int) {
    return Centre();
}

Offset SphereLine(const ArrayShape& shape, int number) {
    return shape.count == 1 ? Centre() : FanPosition(shape, number);
}

Offset SphereStar(const ArrayShape& shape, int number) {
    if (number == 0)
        return OnSphere(shape, {0.0, 0.0, 1.0});
    if (shape.armCount <= 0)
        return Centre();
    const double armLength = (shape.count - 1.0) / shape.armCount;
    const int stepsPerArm = Truncate(std::ceil(armLength)) - 1;
    if (stepsPerArm <= 0 || (number - 1) / stepsPerArm >= shape.armCount)
        return std::nullopt;
    const int step = (number - 1) % stepsPerArm + 1;
    return StarArmPosition(shape, (number - 1) / stepsPerArm, step / (armLength - 1.0));
}

Offset SphereCap(const ArrayShape& shape, int number) {
    const double gap = CapGap(shape);
    if (!(gap > 0.0))
        return Centre();
    int index = number - 1;
    const int lastRing = Truncate(HalfOpening(shape) / gap);
    for (int ring = 0; ring <= lastRing && index >= 0; ++ring) {
        const int size = CapRingSize(ring, gap);
        if (index < size)
            return OnSphere(shape, CapDirection(ring * gap, TurnFraction(index, size)));
        index -= size;
    }
    return std::nullopt;
}

Offset SphereRing(const ArrayShape& shape, int number) {
    const double gap = CapGap(shape);
    if (!(gap > 0.0))
        return Centre();
    const double theta = Truncate(HalfOpening(shape) / gap) * gap;
    return OnSphere(shape, CapDirection(theta, TurnFraction(number, shape.count)));
}

Offset SphereSquare(const ArrayShape& shape, int number, int side, bool filled) {
    if (side == 1)
        return Centre();
    int index = number - 1;
    for (int row = 0; row < side && index >= 0; ++row) {
        const bool wholeRow = filled || row == 0 || row == side - 1;
        const int cells = wholeRow ? side : 2;
        if (index < cells)
            return OnSphere(shape, SquareDirection(shape, side, row, wholeRow ? index : index * (side - 1)));
        index -= cells;
    }
    return std::nullopt;
}

Offset SphereGrid(const ArrayShape& shape, int number) {
    return SphereSquare(shape, number, RoundedSquareSide(shape.count), true);
}

Offset SphereOutline(const ArrayShape& shape, int number) {
    return SphereSquare(shape, number, shape.count / 4, false);
}

double Across(const ArrayShape& shape, int step, int steps) {
    return steps == 1 ? 0.0 : shape.size * step / (steps - 1) - shape.size / 2.0;
}

Offset PlaneLine(const ArrayShape& shape, int number) {
    return VectorQUICK(Across(shape, number, shape.count), 0.0, 0.0);
}

Offset PlaneStar(const ArrayShape& shape, int number) {
    const int stepsPerArm = shape.armCount > 0 ? (shape.count - 1) / shape.armCount : 0;
    if (number == 0 || stepsPerArm <= 0)
        return Centre();
    const int step = number % stepsPerArm + 1;
    return ClockwiseFromY(step * (shape.size / 2.0) / stepsPerArm, TurnFraction(number / stepsPerArm, shape.armCount));
}

Offset PlaneDisc(const ArrayShape& shape, int number) {
    const Disc disc(shape);
    if (number == 0 || disc.lastRing <= 0)
        return Centre();
    int before = 0;
    for (int ring = 0; ring <= disc.lastRing; ++ring) {
        const int members = DiscRingMembers(disc, ring);
        if (number <= before + members)
            return ClockwiseFromY(disc.RingRadius(ring), TurnFraction(number - before, members));
        before += members;
    }
    return std::nullopt;
}

Offset PlaneRing(const ArrayShape& shape, int number) {
    return shape.count == 0 ? Centre() : ClockwiseFromY(shape.size / 2.0, TurnFraction(number, shape.count));
}

Offset PlaneSquare(const ArrayShape& shape, int number) {
    const int side = Truncate(std::sqrt(shape.count));
    if (side <= 1)
        return Centre();
    return VectorQUICK(Across(shape, number / side, side), Across(shape, number % side, side), 0.0);
}

/// Up the left side, along the top, down the right side and back along the bottom.
Offset PlaneOutline(const ArrayShape& shape, int number) {
    const int perSide = shape.count / 4;
    if (perSide <= 0 || number / perSide > 3)
        return Centre();
    const double half = shape.size / 2.0;
    const double along = (number % perSide) * shape.size / perSide;
    const VectorQUICK onSide[] = {
        {-half, -half + along, 0.0}, {-half + along, half, 0.0}, {half, half - along, 0.0}, {half - along, -half, 0.0}};
    return onSide[number / perSide];
}

int WholeCount(const ArrayShape& shape) {
    return shape.count;
}

int StarCount(const ArrayShape& shape) {
    return shape.armCount > 0 && shape.count > 0 ? (shape.count - 1) / shape.armCount * shape.armCount + 1 : 1;
}

int FilledCircleCount(const ArrayShape& shape) {
    if (shape.type != PV_SOURCE_PLANE)
        return shape.count;
    const Disc disc(shape);
    if (disc.lastRing <= 0)
        return 1;
    double count = 1;
    for (int ring = 0; ring <= disc.lastRing; ++ring)
        count += DiscRingMembers(disc, ring);
    return Truncate(count);
}

int GridCount(const ArrayShape& shape) {
    const int side = Truncate(std::sqrt(shape.count));
    return side * side;
}

struct ShapeRow {
    eParamValue shape;
    int (*count)(const ArrayShape&);
    Offset (*onSphere)(const ArrayShape&, int number);
    Offset (*inPlane)(const ArrayShape&, int number);
};

constexpr ShapeRow shapeRows[] = {
    {PV_LAYOUT_SINGLE, [](const ArrayShape&) { return 1; }, Single, Single},
    {PV_LAYOUT_LINE, WholeCount, SphereLine, PlaneLine},
    {PV_LAYOUT_STAR, StarCount, SphereStar, PlaneStar},
    {PV_LAYOUT_CIRCLE_FULL, FilledCircleCount, SphereCap, PlaneDisc},
    {PV_LAYOUT_CIRCLE_EMPTY, WholeCount, SphereRing, PlaneRing},
    {PV_LAYOUT_SQUARE_FULL, GridCount, SphereGrid, PlaneSquare},
    {PV_LAYOUT_SQUARE_EMPTY, [](const ArrayShape& shape) { return shape.count / 4 * 4; }, SphereOutline, PlaneOutline},
};

const ShapeRow* FindShape(const ArrayShape& shape) {
    const ShapeRow* row = std::ranges::find(shapeRows, shape.shape, &ShapeRow::shape);
    return row != std::end(shapeRows) ? row : nullptr;
}

} // namespace

int ArrayMemberCount(const ArrayShape& shape) {
    const ShapeRow* row = FindShape(shape);
    return row ? row->count(shape) : shape.count;
}

std::optional<VectorQUICK> ArrayMemberOffset(const ArrayShape& shape, int number) {
    const ShapeRow* row = FindShape(shape);
    if (!row || number < 0)
        return std::nullopt;
    if (shape.type == PV_SOURCE_POINT)
        return row->onSphere(shape, number);
    if (shape.type == PV_SOURCE_PLANE)
        return row->inPlane(shape, number);
    return std::nullopt;
}
