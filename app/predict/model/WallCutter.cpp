#include "app/predict/model/WallCutter.h"

#include <map>
#include <set>
#include <span>

namespace {

/// How a piece of furniture is imitated: by a band, a sheet and a cross piece.
struct FurnitureShape {
    BarrierType type;
    bool bandHalfWayUp;       ///< shelves; otherwise the band is the top
    double sheetThickness;    ///< 0 for no sheet
    double crossShareOfDepth; ///< 0 for a post
};

constexpr FurnitureShape kFurnitureShapes[] = {
    {BarrierType::Table, false, 0, 0},
    {BarrierType::Cabinet, false, 0.04, 1},
    {BarrierType::Desk, false, 0, 0.5},
    {BarrierType::Counter, false, 0.02, 1},
    {BarrierType::Rack, true, 0, 0},
    {BarrierType::OpenShelves, true, 0, 1},
    {BarrierType::Bookcase, true, 0.02, 1},
    {BarrierType::Partition, false, 0.04, 1}, // drawn as a wall, but predictions have always treated it so
};

constexpr double kTopThicknessM = 0.03;
constexpr double kPostSizeM = 0.1;
constexpr double kPanelThicknessM = 0.04;

int ToMillimetres(double metres) {
    constexpr double kLimit = 1e9;
    return int(std::lround(std::clamp(metres * 1000, -kLimit, kLimit)));
}

WallSlab WholeSlab(const _Barrier& barrier) {
    return {barrier.start, barrier.end, barrier.elevation, Top(barrier), barrier.thickness, barrier.vertMaterial};
}

void AddBarrierPiece(std::vector<WallSlab>& slabs, const WallSlab& slab) {
    if ((slab.end - slab.start).Length() > 0 && slab.upper > slab.lower)
        slabs.push_back(slab);
}

void ExpandBarrier(std::vector<WallSlab>& slabs, const _Barrier& barrier) {
    const auto shape = std::ranges::find(kFurnitureShapes, barrier.type, &FurnitureShape::type);
    if (shape == std::end(kFurnitureShapes)) {
        AddBarrierPiece(slabs, WholeSlab(barrier));
        return;
    }

    WallSlab band = WholeSlab(barrier);
    const double bandHeight = shape->bandHalfWayUp ? 0.015 * std::max(3 * barrier.height - 1, 1.0) : kTopThicknessM;
    if (barrier.height > bandHeight) {
        band.upper = barrier.elevation + barrier.height * (shape->bandHalfWayUp ? 0.5 : 1);
        band.lower = band.upper - bandHeight;
    }
    AddBarrierPiece(slabs, band);

    if (shape->sheetThickness > 0) {
        WallSlab sheet = WholeSlab(barrier);
        sheet.thickness = shape->sheetThickness;
        AddBarrierPiece(slabs, sheet);
    }

    const bool isPost = shape->crossShareOfDepth == 0;
    const double half = (isPost ? kPostSizeM : barrier.thickness * shape->crossShareOfDepth) / 2;
    const FloorVector span = Span(barrier);
    const FloorVector centre = barrier.start + span * 0.5;
    const bool runsAlongX = span.x != 0 && std::abs(span.z) <= std::abs(span.x);
    const FloorVector reach = runsAlongX ? FloorVector(0, half) : FloorVector(half, 0);
    WallSlab cross = WholeSlab(barrier);
    cross.start = centre - reach;
    cross.end = centre + reach;
    cross.thickness = isPost ? kPostSizeM : kPanelThicknessM;
    AddBarrierPiece(slabs, cross);
}

/// Measures a wall in whole millimetres, from its start and from its base, so that pieces meet exactly.
class WallRuler {
public:
    explicit WallRuler(const _Barrier& wall)
        : m_wall(wall), m_length(ToMillimetres(Span(wall).Length())), m_height(ToMillimetres(wall.height)) {}

    int Length() const { return m_length; }
    int Height() const { return m_height; }

    int Along(FloorVector point) const {
        const double metres = (point - m_wall.start).Dot(Span(m_wall)) / Span(m_wall).Length();
        return std::clamp(ToMillimetres(metres), 0, m_length);
    }
    int Up(double elevation) const { return std::clamp(ToMillimetres(elevation - m_wall.elevation), 0, m_height); }

