#include "engine/surfaces/TriangleTree.h"

namespace {

/// The two halves of a rectangle share one box, so there is no use in parting them.
constexpr std::size_t leafSize = 2;
constexpr int binCount = 16;
/// Below this depth nodes are split in the middle, which bounds the depth whatever the scene.
constexpr int costGuidedDepth = 20;
constexpr int maxDepth = costGuidedDepth + 32;

Box PaddedBox(const Triangle& triangle) {
    Box box;
    for (const Vec3& corner : triangle.Corners())
        box.Add(corner);
    return box.Grown(boundsPadding * (Length(box.Extent()) + 1) + edgeTolerance * Length(box.Centre()));
}

} // namespace

struct TriangleTree::Item {
    Box box;
    Vec3 centre;
    int position;
};

TriangleTree::TriangleTree(std::span<const Triangle> triangles) {
    std::vector<Item> items;
    for (const Triangle& triangle : triangles) {
        const Box box = PaddedBox(triangle);
        items.push_back({box, box.Centre(), static_cast<int>(items.size())});
    }
    if (!items.empty())
        BuildNode(items, 0, triangles);
}

/// Reorders the items into two groups and returns the size of the first. A ray meets a box about as often as its area
/// says, so the best cut is the one with the least sum of area times count.
std::size_t TriangleTree::Split(std::span<Item> items, int depth) {
    Box centres;
    for (const Item& item : items)
        centres.Add(item.centre);
    const auto binOf = [&](const Item& item, int axis) {
        const double share = (item.centre[axis] - centres.low[axis]) / centres.Extent()[axis];
        return share > 0 ? std::min(static_cast<int>(share * binCount), binCount - 1) : 0;
    };

    double bestCost = Box::infinity;
    int bestAxis = -1;
    int bestBin = 0;
    for (int axis = 0; axis < 3 && depth < costGuidedDepth; ++axis) {
        std::array<Box, binCount> boxes;
        std::array<std::size_t, binCount> counts = {};
        for (const Item& item : items) {
            const int bin = binOf(item, axis);
            boxes[bin].Add(item.box);
            ++counts[bin];
        }
        std::array<Box, binCount + 1> fromBin;
        for (int bin = binCount - 1; bin >= 0; --bin) {
            fromBin[bin] = fromBin[bin + 1];
            fromBin[bin].Add(boxes[bin]);
        }
        Box below;
        std::size_t countBelow = 0;
        for (int bin = 1; bin < binCount; ++bin) {
            below.Add(boxes[bin - 1]);
            countBelow += counts[bin - 1];
            const double cost = below.HalfArea() * static_cast<double>(countBelow) +
                                fromBin[bin].HalfArea() * static_cast<double>(items.size() - countBelow);
            if (countBelow > 0 && countBelow < items.size() && cost < bestCost) {
                bestCost = cost;
                bestAxis = axis;
                bestBin = bin;
            }
        }
    }
    if (bestAxis < 0)
        return items.size() / 2;
    const auto second =
        std::ranges::partition(items, [&](const Item& item) { return binOf(item, bestAxis) < bestBin; });
    return items.size() - second.size();
}

int TriangleTree::BuildNode(std::span<Item> items, int depth, std::span<const Triangle> triangles) {
    const auto boxOf = [](std::span<const Item> group) {
        Box box;
        for (const Item& item : group)
            box.Add(item.box);
        return box;
    };
    std::vector<std::span<Item>> groups = {items};
    while (groups.size() < width) {
        const auto largest = std::ranges::max_element(groups, {}, [&](std::span<Item> group) {
            return group.size() > leafSize ? boxOf(group).HalfArea() : -1.0;
        });
        const std::span<Item> group = *largest;
        if (group.size() <= leafSize)
            break;
        const std::size_t cut = Split(group, depth);
        *largest = group.first(cut);
        groups.push_back(group.subspan(cut));
    }

    const int index = static_cast<int>(m_nodes.size());
    m_nodes.emplace_back();
    Node node;
    groups.resize(width);
    for (int child = 0; child < width; ++child) {
        const std::span<Item> group = groups[child];
        const Box box = boxOf(group); // no ray meets the box of an empty group
        for (int axis = 0; axis < 3; ++axis) {
            node.bounds[0][axis][child] = box.low[axis];
            node.bounds[1][axis][child] = box.high[axis];
        }
        if (group.size() > leafSize) {
            node.children[child] = {BuildNode(group, depth + 1, triangles), 0};
            continue;
        }
        node.children[child] = {static_cast<int>(m_leaves.size()), static_cast<int>(group.size())};
        for (const Item& item : group)
            m_leaves.push_back({triangles[item.position], item.position});
    }
    m_nodes[index] = node;
    return index;
}

void TriangleTree::NearestHits(const Vec3& origin, const Vec3& direction, double window, std::vector<Hit>& hits) const {
    hits.clear();
    if (m_nodes.empty() || !IsFinite(origin) || !IsFinite(direction))
        return;

    // A tiny step stands in for none, so that no product below is zero times infinity.
    constexpr double tinyStep = 1e-100;
    double start[3];
    double inverse[3];
    int entrySide[3];
    for (int axis = 0; axis < 3; ++axis) {
        start[axis] = origin[axis];
        inverse[axis] = 1 / (std::abs(direction[axis]) < tinyStep ? tinyStep : direction[axis]);
        entrySide[axis] = inverse[axis] < 0;
    }

    struct Pending {
        double entry;
        Link link;
    };
    Pending stack[maxDepth * (width - 1) + 1];
    int top = 0;
    stack[top++] = {0.0, {}};
    double reach = std::numeric_limits<double>::max();
    while (top > 0) {
        const Pending next = stack[--top];
        if (next.entry > reach)
            continue;
        if (next.link.count > 0) {
            for (const Leaf& leaf : std::span(m_leaves).subspan(next.link.index, next.link.count)) {
                if (double t = 0.0; leaf.triangle.distance(t, origin, direction) && t <= reach) {
                    hits.push_back({t, leaf.position});
                    reach = std::min(reach, t + window);
                }
            }
            continue;
        }

        const Node& node = m_nodes[next.link.index];
        Lanes entry = {};
        Lanes exit = entry + reach;
        for (int axis = 0; axis < 3; ++axis) {
            const Lanes in = (node.bounds[entrySide[axis]][axis] - start[axis]) * inverse[axis];
            const Lanes out = (node.bounds[1 - entrySide[axis]][axis] - start[axis]) * inverse[axis];
            entry = in > entry ? in : entry;
            exit = out < exit ? out : exit;
        }
        // The nearest child ends up on top.
        const int bottom = top;
        for (int child = 0; child < width; ++child) {
            if (entry[child] > exit[child])
                continue;
            int slot = top++;
            for (; slot > bottom && stack[slot - 1].entry < entry[child]; --slot)
                stack[slot] = stack[slot - 1];
            stack[slot] = {entry[child], node.children[child]};
        }
    }

    if (hits.size() > 1) {
        std::erase_if(hits, [reach](const Hit& hit) { return hit.distance > reach; });
        std::ranges::sort(hits, {}, &Hit::triangle);
    }
}
