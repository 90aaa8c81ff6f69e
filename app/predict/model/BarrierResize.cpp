#include "app/predict/model/BarrierResize.h"

#include <span>

namespace {

using enum BarrierResizeKind;

constexpr double kMaximumM = 99.99;
constexpr double kClearanceM = 0.001;

/// Unlike std::clamp this takes limits that cross; the upper one wins. Nothing becomes negative.
double Limit(double value, double low, double high) {
    return std::max(std::min(std::max(value, low), high), 0.0);
}

double Distance(FloorVector a, FloorVector b) {
    return (a - b).Length();
}

double HalfWidth(const BarrierState& opening) {
    return Span(opening.barrier).Length() / 2;
}

/// Openings keep their relative positions while a wall shrinks. This is the length at which its narrowest gap closes.
double LengthThatClosesAGap(const _Barrier& wall, std::vector<BarrierState> openings) {
    if (openings.empty())
        return 0;
    std::ranges::stable_sort(openings, {}, [](const BarrierState& opening) { return opening.placement->position; });
    const auto gapBefore = [&](size_t index) {
        return Distance(index == 0 ? wall.start : openings[index - 1].barrier.end, openings[index].barrier.start);
    };
    size_t tightest = 0;
    for (size_t index = 1; index < openings.size(); ++index) {
        if (gapBefore(index) < gapBefore(tightest))
            tightest = index;
    }

    double width = HalfWidth(openings[tightest]);
    double share = openings[tightest].placement->position;
    if (gapBefore(tightest) > Distance(openings.back().barrier.end, wall.end)) {
        width = HalfWidth(openings.back());
        share = 1 - openings.back().placement->position;
    } else if (tightest > 0) {
        width += HalfWidth(openings[tightest - 1]);
        share -= openings[tightest - 1].placement->position;
    }
    return share == 0 ? 0 : width / share;
}

class Resizer {
public:
    Resizer(BarrierFamily& family, const _Barrier* parent, const BarrierResize& resize)
        : m_barrier(family.front().barrier), m_openings(std::span(family).subspan(1)), m_parent(parent),
          m_resize(resize) {}

    void Apply() {
        const FloorVector move(m_resize.move.x, m_resize.move.z);
        switch (m_resize.kind) {
        case None:
            break;
        case Move:
            SetEnds(m_barrier.start + move, m_barrier.end + move);
            break;
        case StartPos:
            MoveEnds(move, {});
            break;
        case EndPos:
            MoveEnds({}, move);
            break;
        case LenStart:
            MoveEnds(Along(move), {});
            break;
        case LenEnd:
            MoveEnds({}, Along(move));
            break;
        case Slide:
            if (m_parent)
                MoveEnds(Along(move), Along(move));
            SetElevation(m_barrier.elevation + m_resize.move.y);
            break;
        case Height:
            SetHeight(m_resize.move.y + (m_resize.absolute ? 0 : m_barrier.height));
            break;
        case Elevation:
            SetElevation(m_resize.move.y + (m_resize.absolute ? 0 : m_barrier.elevation));
            break;
        case Thickness:
            SetThickness(m_resize.absolute ? m_resize.move.z : m_barrier.thickness + 2 * Outwards(move));
            break;
        }
    }

private:
    FloorVector Along(FloorVector move) const {
        const FloorVector span = Span(m_barrier);
        return span.Length() == 0 ? FloorVector() : span * (move.Dot(span) / span.Dot(span));
    }

    /// How far the move leads away from the face that carries the dragged notch.
    double Outwards(FloorVector move) const {
        const QVector3D normal = FacePlane(NotchBox(m_barrier, nullptr), m_resize.notch).normal;
        return m_resize.notch * move.Dot({normal.x(), normal.z()});
    }

    void SetEnds(FloorVector start, FloorVector end) {
        m_barrier.start = start.ToPoint();
        m_barrier.end = end.ToPoint();
    }

