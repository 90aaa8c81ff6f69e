#include "engine/surfaces/TriangleTree.h"

#include "engine/base/ProcessorKinds.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

// Searching the tree: the boxes of four children at a time in single precision, then the triangles of the leaves
// two at a time, as the triangles themselves would be tested.

namespace {

/// Covers the rounding of single precision, some ten times over.
constexpr double floatSlack = 2e-6;
/// In the tree's frame. From farther away even double precision sees the scene as a point.
constexpr double farthestOrigin = 1e15;
/// Stands in for no step at all along an axis, so that no product is zero times infinity.
constexpr double tinyStep = 1e-20;

/// One bit for each lane of a comparison that holds, the first lane lowest. A single instruction where there is one,
/// where taking the lanes apart one by one costs a dozen.
template <typename Mask>
unsigned LanesSet(Mask lanes) {
    constexpr int count = sizeof(lanes) / sizeof(lanes[0]);
#ifdef __SSE2__
    if constexpr (count == 4) {
        using Floats = float __attribute__((vector_size(4 * sizeof(float))));
        static_assert(sizeof(Mask) == sizeof(Floats));
        return static_cast<unsigned>(__builtin_ia32_movmskps(reinterpret_cast<Floats>(lanes)));
    } else if constexpr (count == 2) {
        using Doubles = double __attribute__((vector_size(2 * sizeof(double))));
        static_assert(sizeof(Mask) == sizeof(Doubles));
        return static_cast<unsigned>(__builtin_ia32_movmskpd(reinterpret_cast<Doubles>(lanes)));
    }
#endif
    unsigned bits = 0;
    for (int lane = 0; lane < count; ++lane)
        bits |= lanes[lane] ? 1U << lane : 0U;
    return bits;
}

/// The bits of the first three lanes of a comparison of four of double width, half by half. Taken by reference: a
/// vector that wide is handed over differently by each kind of processor.
template <typename Mask>
unsigned AxesSet(const Mask& lanes) {
    const unsigned low = LanesSet(__builtin_shufflevector(lanes, lanes, 0, 1));
    const unsigned high = LanesSet(__builtin_shufflevector(lanes, lanes, 2, 3));
    return (low | high << 2) & 7U;
}

/// a > b ? a : b and a < b ? a : b lane by lane, which keeps b where either is not a number. The compiler does not
/// always see that these are one instruction each.
template <typename Floats>
Floats Larger(Floats a, Floats b) {
#ifdef __SSE2__
    if constexpr (sizeof(Floats) == 16 && sizeof(a[0]) == sizeof(float))
        return __builtin_ia32_maxps(a, b);
#endif
    return a > b ? a : b;
}
template <typename Floats>
Floats Smaller(Floats a, Floats b) {
#ifdef __SSE2__
    if constexpr (sizeof(Floats) == 16 && sizeof(a[0]) == sizeof(float))
        return __builtin_ia32_minps(a, b);
#endif
    return a < b ? a : b;
}

} // namespace

