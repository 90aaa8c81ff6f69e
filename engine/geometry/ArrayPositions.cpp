#include "engine/geometry/ArraySpacing.h"

#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <iterator>
#include <vector>

using namespace ArraySpacing;

namespace {

/// A run of consecutive positions that closes on itself.
struct Ring {
    int start;
    int size;
};

class PositionGenerator {
public:
    explicit PositionGenerator(const ArrayShape& shape) : m_shape(shape), m_count(shape.count), m_size(shape.size) {}

    std::optional<ArrayPositions> Generate() {
        if (m_count > maxArrayPositions)
            return std::nullopt;
        const ShapeRow* row = FindShape(m_count == 1 ? PV_LAYOUT_SINGLE : m_shape.shape);
        if (row && m_shape.type == PV_SOURCE_POINT)
            (this->*row->directions)();
        else if (row && m_shape.type == PV_SOURCE_PLANE)
            (this->*row->planePoints)();
        if (m_tooMany)
            return std::nullopt;
        return std::move(m_result);
    }

private:
    struct ShapeRow {
        eParamValue shape;
        void (PositionGenerator::*directions)();
        void (PositionGenerator::*planePoints)();
    };

    static const ShapeRow* FindShape(eParamValue shape) {
        using Self = PositionGenerator;
        static constexpr ShapeRow rows[] = {
            {PV_LAYOUT_SINGLE, &Self::Single, &Self::Single},
            {PV_LAYOUT_LINE, &Self::Fan, &Self::Line},
            {PV_LAYOUT_STAR, &Self::DirectionStar, &Self::PlaneStar},
            {PV_LAYOUT_CIRCLE_FULL, &Self::Cap, &Self::FilledDisc},
            {PV_LAYOUT_CIRCLE_EMPTY, &Self::Cone, &Self::Circle},
            {PV_LAYOUT_SQUARE_FULL, &Self::DirectionGrid, &Self::PlaneSquare},
            {PV_LAYOUT_SQUARE_EMPTY, &Self::DirectionOutline, &Self::SquareOutline},
        };
        const ShapeRow* row = std::ranges::find(rows, shape, &ShapeRow::shape);
        return row != std::end(rows) ? row : nullptr;
    }

    /// Also stands in for every shape that has too few positions to be spaced.
    void Single() {
        m_result.followsAxis = m_shape.type == PV_SOURCE_POINT;
        Add({0.0, 0.0, m_result.followsAxis ? m_size : 0.0});
    }

    void Fan() {
        m_result.followsAxis = true;
        for (int i = 0; i < m_count; ++i)
            Add(FanPosition(m_shape, i));
    }

    void DirectionStar() {
        const int arms = m_shape.armCount;
        if (arms <= 0 || m_count / arms == 1)
            return Single();
        const int rings = m_count / arms;
        Add({0.0, 0.0, 0.0});
        for (int ring = 0; ring < rings; ++ring) {
            for (int arm = 0; arm < arms; ++arm)
                Add(StarArmPosition(m_shape, arm, static_cast<double>(ring) / (rings - 1)));
        }
        StitchStarRings(rings);
    }

