#include "engine/surfaces/TriangleTree.h"

#include "engine/base/ProcessorKinds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>

// Building the tree: binning the triangles' boxes, choosing the cheapest cuts and laying the nodes and leaves out.

namespace {

/// The two halves of a rectangle share one box, so there is no use in parting them. A leaf holds two side by side.
constexpr std::size_t leafSize = 2;
/// Room for the nodes and leaves of a tree of so many triangles, for it to be built without growing its lists again
/// and again: a floor of rooms, whose walls are rectangles, makes about a leaf for every two triangles and a node for
/// every four, and the room is a little more.
constexpr std::size_t NodesFor(std::size_t triangles) {
    return triangles / 3 + 1;
}
constexpr std::size_t LeavesFor(std::size_t triangles) {
    return triangles / 2 + triangles / 16 + 1;
}
constexpr int binCount = maxCutBins;
constexpr int keyCount = 4;

double LargestComponent(const Vec3& vector) {
    return std::max({std::abs(vector.x), std::abs(vector.y), std::abs(vector.z)});
}

Box CornersBox(const Triangle& triangle) {
    Box box;
    for (const Vec3& corner : triangle.Corners())
        box.Add(corner);
    return box;
}

bool SameBits(const Box& a, const Box& b) {
    static_assert(sizeof(Box) == 6 * sizeof(double), "a box is its six numbers and nothing between them");
    return std::memcmp(&a, &b, sizeof a) == 0;
}

Box Padded(const Box& box) {
    return box.Grown(boundsPadding * (Length(box.Extent()) + 1) + edgeTolerance * Length(box.Centre()));
}

} // namespace

/// The bins of every key, kept from split to split and emptied after each: a small group fills a few of them, and
/// clearing and going through all of them for each of the many small groups near the leaves would cost far more
/// than binning their items.
struct TriangleTree::Bins {
    static constexpr int wordBits = 64;
    static_assert(binCount % wordBits == 0, "the bits of the filled bins fill whole words");
    std::array<std::array<GatheredBox, binCount>, keyCount> boxes;
    std::array<std::array<std::size_t, binCount>, keyCount> counts = {};
    std::array<std::array<std::uint64_t, binCount / wordBits>, keyCount> filled =
        {}; ///< A bit for each bin that holds items.
    /// The filled bins of one key in their order, as CheapestCut takes them.
    std::array<int, binCount> filledBins;
};

struct TriangleTree::Item {
    GatheredBox box;
    /// What the items may be sorted by: the centre's x, y and z, and the size. Only the size parts a floor, whose box
    /// nearly every ray meets, from the walls that stand on it. That is done at the root; further down, parting by size
    /// gathers triangles from all over a group into boxes that overlap, and more leaves are tested.
    std::array<double, keyCount> keys;
    int position; ///< Of its first triangle.
    /// One triangle, or the two halves of a rectangle that come one after the other and whose corners have the same box
    /// to the bit, and so the same padded box. No cut can part those two, so binning and moving them as one item halves
    /// the work on a floor of walls, and the cuts come to the same groups, as the bins count triangles. A group that
    /// no cut divides is halved by its items, which may then part it otherwise than by its triangles: that changes
    /// only the tree's shape, and a search finds the same hits whatever the shape.
    std::uint8_t triangles;
    /// The bin of each key in the last split that sorted this item, kept so that parting the items need not work
    /// them out again.
    std::array<std::uint8_t, keyCount> bins;
    static_assert(maxCutBins <= 256, "a bin must fit in a byte");
};

namespace {

/// The items of the triangles, to be sorted into the tree, and the box of the scene; the tree takes its frame.
template <class Item>
Box GatherItems(std::span<const Triangle> triangles, std::vector<Item>& items) {
    items.reserve(triangles.size());
    Box scene;
    // The padding is worked out from the corners' box alone, so a triangle whose corners have the same box as those of
    // the one before has the same padded box, which is neither worked out nor added to the scene's again.
    Box lastCorners;
    for (std::size_t position = 0; position < triangles.size(); ++position) {
        const Box corners = CornersBox(triangles[position]);
        if (!items.empty() && items.back().triangles == 1 &&
            static_cast<std::size_t>(items.back().position) + 1 == position && SameBits(corners, lastCorners)) {
            items.back().triangles = 2;
            continue;
        }
        lastCorners = corners;
        const Box box = Padded(corners);
        scene.Add(box);
        const Vec3 centre = box.Centre();
        items.push_back(
            {GatheredBox(box), {centre.x, centre.y, centre.z, box.HalfArea()}, static_cast<int>(position), 1, {}});
    }
    return scene;
}

} // namespace