    WallSlab Slab(const _Barrier& madeOf, int from, int to, int lower, int upper) const {
        return {PointAt(from),      PointAt(to),      ElevationAt(lower),
                ElevationAt(upper), madeOf.thickness, madeOf.vertMaterial};
    }

private:
    FloorVector PointAt(int distance) const {
        if (distance == m_length)
            return m_wall.end;
        return m_wall.start + Span(m_wall) * (distance / 1000.0 / Span(m_wall).Length());
    }
    double ElevationAt(int up) const { return up == m_height ? Top(m_wall) : m_wall.elevation + up / 1000.0; }

    const _Barrier& m_wall;
    int m_length;
    int m_height;
};

void CutWall(std::vector<WallSlab>& slabs, const _Barrier& wall, std::span<const BarrierState> openings) {
    const WallRuler ruler(wall);
    if (ruler.Length() <= 0 || ruler.Height() <= 0)
        return;

    std::vector<WallInterval> tops;    // measured up from the wall's base
    std::vector<WallInterval> bottoms; // measured down from its top
    for (const auto& [opening, placement] : openings) {
        const auto [from, to] = std::minmax({ruler.Along(opening.start), ruler.Along(opening.end)});
        const int lower = ruler.Up(opening.elevation);
        const int upper = ruler.Up(Top(opening));
        if (from == to || lower >= upper)
            continue;
        AddBarrierPiece(slabs, ruler.Slab(opening, from, to, lower, upper));
        tops.push_back({from, to, upper});
        bottoms.push_back({from, to, ruler.Height() - lower});
    }

    std::vector<WallBreakpoint> above = SplitWallIntervals(tops);
    above.insert(above.begin(), {0, 0});
    above.push_back({ruler.Length(), 0});
    for (size_t index = 0; index + 1 < above.size(); ++index) {
        const auto [from, top] = above[index];
        AddBarrierPiece(slabs, ruler.Slab(wall, from, above[index + 1].distance, top, ruler.Height()));
    }

    const std::vector<WallBreakpoint> below = SplitWallIntervals(bottoms);
    for (size_t index = 0; index + 1 < below.size(); ++index) {
        const auto [from, depth] = below[index];
        if (depth > 0)
            AddBarrierPiece(slabs, ruler.Slab(wall, from, below[index + 1].distance, 0, ruler.Height() - depth));
    }
}

} // namespace

std::vector<WallSlab> BuildBarrierList(const PredictivePlan& plan) {
    std::vector<WallSlab> slabs;
    for (const _Barrier& barrier : plan.barriers.Items()) {
        if (plan.subBarriers.contains(barrier.id))
            continue;
        const BarrierFamily family = CaptureBarrier(plan, barrier.id);
        if (family.size() > 1)
            CutWall(slabs, barrier, std::span(family).subspan(1));
        else
            ExpandBarrier(slabs, barrier);
    }
    return slabs;
}

std::vector<WallBreakpoint> SplitWallIntervals(const std::vector<WallInterval>& intervals) {
    struct Edge {
        std::vector<int> opening;
        std::vector<int> closing;
    };
    std::map<int, Edge> edges;
    for (const WallInterval& interval : intervals) {
        edges[std::min(interval.from, interval.to)].opening.push_back(interval.value);
        edges[std::max(interval.from, interval.to)].closing.push_back(interval.value);
    }

    std::vector<WallBreakpoint> breakpoints;
    std::multiset<int> open{0};
    int current = 0;
    for (auto at = edges.begin(); at != edges.end(); ++at) {
        const auto& [distance, edge] = *at;
        open.insert(edge.opening.begin(), edge.opening.end());
        const int onThePoint = *open.rbegin();
        for (int value : edge.closing)
            open.erase(open.find(value));
        int value = *open.rbegin();
        // Ends are rounded to whole millimetres, so two openings that meet may end up one apart. That millimetre
        // takes the smaller of their two values rather than becoming a sliver of full wall.
        if (const auto next = std::next(at); next != edges.end() && next->first == distance + 1) {
            int onTheNextPoint = value;
            for (int opening : next->second.opening)
                onTheNextPoint = std::max(onTheNextPoint, opening);
            value = std::max(value, std::min(onThePoint, onTheNextPoint));
        }
        if (value != current)
            breakpoints.push_back({distance, current = value});
    }
    return breakpoints;
}