    void Cap() {
        const double gap = CapGap(m_shape);
        if (!(gap > 0.0))
            return Single();
        m_result.followsAxis = true;
        const int lastRing = Truncate(HalfOpening(m_shape) / gap);
        double total = 0.0;
        for (int i = 0; i <= lastRing && total <= maxArrayPositions; ++i)
            total += CapRingSize(i, gap);
        if (!Reserve(total) || lastRing < 0)
            return;

        std::vector<Ring> rings;
        for (int i = 0, start = 0; i <= lastRing; start += rings.back().size, ++i)
            rings.push_back({start, CapRingSize(i, gap)});
        // A source's fine cap has thousands of directions, which the threads can work out each alone.
        constexpr std::size_t directionsPerShare = 128;
        std::vector<VectorQUICK>& directions = m_result.positions;
        directions.resize(static_cast<std::size_t>(rings.back().start + rings.back().size), VectorQUICK(3));
        WorkerPool::ForSharesOfCurrent(
            directions.size(), directionsPerShare, [&](std::size_t first, std::size_t end, std::size_t) {
                auto ring = std::ranges::upper_bound(rings, static_cast<int>(first), {}, &Ring::start) - 1;
                const auto angleOfRing = [&] { return static_cast<int>(ring - rings.begin()) * gap; };
                double sinTheta = std::sin(angleOfRing());
                double cosTheta = std::cos(angleOfRing());
                for (std::size_t item = first; item < end; ++item) {
                    if (std::next(ring) != rings.end() && std::next(ring)->start <= static_cast<int>(item)) {
                        while (std::next(ring) != rings.end() && std::next(ring)->start <= static_cast<int>(item))
                            ++ring;
                        sinTheta = std::sin(angleOfRing());
                        cosTheta = std::cos(angleOfRing());
                    }
                    const VectorQUICK direction = CapDirection(
                        sinTheta, cosTheta, TurnFraction(static_cast<int>(item) - ring->start, ring->size));
                    directions[item] = VectorQUICK(direction);
                }
            });
        for (std::size_t i = 1; i < rings.size(); ++i)
            ZipRings(rings[i - 1], rings[i], i == 1);
    }

    void Cone() {
        if (m_count <= 0 && !(m_shape.rayGapRadians > 0.0))
            return Single();
        const int steps = m_count > 0 ? m_count : std::max(1, Truncate(fullTurn / m_shape.rayGapRadians));
        if (!Reserve(steps))
            return;
        for (int j = 0; j < steps; ++j)
            Add(CapDirection(HalfOpening(m_shape), TurnFraction(j, steps)));
    }

    void DirectionGrid() { DirectionSquare(RoundedSquareSide(m_count), true); }
    void DirectionOutline() { DirectionSquare(m_count / 4, false); }

    void DirectionSquare(int side, bool filled) {
        if (side == 1 || (filled && side < 1))
            return Single();
        for (int row = 0; row < side; ++row) {
            const bool wholeRow = filled || row == 0 || row == side - 1;
            for (int column = 0; column < side; column += wholeRow ? 1 : side - 1)
                Add(SquareDirection(m_shape, side, row, column));
        }
        if (filled)
            StitchGrid(side);
    }

    void Line() {
        for (int i = 0; i < m_count; ++i)
            Add({Across(i, m_count), 0.0, 0.0});
    }

    void PlaneStar() {
        Single();
        const int arms = m_shape.armCount;
        const int rings = arms > 0 ? m_count / arms : 0;
        if (rings <= 0)
            return;
        for (int ring = 1; ring <= rings; ++ring) {
            const double rho = m_size * (static_cast<double>(ring) / rings) * 0.5;
            for (int arm = 0; arm < arms; ++arm)
                Add({rho * std::sin(TurnFraction(arm, arms)), rho * std::cos(TurnFraction(arm, arms)), 0.0});
        }
        for (int arm = 0; arm < arms; ++arm)
            AddTriangle(0, 1 + arm, 1 + (arm + 1) % arms);
        StitchStarRings(rings);
    }

    void FilledDisc() {
        Single();
        const Disc disc(m_shape);
        Ring inner{0, 1};
        for (int i = 1; i <= disc.lastRing; ++i) {
            const Ring ring{Next(), std::max(1, Truncate(disc.RingSteps(i)))};
            AddCircle(disc.RingRadius(i), ring.size);
            StitchDiscRings(inner, ring, i == 1);
            inner = ring;
        }
    }

    void Circle() {
        if (m_count <= 0)
            return Single();
        AddCircle(m_size / 2.0, m_count);
    }

    void PlaneSquare() {
        const int side = RoundedSquareSide(m_count);
        if (side <= 1)
            return Single();
        for (int row = 0; row < side; ++row) {
            for (int column = 0; column < side; ++column)
                Add({Across(row, side), Across(column, side), 0.0});
        }
        StitchGrid(side);
    }