TriangleTree::TriangleTree(std::span<const Triangle> triangles) {
    std::vector<Item> items;
    const Box scene = GatherItems(triangles, items);
    if (items.empty())
        return;
    m_middle = scene.Centre();
    m_scale = 1 / LargestComponent(scene.high - m_middle);
    m_nodes.reserve(NodesFor(items.size()));
    m_leaves.reserve(LeavesFor(items.size()));
    const auto bins = std::make_unique<Bins>();
    BuildNode(items, triangles.size(), scene, 0, triangles, *bins);
}

bool TriangleTree::LaidOutAlike(const TriangleTree& other) const {
    const auto sameBits = [](const auto& a, const auto& b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    const auto sameNode = [&](const Node& a, const Node& b) {
        static_assert(sizeof(Node) == sizeof(Node::bounds) + sizeof(Node::children), "a node has no padding");
        return sameBits(a, b);
    };
    // A leaf may have padding after its positions, which need not match.
    const auto sameLeaf = [&](const Leaf& a, const Leaf& b) {
        return sameBits(a.firstPoint, b.firstPoint) && sameBits(a.edge1, b.edge1) && sameBits(a.edge2, b.edge2) &&
               sameBits(a.positions, b.positions);
    };
    return sameBits(m_middle, other.m_middle) && sameBits(m_scale, other.m_scale) &&
           std::ranges::equal(m_nodes, other.m_nodes, sameNode) &&
           std::ranges::equal(m_leaves, other.m_leaves, sameLeaf);
}

TriangleTree::Building::Building(std::vector<Triangle> triangles) : m_triangles(std::move(triangles)) {
    const Box scene = GatherItems(std::span<const Triangle>(m_triangles), m_items);
    if (m_items.empty())
        return;
    m_first.m_middle = scene.Centre();
    m_first.m_scale = 1 / LargestComponent(scene.high - m_first.m_middle);
    std::vector<Deferred> deferred;
    const auto bins = std::make_unique<Bins>();
    m_first.BuildNode(m_items, m_triangles.size(), scene, 0, m_triangles, *bins, &deferred);
    m_parts.reserve(deferred.size());
    for (const Deferred& child : deferred)
        m_parts.push_back({child, {}});
}

TriangleTree::Building::~Building() = default;
TriangleTree::Building::Building(Building&&) noexcept = default;
TriangleTree::Building& TriangleTree::Building::operator=(Building&&) noexcept = default;

void TriangleTree::Building::BuildPart(std::size_t part) {
    Part& building = m_parts[part];
    TriangleTree& tree = building.tree;
    const Deferred& child = building.child;
    tree.m_middle = m_first.m_middle;
    tree.m_scale = m_first.m_scale;
    tree.m_nodes.reserve(NodesFor(child.items.size()));
    tree.m_leaves.reserve(LeavesFor(child.items.size()));
    const auto bins = std::make_unique<Bins>();
    tree.BuildNode(child.items, child.triangleCount, child.box, child.depth, m_triangles, *bins);
}

TriangleTree TriangleTree::Building::Finish() {
    TriangleTree tree;
    if (m_first.m_nodes.empty())
        return tree;
    tree.m_middle = m_first.m_middle;
    tree.m_scale = m_first.m_scale;
    std::size_t nodeCount = m_first.m_nodes.size();
    std::size_t leafCount = m_first.m_leaves.size();
    for (const Part& part : m_parts) {
        nodeCount += part.tree.m_nodes.size();
        leafCount += part.tree.m_leaves.size();
    }
    tree.m_nodes.reserve(nodeCount);
    tree.m_leaves.reserve(leafCount);
    std::size_t part = 0;
    Join(0, part, tree);
    return tree;
}

int TriangleTree::Building::Join(int index, std::size_t& part, TriangleTree& tree) const {
    // As BuildNode lays them out in one piece: a node, then each of its children in their order, a subtree's nodes
    // and leaves after all those of the children before it. BuildNode deferred the parts in the same order.
    const Node& first = m_first.m_nodes[static_cast<std::size_t>(index)];
    const int at = static_cast<int>(tree.m_nodes.size());
    tree.m_nodes.push_back(first);
    for (int child = 0; child < width; ++child) {
        const Link link = first.children[child];
        const int leaves = static_cast<int>(tree.m_leaves.size());
        int joined = leaves;
        if (part < m_parts.size() && m_parts[part].child.node == index && m_parts[part].child.child == child) {
            const TriangleTree& built = m_parts[part++].tree;
            joined = static_cast<int>(tree.m_nodes.size());
            for (Node node : built.m_nodes) {
                for (int grandchild = 0; grandchild < width; ++grandchild) {
                    Link& below = node.children[grandchild];
                    below.index += below.count == 0 && !IsEmptyChild(node, grandchild) ? joined : leaves;
                }
                tree.m_nodes.push_back(node);
            }
            tree.m_leaves.insert(tree.m_leaves.end(), built.m_leaves.begin(), built.m_leaves.end());
        } else if (link.count == 0 && !IsEmptyChild(first, child)) {
            joined = Join(link.index, part, tree);
        } else if (link.count > 0) {
            tree.m_leaves.push_back(m_first.m_leaves[static_cast<std::size_t>(link.index)]);
        }
        tree.m_nodes[static_cast<std::size_t>(at)].children[child].index = joined;
    }
    return at;
}

BUILT_FOR_EACH_KIND BinnedCut CheapestCut(std::span<const GatheredBox> boxes, std::span<const std::size_t> counts,
                                          std::span<const int> filled, double toBeat) {
    // Only a cut right after a bin that holds items parts them differently from the cut before it; the cuts up to the
    // next such bin part them alike, at the same cost, and the first of them is the one that counts. An empty box
    // adds nothing to a box. So only the bins that hold items are gone through, which in the many small groups near
    // the leaves are a few of them all.
    const auto filledCount = static_cast<int>(filled.size());
    std::size_t total = 0;
    for (const int bin : filled)
        total += counts[bin];
    std::array<double, binCount> areaFrom; // Of the box of filled[i] and all after it, for i from 1 on.
    GatheredBox fromFilled;
    for (int i = filledCount - 1; i >= 1; --i) {
        fromFilled.Add(boxes[filled[i]]);
        areaFrom[i] = fromFilled.Unpacked().HalfArea();
    }
    BinnedCut best = {toBeat, -1};
    GatheredBox below;
    std::size_t countBelow = 0;
    for (int i = 0; i + 1 < filledCount; ++i) {
        below.Add(boxes[filled[i]]);
        countBelow += counts[filled[i]];
        const double cost = below.Unpacked().HalfArea() * static_cast<double>(countBelow) +
                            areaFrom[i + 1] * static_cast<double>(total - countBelow);
        if (cost < best.cost)
            best = {cost, filled[i] + 1};
    }
    return best;
}

BUILT_FOR_EACH_KIND TriangleTree::Parted TriangleTree::Split(std::span<Item> items, int depth, Bins& bins) {
    std::array<double, keyCount> low = items.front().keys;
    std::array<double, keyCount> high = low;
    for (const Item& item : items) {
        for (int key = 0; key < keyCount; ++key) {
            low[key] = std::min(low[key], item.keys[key]);
            high[key] = std::max(high[key], item.keys[key]);
        }
    }
    std::array<double, keyCount> range;
    for (int key = 0; key < keyCount; ++key)
        range[key] = high[key] - low[key];
    std::array<double, keyCount> binWidth;
    for (int key = 0; key < keyCount; ++key)
        binWidth[key] = range[key] / binCount;
    const auto binOf = [&](const Item& item, int key) { return CutBin(item.keys[key], low[key], binWidth[key]); };
    const auto boxOf = [](std::span<const Item> group) {
        GatheredBox box;
        for (const Item& item : group)
            box.Add(item.box);
        return box.Unpacked();
    };

    // All keys are binned in one pass over the items, which are read once instead of once a key. A box takes the
    // smallest and largest of each coordinate, which is the same whatever the order in which its items come.
    const int keysTried = depth >= costGuidedDepth ? 0 : depth == 0 ? keyCount : keyCount - 1;
    const auto binKeys = [&]<int keys>() {
        for (Item& item : items) {
#pragma GCC unroll 4
            for (int key = 0; key < keys; ++key) {
                // Never below 0, and a shift, not a division, takes it to its word.
                const auto bin = static_cast<unsigned>(binOf(item, key));
                item.bins[key] = static_cast<std::uint8_t>(bin);
                bins.boxes[key][bin].Add(item.box);
                bins.counts[key][bin] += item.triangles;
                bins.filled[key][bin / Bins::wordBits] |= std::uint64_t{1} << bin % Bins::wordBits;
            }
        }
    };
    if (keysTried == keyCount)
        binKeys.operator()<keyCount>();
    else if (keysTried > 0)
        binKeys.operator()<keyCount - 1>();
    const auto gatherFilled = [&](int key) {
        int filledCount = 0;
        for (int word = 0; word < binCount / Bins::wordBits; ++word) {
            for (std::uint64_t bits = bins.filled[key][word]; bits != 0; bits &= bits - 1)
                bins.filledBins[filledCount++] = word * Bins::wordBits + std::countr_zero(bits);
        }
        return std::span<const int>(bins.filledBins).first(static_cast<std::size_t>(filledCount));
    };
    double bestCost = Box::infinity;
    int bestKey = -1;
    int bestBin = 0;
    for (int key = 0; key < keysTried; ++key) {
        const BinnedCut cut = CheapestCut(bins.boxes[key], bins.counts[key], gatherFilled(key), bestCost);
        if (cut.bin >= 0) {
            bestCost = cut.cost;
            bestKey = key;
            bestBin = cut.bin;
        }
    }
    GatheredBox sides[2];
    std::size_t sideTriangles[2] = {0, 0};
    // The bins are emptied again for the next split, and the boxes and counts of the two sides taken on the way.
    for (int key = 0; key < keysTried; ++key) {
        for (int word = 0; word < binCount / Bins::wordBits; ++word) {
            for (std::uint64_t bits = std::exchange(bins.filled[key][word], 0); bits != 0; bits &= bits - 1) {
                const int bin = word * Bins::wordBits + std::countr_zero(bits);
                if (key == bestKey) {
                    sides[bin < bestBin ? 0 : 1].Add(bins.boxes[key][bin]);
                    sideTriangles[bin < bestBin ? 0 : 1] += bins.counts[key][bin];
                }
                bins.boxes[key][bin] = GatheredBox();
                bins.counts[key][bin] = 0;
            }
        }
    }
    if (bestKey < 0) {
        const std::size_t half = items.size() / 2;
        std::size_t firstTriangles = 0;
        for (const Item& item : items.first(half))
            firstTriangles += item.triangles;
        return {half, firstTriangles, {boxOf(items.first(half)), boxOf(items.subspan(half))}};
    }
    const auto second = std::ranges::partition(items, [&](const Item& item) { return item.bins[bestKey] < bestBin; });
    return {items.size() - second.size(), sideTriangles[0], {sides[0].Unpacked(), sides[1].Unpacked()}};
}

int TriangleTree::BuildNode(std::span<Item> items, std::size_t triangleCount, const Box& itemsBox, int depth,
                            std::span<const Triangle> triangles, Bins& bins, std::vector<Deferred>* deferred) {
    // The group with the most triangles is split next. Going by the largest box instead kept splitting whatever holds
    // the few large triangles of floors, ceilings and the outer limit, and left deeper trees with more leaves to test.
    // Empty groups stay at the end; no ray meets the box of one.
    std::array<std::span<Item>, width> groups = {items};
    std::array<std::size_t, width> groupSizes = {triangleCount};
    std::array<Box, width> groupBoxes = {itemsBox};
    std::size_t groupCount = 1;
    while (groupCount < width) {
        const std::size_t at = static_cast<std::size_t>(
            std::ranges::max_element(groupSizes.begin(), groupSizes.begin() + groupCount) - groupSizes.begin());
        const std::span<Item> group = groups[at];
        const std::size_t size = groupSizes[at];
        if (size <= leafSize)
            break;
        const Parted parted = Split(group, depth, bins);
        groups[at] = group.first(parted.firstCount);
        groupSizes[at] = parted.firstTriangles;
        groupBoxes[at] = parted.boxes[0];
        groups[groupCount] = group.subspan(parted.firstCount);
        groupSizes[groupCount] = size - parted.firstTriangles;
        groupBoxes[groupCount] = parted.boxes[1];
        ++groupCount;
    }

    // The larger boxes first. Where a ray enters children at the same distance, as it enters every box about its
    // start, the search goes on with the later of them, which is then the smaller: that holds what lies about the
    // start, and its hit, found first, bounds the search of the larger boxes, most of whose children it then passes
    // over. The office at 3 degrees tested 5 % fewer leaves for it.
    // Sorted by insertion, which keeps ties in their order as a stable sort does, without the buffer that
    // std::stable_sort takes from the heap for every node.
    std::array<double, width> areas;
    for (std::size_t child = 0; child < groupCount; ++child)
        areas[child] = groupBoxes[child].HalfArea();
    for (std::size_t next = 1; next < groupCount; ++next) {
        const std::span<Item> group = groups[next];
        const std::size_t size = groupSizes[next];
        const Box box = groupBoxes[next];
        const double area = areas[next];
        std::size_t slot = next;
        for (; slot > 0 && areas[slot - 1] < area; --slot) {
            groups[slot] = groups[slot - 1];
            groupSizes[slot] = groupSizes[slot - 1];
            groupBoxes[slot] = groupBoxes[slot - 1];
            areas[slot] = areas[slot - 1];
        }
        groups[slot] = group;
        groupSizes[slot] = size;
        groupBoxes[slot] = box;
        areas[slot] = area;
    }
    const int index = static_cast<int>(m_nodes.size());
    m_nodes.emplace_back();
    Node node;
    for (int child = 0; child < width; ++child) {
        const std::span<Item> group = groups[child];
        const std::size_t size = groupSizes[child];
        const Box& box = groupBoxes[child];
        for (int axis = 0; axis < 3; ++axis) {
            node.bounds[0][axis][child] = static_cast<float>(ToTreeFrame(box.low)[axis]);
            node.bounds[1][axis][child] = static_cast<float>(ToTreeFrame(box.high)[axis]);
        }
        if (size > leafSize && deferred && depth + 1 == Building::firstDepths) {
            // Finish links the subtree once it is built.
            deferred->push_back({group, size, box, depth + 1, index, child});
            node.children[child] = {0, 0};
            continue;
        }
        if (size > leafSize) {
            node.children[child] = {BuildNode(group, size, box, depth + 1, triangles, bins, deferred), 0};
            continue;
        }
        node.children[child] = {static_cast<int>(m_leaves.size()), static_cast<int>(size)};
        if (size == 0)
            continue;
        constexpr int lanes = std::extent_v<decltype(Leaf::positions)>;
        static_assert(leafSize == lanes);
        // The group's triangles in their order: one item of two, or one or two of one.
        int positions[lanes];
        int filled = 0;
        for (const Item& item : group) {
            for (int half = 0; half < item.triangles; ++half)
                positions[filled++] = item.position + half;
        }
        Leaf& leaf = m_leaves.emplace_back();
        for (int lane = 0; lane < lanes; ++lane) {
            const int position = positions[std::min(lane, filled - 1)];
            const Triangle& triangle = triangles[position];
            for (int axis = 0; axis < 3; ++axis) {
                leaf.firstPoint[axis][lane] = triangle.firstPoint[axis];
                leaf.edge1[axis][lane] = triangle.edge1[axis];
                leaf.edge2[axis][lane] = triangle.edge2[axis];
            }
            leaf.positions[lane] = position;
        }
    }
    m_nodes[index] = node;
    return index;
}