[[gnu::always_inline]] inline auto TriangleTree::Crossings(const Leaf& leaf, const Pair (&origin)[3],
                                                           const Pair (&ray)[3], Pair& t) {
    const auto cross = [](const Pair(&a)[3], const Pair(&b)[3], Pair(&product)[3]) {
        product[0] = a[1] * b[2] - a[2] * b[1];
        product[1] = a[2] * b[0] - a[0] * b[2];
        product[2] = a[0] * b[1] - a[1] * b[0];
    };
    const auto dot = [](const Pair(&a)[3], const Pair(&b)[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; };
    Pair p[3];
    cross(ray, leaf.edge2, p);
    const Pair determinant = dot(leaf.edge1, p);
    const Pair inverse = 1 / determinant;
    const Pair s[3] = {origin[0] - leaf.firstPoint[0], origin[1] - leaf.firstPoint[1], origin[2] - leaf.firstPoint[2]};
    const Pair u = dot(s, p) * inverse;
    Pair q[3];
    cross(s, leaf.edge1, q);
    const Pair v = dot(ray, q) * inverse;
    t = dot(leaf.edge2, q) * inverse;
    // Each test as Triangle::distance puts it, so that a lane that is not a number fails or passes as it does there.
    using PairBits = std::int64_t __attribute__((vector_size(sizeof(Pair))));
    const Pair size =
        reinterpret_cast<Pair>(reinterpret_cast<PairBits>(determinant) & std::numeric_limits<std::int64_t>::max());
    return (size >= meshEpsilon) & ~(u < -edgeTolerance) & ~(u > 1 + edgeTolerance) & ~(v < -edgeTolerance) &
           ~(u + v > 1 + edgeTolerance) & (t > meshEpsilon);
}

[[gnu::always_inline]] inline void TriangleTree::KeepWithinReach(double reach, std::vector<Hit>& hits) {
    if (hits.size() > 1) {
        // In place, as std::erase_if does, where its call cost more than the few hits that it goes through.
        std::size_t kept = 0;
        for (const Hit& hit : hits) {
            if (!(hit.distance > reach))
                hits[kept++] = hit;
        }
        hits.erase(hits.begin() + static_cast<std::ptrdiff_t>(kept), hits.end());
        // Seldom more than three, and then sorting by insertion takes a fraction of what the general sort spends.
        constexpr std::size_t fewHits = 16;
        if (hits.size() > fewHits)
            std::ranges::sort(hits, {}, &Hit::triangle);
        for (std::size_t next = 1; next < hits.size() && hits.size() <= fewHits; ++next) {
            const Hit moving = hits[next];
            std::size_t slot = next;
            for (; slot > 0 && hits[slot - 1].triangle > moving.triangle; --slot)
                hits[slot] = hits[slot - 1];
            hits[slot] = moving;
        }
    }
}

void TriangleTree::AskEveryLeaf(const Vec3& origin, const Vec3& direction, double window,
                                std::vector<Hit>& hits) const {
    const Pair originPair[3] = {Pair{origin.x, origin.x}, Pair{origin.y, origin.y}, Pair{origin.z, origin.z}};
    const Pair directionPair[3] = {Pair{direction.x, direction.x}, Pair{direction.y, direction.y},
                                   Pair{direction.z, direction.z}};
    double reach = Box::infinity;
    for (const Leaf& leaf : m_leaves) {
        Pair t;
        const unsigned crossed = LanesSet(Crossings(leaf, originPair, directionPair, t));
        // A lone triangle fills both lanes.
        const int count = leaf.positions[0] == leaf.positions[1] ? 1 : 2;
        for (int lane = 0; lane < count; ++lane) {
            if ((crossed >> lane & 1U) != 0 && t[lane] <= reach) {
                hits.push_back({t[lane], leaf.positions[lane]});
                reach = std::min(reach, t[lane] + window);
            }
        }
    }
    KeepWithinReach(reach, hits);
}

template <typename Point, typename Direction>
[[gnu::always_inline]] inline void TriangleTree::Search(const Point& origin, const Direction& direction, double window,
                                                        std::vector<Hit>& hits) const {
    hits.clear();
    if (m_nodes.empty())
        return;
    // The three axes side by side, and a fourth lane that only keeps the others company and is never read: the third
    // once more, which is already at hand. Each lane takes the operations that one axis took on its own.
    using Quad = double __attribute__((vector_size(4 * sizeof(double))));
    using QuadBits = std::int64_t __attribute__((vector_size(4 * sizeof(double))));
    const QuadBits signs = QuadBits{} + std::numeric_limits<std::int64_t>::min();
    const Quad start =
        m_scale * (Quad{origin.x, origin.y, origin.z, origin.z} - Quad{m_middle.x, m_middle.y, m_middle.z, m_middle.z});
    const Quad along = {direction.x, direction.y, direction.z, direction.z};
    const Quad distance = reinterpret_cast<Quad>(reinterpret_cast<QuadBits>(start) & ~signs);
    const Quad alongSize = reinterpret_cast<Quad>(reinterpret_cast<QuadBits>(along) & ~signs);
    // Not a number fails every comparison, so this also turns away what is not finite. A step too long for single
    // precision has no inverse there, and the boxes would be met where nothing can be known, or where the ray never
    // is: every leaf is asked instead.
    const QuadBits boxesServe =
        (distance <= farthestOrigin) & (alongSize <= static_cast<double>(std::numeric_limits<float>::max()));
    if (AxesSet(boxesServe) != 7U) [[unlikely]] {
        const QuadBits fits = (distance <= farthestOrigin) & (alongSize <= std::numeric_limits<double>::max());
        if ((fits[0] & fits[1] & fits[2]) != 0)
            AskEveryLeaf(origin, direction, window, hits);
        return;
    }

    // Moving the start forward for the entry and back for the exit widens every box by the slack.
    const double slack = floatSlack * (1 + std::max({distance[0], distance[1], distance[2]}));
    // The step along each axis has the direction's sign, but is never zero.
    const QuadBits backwards = reinterpret_cast<QuadBits>(along) & signs;
    const Quad size = alongSize < tinyStep ? Quad{} + tinyStep : alongSize;
    const Quad step = reinterpret_cast<Quad>(reinterpret_cast<QuadBits>(size) | backwards);
    const Quad towards = reinterpret_cast<Quad>(reinterpret_cast<QuadBits>(Quad{} + slack) | backwards);
    const Lanes inverses = 1.0F / __builtin_convertvector(step, Lanes);
    // Where along the ray each plane is met is its bound times the inverse step, less the start's. Rounded twice, as
    // taking the start off the bound first and then multiplying is, and by as little: a part of the slack.
    const Lanes entryStarts = __builtin_convertvector(start + towards, Lanes) * inverses;
    const Lanes exitStarts = __builtin_convertvector(start - towards, Lanes) * inverses;
    Lanes entryStart[3]; ///< Times the inverse step.
    Lanes exitStart[3];
    Lanes inverse[3];
    const auto broadcast = [](float value) { return Lanes{value, value, value, value}; };
#pragma GCC unroll 3
    for (int axis = 0; axis < 3; ++axis) {
        entryStart[axis] = broadcast(entryStarts[axis]);
        exitStart[axis] = broadcast(exitStarts[axis]);
        inverse[axis] = broadcast(inverses[axis]);
    }

    // For the triangles, which are tested two at a time.
    const Pair originPair[3] = {Pair{origin.x, origin.x}, Pair{origin.y, origin.y}, Pair{origin.z, origin.z}};
    const Pair directionPair[3] = {Pair{direction.x, direction.x}, Pair{direction.y, direction.y},
                                   Pair{direction.z, direction.z}};

    // The entries and the links of the pending children lie apart: a whole entry of both, read back soon after it was
    // written in two pieces, would wait for the stores to retire instead of taking their values straight away.
    constexpr int stackSize = maxDepth * (width - 1) + 1;
    float pendingEntry[stackSize];
    Link pendingLink[stackSize];
    int top = 0;
    double reach = Box::infinity;
    float treeReach = std::numeric_limits<float>::max();
    Lanes treeReaches = broadcast(treeReach);
    // Taken once: the hits that are written could otherwise be where the tree keeps its lists.
    const Node* const nodes = m_nodes.data();
    const Leaf* const leaves = m_leaves.data();
    // Built once for each way that the signs of the direction fall, so that where a node's bounds lie that the ray
    // enters and leaves by is known as the code is built, and no register is taken to hold it.
    const auto search = [&]<unsigned down>(std::integral_constant<unsigned, down>) __attribute__((always_inline)) {
        // A child that the ray meets is entered before its box is left, within reach: the nearest of them is gone on
        // with at once, in the order in which the stack would have given it back.
        for (Link next = {0, 0};;) {
            if (next.count > 0) [[unlikely]] {
                const Leaf& leaf = leaves[next.index];
                Pair t;
                // Only the lanes that the ray crosses are gone through, lowest first, as the triangles come.
                unsigned crossed = LanesSet(Crossings(leaf, originPair, directionPair, t)) & ((1U << next.count) - 1);
                for (; crossed != 0; crossed &= crossed - 1) {
                    if (const int lane = std::countr_zero(crossed); t[lane] <= reach) {
                        hits.push_back({t[lane], leaf.positions[lane]});
                        reach = std::min(reach, t[lane] + window);
                        treeReach = static_cast<float>(reach * m_scale + slack);
                        treeReaches = broadcast(treeReach);
                    }
                }
            } else {
                const char* node = reinterpret_cast<const char*>(&nodes[next.index]);
                const auto bounds = [node](std::size_t offset) {
                    return *reinterpret_cast<const Lanes*>(node + offset);
                };
                // Where in a node the bounds lie that the ray enters and leaves by, in bytes.
                constexpr auto entryBounds = [](int axis) {
                    return offsetof(Node, bounds) + sizeof(Lanes) * (3 * (down >> axis & 1U) + axis);
                };
                constexpr auto exitBounds = [](int axis) {
                    return offsetof(Node, bounds) + sizeof(Lanes) * (3 * (~down >> axis & 1U) + axis);
                };
                Lanes entry = {};
                Lanes exit = treeReaches;
#pragma GCC unroll 3
                for (int axis = 0; axis < 3; ++axis) {
                    const Lanes in = bounds(entryBounds(axis)) * inverse[axis] - entryStart[axis];
                    const Lanes out = bounds(exitBounds(axis)) * inverse[axis] - exitStart[axis];
                    entry = Larger(in, entry);
                    exit = Smaller(out, exit);
                }
                const auto& children = reinterpret_cast<const Node*>(node)->children;
                if (unsigned met = LanesSet(entry <= exit); met != 0) {
                    const int first = std::countr_zero(met);
                    const unsigned others = met & (met - 1);
                    if (others == 0) {
                        next = children[first];
                        continue;
                    }
                    if ((others & (others - 1)) == 0) {
                        // Two, the commonest case: the farther waits, or the earlier of two that tie.
                        const int second = std::countr_zero(others);
                        const bool firstNearer = entry[first] < entry[second];
                        const int farther = firstNearer ? second : first;
                        pendingEntry[top] = entry[farther];
                        pendingLink[top++] = children[farther];
                        next = children[firstNearer ? first : second];
                        continue;
                    }
                    // One branch per child that is met costs less than one per child. The nearest ends up on top.
                    const int bottom = top;
                    for (; met != 0; met &= met - 1) {
                        const int child = std::countr_zero(met);
                        int slot = top++;
                        for (; slot > bottom && pendingEntry[slot - 1] < entry[child]; --slot) {
                            pendingEntry[slot] = pendingEntry[slot - 1];
                            pendingLink[slot] = pendingLink[slot - 1];
                        }
                        pendingEntry[slot] = entry[child];
                        pendingLink[slot] = children[child];
                    }
                    next = pendingLink[--top];
                    continue;
                }
            }
            while (top > 0 && pendingEntry[top - 1] > treeReach)
                --top;
            if (top == 0)
                break;
            next = pendingLink[--top];
        }
    };
    // Spelled out case by case: a fold over the eight patterns does the same, but the compiler lays the eight searches
    // out worse for it, and the whole calculation took some 1.5 % more instructions.
    // Only the sign bits are read, which are set exactly where the step is backwards.
    switch (AxesSet(backwards)) {
    case 0:
        search(std::integral_constant<unsigned, 0>());
        break;
    case 1:
        search(std::integral_constant<unsigned, 1>());
        break;
    case 2:
        search(std::integral_constant<unsigned, 2>());
        break;
    case 3:
        search(std::integral_constant<unsigned, 3>());
        break;
    case 4:
        search(std::integral_constant<unsigned, 4>());
        break;
    case 5:
        search(std::integral_constant<unsigned, 5>());
        break;
    case 6:
        search(std::integral_constant<unsigned, 6>());
        break;
    case 7:
        search(std::integral_constant<unsigned, 7>());
        break;
    default:
        // Three bits have no other pattern. As the default, the last search was laid out apart from the others, with
        // the code that seldom runs.
        __builtin_unreachable();
    }

    KeepWithinReach(reach, hits);
}

BUILT_FOR_EACH_KIND void TriangleTree::NearestHits(const Vec3& origin, const Vec3& direction, double window,
                                                   std::vector<Hit>& hits) const {
    Search(origin, direction, window, hits);
}

BUILT_FOR_EACH_KIND void TriangleTree::NearestHits(const CoordXYZ& origin, const DirXYZ& direction, double window,
                                                   std::vector<Hit>& hits) const {
    Search(origin, direction, window, hits);
}