    void SquareOutline() {
        const int side = m_count / 4 + 1;
        if (side <= 1)
            return Single();
        const double half = m_size / 2.0;
        const auto along = [&](int step) { return -half + m_size * step / (side - 1); };
        for (int step = 0; step < side; ++step) {
            Add({-half, along(step), 0.0});
            Add({half, along(step), 0.0});
        }
        for (int step = 1; step < side - 1; ++step) {
            Add({along(step), -half, 0.0});
            Add({along(step), half, 0.0});
        }
    }

    void StitchGrid(int side) {
        for (int row = 0; row < side - 1; ++row) {
            for (int column = 0; column < side - 1; ++column) {
                const int corner = row * side + column;
                AddQuad(corner, corner + side, corner + side + 1, corner + 1);
            }
        }
    }

    /// The rings follow the centre, which is position 0.
    void StitchStarRings(int rings) {
        const int arms = m_shape.armCount;
        for (int ring = 0; ring < rings - 1; ++ring) {
            for (int arm = 0; arm < arms; ++arm) {
                const int here = 1 + arms * ring + arm;
                const int beside = 1 + arms * ring + (arm + 1) % arms;
                AddQuad(here, here + arms, beside + arms, beside);
            }
        }
    }

    /// Goes round both rings at once, always stepping the one that lags.
    void ZipRings(Ring inner, Ring outer, bool innerIsPole) {
        int innerStep = 0;
        int outerStep = 0;
        bool innerDone = innerIsPole;
        bool outerDone = false;
        while (!innerDone || !outerDone) {
            const int a = innerDone ? inner.start : inner.start + innerStep;
            const int b = outerDone ? outer.start : outer.start + outerStep;
            const bool innerLags = (outerStep + 1.5) / outer.size > (innerStep + 1.0) / inner.size;
            if (!innerDone && (outerDone || innerLags)) {
                innerDone = ++innerStep == inner.size;
                AddTriangle(a, b, innerDone ? inner.start : a + 1);
            } else {
                outerDone = ++outerStep == outer.size;
                AddTriangle(a, b, outerDone ? outer.start : b + 1);
            }
        }
    }

    /// Joins each edge of the outer ring to the inner point at the same fraction of the turn.
    void StitchDiscRings(Ring inner, Ring outer, bool innerIsCentre) {
        int previous = -1;
        for (int j = 0; j < outer.size; ++j) {
            const bool last = j == outer.size - 1;
            const int a = outer.start + j;
            const int b = last ? outer.start : a + 1;
            const int c = Truncate(inner.start + inner.size * (j + 0.5) / outer.size);
            AddTriangle(a, b, c);
            if (previous >= 0 && previous != c)
                AddTriangle(a, c, previous);
            if (last)
                AddTriangle(innerIsCentre ? outer.start : inner.start, b, c);
            previous = c;
        }
    }

    double Across(int step, int steps) const { return m_size * (static_cast<double>(step) / (steps - 1) - 0.5); }

    void AddCircle(double radius, int steps) {
        for (int j = 0; j < steps; ++j)
            Add({radius * std::cos(TurnFraction(j, steps)), radius * std::sin(TurnFraction(j, steps)), 0.0});
    }

    bool Reserve(double count) {
        m_tooMany = count > maxArrayPositions;
        if (!m_tooMany)
            m_result.positions.reserve(static_cast<std::size_t>(count));
        return !m_tooMany;
    }

    int Next() const { return static_cast<int>(m_result.positions.size()); }
    void Add(const VectorQUICK& position) { m_result.positions.push_back(position); }
    void AddTriangle(int a, int b, int c) { m_result.triangles.emplace_back(a, b, c); }
    void AddQuad(int a, int b, int c, int d) {
        AddTriangle(a, b, c);
        AddTriangle(a, d, c);
    }

    const ArrayShape& m_shape;
    const int m_count;
    const double m_size;
    ArrayPositions m_result;
    bool m_tooMany = false;
};

} // namespace

std::optional<ArrayPositions> GenerateArrayPositions(const ArrayShape& shape) {
    return PositionGenerator(shape).Generate();
}
