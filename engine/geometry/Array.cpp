#include "engine/geometry/Array.h"

#include "engine/base/WorkerPool.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/RadiationPattern.h"

#include <algorithm>

namespace {

struct AxisKeyword {
    eParamValue keyword;
    eParamValue synonym;
    std::array<double, 3> axis;
};

constexpr AxisKeyword axisKeywords[] = {
    {PV_AXIS_X, PV_AXIS_SINGLE_X, {1, 0, 0}},    {PV_AXIS_Y, PV_AXIS_SINGLE_Y, {0, 1, 0}},
    {PV_AXIS_Z, PV_AXIS_SINGLE_Z, {0, 0, 1}},    {PV_AXIS_XY, PV_AXIS_MIXED_XY, {1, 1, 0}},
    {PV_AXIS_YZ, PV_AXIS_MIXED_YZ, {0, 1, 1}},   {PV_AXIS_ZX, PV_AXIS_MIXED_ZX, {1, 0, 1}},
    {PV_AXIS_XYZ, PV_AXIS_MIXED_XYZ, {1, 1, 1}},
};

} // namespace

Array::Array() : pattern(std::make_unique<RadiationPattern>()) {
    objTypeStr = "Array";
    renderWithParent = true;
    pattern->setRadPatternArray(this);
}

Array::~Array() = default;

void Array::ChildrenRemoved() {
    Component::ChildrenRemoved();
    ForgetRemoved(direction);
}

Coordinates& Array::EnsureDirection() {
    if (!direction) {
        direction = CreateChild<Coordinates>(3);
        // An array is nearly always in quick-set mode, where other children are not saved.
        direction->setQuickSet(true);
    }
    return *direction;
}

bool Array::checkParams() {
    if (paramsUpToDate)
        return false;
    GetParameterValue(PN_ARRTYP, m_shape.type);
    GetParameterValue(PN_ARRSHA, m_shape.shape);
    GetParameterValue(PN_SIZ, m_shape.size);
    GetParameterValue(PN_CNT, m_shape.count);
    if (double degrees = 0.0; GetParameterValue(PN_RAYGAP, degrees))
        m_shape.rayGapRadians = DegreesToRadians(degrees);
    GetParameterValue(PN_PHDIR, phaseDir);
    if (!GetParameterValue(PN_ANG, m_shape.angleDegrees)) {
        SetQuickParameterValue(PN_ANG, NUM_ANGLE_45, PU_D, PM_ONE, -1);
        m_shape.angleDegrees = 45.0;
    }
    if (!GetParameterValue(PN_ARMS, m_shape.armCount)) {
        SetQuickParameterValue(PN_ARMS, NUM_HUNDRED_5, PU_NON, PM_ONE, -1);
        m_shape.armCount = 5;
    }

    if (phaseDir != PV_NONE) {
        Coordinates& axis = EnsureDirection();
        for (const AxisKeyword& row : axisKeywords) {
            if (phaseDir == row.keyword || phaseDir == row.synonym)
                axis.SetValues(row.axis[0], row.axis[1], row.axis[2]);
        }
        axis.Normalise();
    }
    updateArrayDirection();
    changed = true;
    positionCount = -1;
    paramsUpToDate = true;
    return true;
}

bool Array::ParamUpdated() {
    paramsUpToDate = false;
    checkParams();
    if (auto* owner = dynamic_cast<Layout*>(parent)) {
        owner->buildTransformations();
        owner->ApplyTransformation(true);
    }
    return true;
}

bool Array::setDirection(const VectorQUICK& axis) {
    EnsureDirection().SetValues(axis.x, axis.y, axis.z);
    updateArrayDirection();
    changed = true;
    return true;
}

void Array::updateArrayDirection() {
    rotation.reset();
    if (!direction || direction->GetLength() == 0.0)
        return;
    const Coordinates up(0.0, 0.0, 1.0);
    Direction hinge(3);
    hinge.SetCross(up, *direction);
    rotation = std::make_unique<Rotation>(Coordinates(3), hinge, direction->Angle(up));
}

int Array::EffectiveCount(int wantedCount) const {
    return wantedCount == ownSpacing && m_shape.rayGapRadians <= 0.0 ? m_shape.count : wantedCount;
}