    /// A move that would break a limit is refused as a whole.
    void MoveEnds(FloorVector startStep, FloorVector endStep) {
        const FloorVector start = m_barrier.start + startStep;
        const FloorVector end = m_barrier.end + endStep;
        if (m_parent) {
            const double wallLength = Span(*m_parent).Length();
            const bool turnedOver = (end - start).Dot(Span(m_barrier)) <= 0;
            if (turnedOver || (startStep.Length() > 0 && Distance(start, m_parent->end) >= wallLength) ||
                (endStep.Length() > 0 && Distance(end, m_parent->start) >= wallLength))
                return;
        } else {
            const double shortest =
                std::max(LengthThatClosesAGap(m_barrier, {m_openings.begin(), m_openings.end()}), m_barrier.thickness);
            // A barrier that is too short already may still grow.
            if (Distance(start, end) < std::min(shortest, Span(m_barrier).Length()))
                return;
        }
        SetEnds(start, end);
    }

    void SetHeight(double height) {
        double lowest = 0;
        for (const BarrierState& opening : m_openings)
            lowest = std::max(lowest, Top(opening.barrier) - m_barrier.elevation + kClearanceM);
        m_barrier.height =
            Limit(height, lowest, m_parent ? Top(*m_parent) - m_barrier.elevation - kClearanceM : kMaximumM);
    }

    void SetElevation(double elevation) {
        m_barrier.elevation = m_parent ? Limit(elevation, m_parent->elevation, Top(*m_parent) - m_barrier.height)
                                       : Limit(elevation, 0, kMaximumM);
    }

    void SetThickness(double thickness) { m_barrier.thickness = Limit(thickness, 0, Span(m_barrier).Length()); }

    _Barrier& m_barrier;
    std::span<const BarrierState> m_openings;
    const _Barrier* m_parent;
    const BarrierResize& m_resize;
};

void UpdatePlacement(BarrierState& opening, const _Barrier& wall, BarrierResizeKind kind) {
    if (kind == Elevation || kind == Slide) {
        const double offset = opening.barrier.elevation - wall.elevation;
        opening.placement->elevationOffset = offset < 0.0001 ? 0 : float(offset);
    }
    if (kind == LenStart || kind == LenEnd || kind == Slide) {
        const FloorVector centre = opening.barrier.start + Span(opening.barrier) * 0.5;
        const double wallLength = Span(wall).Length();
        opening.placement->position =
            wallLength == 0 ? 0 : float(std::min(Distance(wall.start, centre) / wallLength, 1.0));
    }
}

} // namespace

BarrierResize BarrierResize::SetTo(BarrierResizeKind kind, double metres) {
    return {kind, kind == Thickness ? SceneStep{0, 0, metres} : SceneStep{0, metres, 0}, -1, true};
}

BarrierFamily ResizeBarrier(BarrierFamily family, const _Barrier* parent, const BarrierResize& resize) {
    if (family.empty())
        return family;
    Resizer(family, parent, resize).Apply();
    if (parent)
        UpdatePlacement(family.front(), *parent, resize.kind);
    for (BarrierState& opening : std::span(family).subspan(1)) {
        PlaceSubBarrier(opening.barrier, family.front().barrier, opening.placement->position,
                        opening.placement->elevationOffset);
    }
    return family;
}

BarrierResizeKind NotchDragKind(const Notch& notch, const _Barrier& barrier, bool isSubBarrier,
                                double cameraDegreesFromVertical) {
    if (notch.along != 0) {
        const bool atStart = (notch.along < 0) == (barrier.end.x > barrier.start.x);
        if (notch.level == 1)
            return atStart ? LenStart : LenEnd;
        return isSubBarrier ? None : atStart ? StartPos : EndPos;
    }
    if (notch.level == 0)
        return Elevation;
    if (cameraDegreesFromVertical > 45)
        return Height;
    return isSubBarrier ? None : Thickness;
}

std::optional<ScenePlane> DragPlane(BarrierResizeKind kind, const BarrierBox& box, int side, QVector3D sight) {
    constexpr float kEdgeOn = 0.1f;     // sine of the angle between the sight and the face
    constexpr float kFromAbove = 0.75f; // tangent of that angle; covers a wide window's top view to its edges
    const bool runsAlong = kind == LenStart || kind == LenEnd || kind == Slide;
    if (!runsAlong && kind != Height && kind != Elevation)
        return ScenePlane();

    const ScenePlane face = FacePlane(box, side);
    const float towardsFace = std::abs(QVector3D::dotProduct(face.normal, sight));
    if (runsAlong && towardsFace < kFromAbove * std::abs(sight.y()))
        return ScenePlane{box.base + QVector3D(0, box.size.y(), 0)};
    return towardsFace < kEdgeOn ? std::nullopt : std::optional(face);
}
