#include "app/predict/model/BarrierGeometry.h"

#include "app/document/plan/Catalogues.h"

namespace {

constexpr double kNewOpeningWidthM = 1;
constexpr double kEndClearanceM = 0.001;
constexpr double kRoundingM = 0.00001;
constexpr double kMinimumDrawnHeightM = 0.001;
constexpr double kFaceClearanceM = 0.0001;

BarrierBox MakeBox(const _Barrier& barrier, double elevation, double height, double thickness) {
    const FloorVector rightwards = Span(barrier) * (barrier.end.x > barrier.start.x ? 1 : -1);
    const FloorVector centre = barrier.start + Span(barrier) * 0.5;
    const double length = rightwards.Length();
    return {QVector3D(float(centre.x), float(std::max(elevation, 0.0)), float(centre.z)),
            QVector3D(float(length), float(std::max(height, kMinimumDrawnHeightM)), float(std::max(thickness, 0.0))),
            length == 0 ? 0 : float(std::atan2(-rightwards.z, std::abs(rightwards.x)))};
}

} // namespace

BarrierFamily CaptureBarrier(const PredictivePlan& plan, int id) {
    BarrierFamily family;
    std::vector<int> ids = plan.SubBarriersOf(id);
    ids.insert(ids.begin(), id);
    for (int member : ids) {
        const _Barrier* barrier = plan.barriers.Find(member);
        if (!barrier)
            break;
        family.push_back({*barrier});
        if (plan.subBarriers.contains(member))
            family.back().placement = plan.subBarriers[member];
    }
    return family;
}

const _Barrier* FindParent(const PredictivePlan& plan, int id) {
    return plan.barriers.Find(plan.subBarriers.value(id).parentId);
}

float PlaceSubBarrier(_Barrier& sub, const _Barrier& parent, float position, float elevationOffset) {
    const double wallLength = Span(parent).Length();
    const FloorVector direction = Span(parent) * (wallLength > 0 ? 1 / wallLength : 0);
    const FloorVector centre = parent.start + Span(parent) * position;
    const double room = wallLength * std::min(position, 1 - position);
    double half = Span(sub).Length() / 2;
    if (half > room + kRoundingM)
        half = std::max(room - kEndClearanceM, 0.0);
    sub.start = (centre - direction * half).ToPoint();
    sub.end = (centre + direction * half).ToPoint();

    sub.elevation = parent.elevation + elevationOffset;
    if (Top(sub) <= Top(parent))
        return elevationOffset;
    sub.height = std::min(sub.height, parent.height);
    sub.elevation = parent.elevation + (parent.height - sub.height);
    return float(sub.elevation - parent.elevation);
}

BarrierState NewOpening(const _Barrier& wall, BarrierType type, FloorVector point, double ceilingHeight) {
    const FloorVector span = Span(wall);
    const double along = span.Length() > 0 ? (point - wall.start).Dot(span) / span.Dot(span) : 0;
    const bool window = type == BarrierType::Window;

    _Barrier opening = BarrierTypeDefaults(type).ToBarrier(ceilingHeight);
    opening.start = {};
    opening.end = FloorVector(kNewOpeningWidthM, 0).ToPoint();
    opening.height = window ? wall.height / 2 : std::min(wall.height, opening.height);
    return {opening, SubBarrierInfo{wall.id, float(std::clamp(along, 0.0, 1.0)), window ? float(wall.height / 4) : 0}};
}

QVector3D BarrierBox::WorldFromBox(QVector3D point) const {
    const float cosine = std::cos(yawRadians);
    const float sine = std::sin(yawRadians);
    return base + QVector3D(cosine * point.x() + sine * point.z(), point.y(), cosine * point.z() - sine * point.x());
}

BarrierBox DrawnBox(const _Barrier& barrier, const _Barrier* parent, double largerPlanSideM) {
    if (!parent)
        return MakeBox(barrier, barrier.elevation, barrier.height, barrier.thickness);
    // A larger plan is seen from further away, where the depth buffer is coarser.
    const double standOut = 0.01 + largerPlanSideM * 0.0004;
    const bool flushWithTop = Top(*parent) - Top(barrier) < kFaceClearanceM;
    return MakeBox(barrier, barrier.elevation <= kRoundingM ? kFaceClearanceM : barrier.elevation,
                   barrier.height - (flushWithTop ? kFaceClearanceM : 0), std::max(parent->thickness, 0.0) + standOut);
}

BarrierBox NotchBox(const _Barrier& barrier, const _Barrier* parent) {
    return MakeBox(barrier, barrier.elevation, barrier.height, parent ? parent->thickness : barrier.thickness);
}

QVector3D Notch::Position(const BarrierBox& box) const {
    return box.WorldFromBox(QVector3D(float(along), float(level), float(side)) * box.size / 2);
}

std::vector<Notch> NotchesOf(bool isSubBarrier) {
    std::vector<Notch> notches;
    for (int level : {0, 1, 2}) {
        for (int side : {-1, 1}) {
            for (int along : {-1, 0, 1}) {
                const bool isCentre = level == 1 && along == 0;
                const bool isCorner = level != 1 && along != 0;
                if (!isCentre && !(isCorner && isSubBarrier))
                    notches.push_back({along, level, side});
            }
        }
    }
    return notches;
}

ScenePlane FacePlane(const BarrierBox& box, int side) {
    return {Notch{0, 0, side}.Position(box), QVector3D(std::sin(box.yawRadians), 0, std::cos(box.yawRadians))};
}