std::optional<ArrayPositions> Array::MakePositions(int wantedCount) {
    checkParams();
    ArrayShape shape = m_shape;
    shape.count = EffectiveCount(wantedCount);
    if (shape.count <= 0 && shape.rayGapRadians <= 0.0)
        return std::nullopt;

    std::optional<ArrayPositions> made = GenerateArrayPositions(shape);
    if (!made) {
        errorLog_p() << "an array of more than " << maxArrayPositions
                     << " positions was asked for: lower the count or widen the ray gap\n";
        return std::nullopt;
    }
    std::vector<VectorQUICK>& points = made->positions;
    if (rotation && made->followsAxis) {
        for (VectorQUICK& point : points)
            point = rotation->Turn(point);
    }
    // A source's fine layout has thousands of triangles, each of which the threads can weigh alone.
    constexpr std::size_t trianglesPerShare = 128;
    const std::vector<triLink>& triangles = made->triangles;
    std::vector<double>& weights = made->weights;
    weights.resize(triangles.size());
    WorkerPool::ForSharesOfCurrent(triangles.size(), trianglesPerShare,
                                   [&](std::size_t first, std::size_t end, std::size_t) {
                                       for (std::size_t i = first; i < end; ++i) {
                                           const auto& [a, b, c] = triangles[i];
                                           weights[i] = Coordinates::GetSolidAngle(points[a], points[b], points[c]);
                                       }
                                   });
    return made;
}

bool Array::RefreshCache(int wantedCount) {
    checkParams();
    if (!changed && !positions.empty() && lastCount == EffectiveCount(wantedCount))
        return true;
    std::optional<ArrayPositions> made = MakePositions(wantedCount);
    if (!made)
        return false;
    positions.clear();
    for (const VectorQUICK& position : made->positions)
        positions.push_back(std::make_unique<Coordinates>(position));
    triLinks = std::move(made->triangles);
    weights = std::move(made->weights);
    lastCount = EffectiveCount(wantedCount);
    changed = false;
    return true;
}

bool Array::getPositions(std::vector<Coordinates*>& positionsOut, bool copy, std::vector<triLink*>* trianglesOut,
                         std::vector<double>* weightsOut, int wantedCount) {
    if (copy) {
        const std::optional<ArrayPositions> made = MakePositions(wantedCount);
        if (!made)
            return false;
        for (const VectorQUICK& position : made->positions)
            positionsOut.push_back(new Coordinates(position));
        if (trianglesOut) {
            for (const triLink& triangle : made->triangles)
                trianglesOut->push_back(new triLink(triangle));
            if (weightsOut)
                *weightsOut = made->weights;
        }
        return true;
    }

    if (!RefreshCache(wantedCount))
        return false;
    if (positionsOut.empty()) {
        for (const auto& position : positions)
            positionsOut.push_back(position.get());
    }
    if (trianglesOut && trianglesOut->empty()) {
        for (triLink& triangle : triLinks)
            trianglesOut->push_back(&triangle);
    }
    if (weightsOut && weightsOut->empty())
        *weightsOut = weights;
    return true;
}

int Array::GetPositionCount() {
    checkParams();
    if (positionCount == -1)
        positionCount = ArrayMemberCount(m_shape);
    return positionCount;
}

bool Array::SetPositionNumber(SimObject*, int number) {
    positionNumber = number;
    checkParams();
    if (const std::optional<VectorQUICK> offset = ArrayMemberOffset(m_shape, number)) {
        if (translation)
            translation->Set(Coordinates(*offset));
        else if (m_shape.shape != PV_LAYOUT_SINGLE)
            translation = std::make_unique<Translation>(Coordinates(*offset));
    }
    return true;
}

bool Array::SetPositionCentre() {
    return !translation || translation->Clear();
}

bool Array::FromXml(CElement* element) {
    if (!Component::FromXml(element))
        return false;
    if (HasFiledElement("Coordinates")) {
        if (!LoadPointerFromMap(&EnsureDirection(), "Coordinates"))
            return false;
    } else if (direction) {
        RemoveChild(direction, true);
    }
    paramsUpToDate = false;
    checkParams();
    return true;
}

bool addTriRay(int a, int b, int c, const std::vector<Coordinates*>& positions, std::vector<triLink*>& triangles,
               std::vector<double>* weights) {
    if (weights) {
        if (std::min({a, b, c}) < 0 || std::max({a, b, c}) >= std::ssize(positions))
            return false;
        weights->push_back(Coordinates::GetSolidAngle(*positions[a], *positions[b], *positions[c]));
    }
    triangles.push_back(new triLink(a, b, c));
    return true;
}
