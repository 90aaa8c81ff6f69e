#pragma once

#include "engine/base/CacheLineApart.h"
#include "engine/surfaces/Box.h"
#include "engine/surfaces/MeshElement.h"

#include <algorithm>
#include <span>
#include <vector>

/// Where to part items sorted into bins, given the box and the count of each bin: the cut before `bin` has all bins
/// below it on one side. A ray meets a box about as often as its area says, so a cut costs the sum of area times count
/// of its two sides.
struct BinnedCut {
    double cost;
    int bin; ///< -1 when no cut parts the items into two non-empty groups below the cost that it was asked to beat.
};
/// A box as the tree's builder gathers boxes: the low corner, and the high one negated, in pairs of numbers, so that
/// taking in another box is a lane-wise minimum of each pair where Box::Add takes six minima and maxima one by one.
/// The same box to the bit.
struct GatheredBox {
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));

    GatheredBox() = default;
    explicit GatheredBox(const Box& box)
        : pairs{{box.low.x, box.low.y}, {box.low.z, -box.high.x}, {-box.high.y, -box.high.z}} {}

    /// As Box::Add: each keeps its own value unless the other's is smaller, which with the high corner negated is
    /// keeping it unless the other's is larger.
    void Add(const GatheredBox& other) {
        const auto smaller = [](Pair mine, Pair theirs) { return theirs < mine ? theirs : mine; };
        pairs[0] = smaller(pairs[0], other.pairs[0]);
        pairs[1] = smaller(pairs[1], other.pairs[1]);
        pairs[2] = smaller(pairs[2], other.pairs[2]);
    }
    Box Unpacked() const {
        return {{pairs[0][0], pairs[0][1], pairs[1][0]}, {-pairs[1][1], -pairs[2][0], -pairs[2][1]}};
    }

    Pair pairs[3] = {Pair{} + Box::infinity, Pair{} + Box::infinity, Pair{} + Box::infinity}; ///< Empty.
};
/// The most bins that CheapestCut takes.
constexpr int maxCutBins = 256;
/// The bin, of maxCutBins from `low` on that are each `binWidth` wide (the range over maxCutBins), that holds `key`:
/// the share of the range that lies below the key, times the count of bins, rounded down, and the last bin for the
/// top of the range. The first bin when the range is nought.
inline int CutBin(double key, double low, double binWidth) {
    // One division gives the share times the count of bins: by a power of two the range is divided exactly, and the
    // quotient is rounded as the share would be and then multiplied exactly. A width that is nought, which a range too
    // small to be divided would give, sends every key above the lowest to the last bin.
    const double bin = (key - low) / binWidth;
    return bin > 0 ? static_cast<int>(std::min(bin, maxCutBins - 1.0)) : 0;
}
/// The first of the cheapest cuts that costs less than `toBeat`, found without going through the empty bins: `filled`
/// names, in their order, the bins whose count is not 0. As many boxes as counts, at most maxCutBins.
BinnedCut CheapestCut(std::span<const GatheredBox> boxes, std::span<const std::size_t> counts,
                      std::span<const int> filled, double toBeat);

/// A bounding-volume hierarchy over triangles. It only decides which of them are worth testing: the hits are those of
/// Triangle::distance, to the last bit.
class TriangleTree {
public:
    struct Hit {
        double distance;
        int triangle; ///< Its position in the list that the tree was built from.
    };

    TriangleTree() = default;
    /// No triangle may be degenerate.
    explicit TriangleTree(std::span<const Triangle> triangles);

    class Building;

    /// Whether the two trees are laid out alike, node for node and leaf for leaf, to the bit.
    bool LaidOutAlike(const TriangleTree& other) const;

    /// Replaces `hits` by the nearest hit and all within `window` behind it, in the order of the triangles.
    void NearestHits(const Vec3& origin, const Vec3& direction, double window, std::vector<Hit>& hits) const;
    /// The same for a ray's own point and direction, read where they lie instead of being copied first.
    void NearestHits(const CoordXYZ& origin, const DirXYZ& direction, double window, std::vector<Hit>& hits) const;

private:
    static constexpr int width = 4;
    /// Below this depth nodes are split in the middle, which bounds the depth whatever the scene; the search keeps a
    /// stack for the deepest tree that the build can make.
    static constexpr int costGuidedDepth = 20;
    static constexpr int maxDepth = costGuidedDepth + 32;
    using Lanes = float __attribute__((vector_size(width * sizeof(float))));

    /// A leaf with a count of its triangles, or with a count of 0 another node.
    struct Link {
        int index;
        int count;
    };
    /// The boxes of up to four children, side by side so that a ray is tested against all of them at once.
    struct alignas(cacheLineBytes) Node {
        Lanes bounds[2][3]; ///< Low and high; by axis. In the tree's own frame.
        Link children[width];
    };
    using Pair = double __attribute__((vector_size(2 * sizeof(double))));
    /// One or two triangles side by side, so that a ray is tested against both at once. A lone triangle fills both
    /// lanes.
    struct Leaf {
        Pair firstPoint[3]; ///< By axis.
        Pair edge1[3];
        Pair edge2[3];
        int positions[2];
    };
    struct Item;

    /// Which of the leaf's triangles the ray crosses, and where: Triangle::distance lane by lane, with the same
    /// operations in the same order, so that every distance is the same to the last bit.
    static auto Crossings(const Leaf& leaf, const Pair (&origin)[3], const Pair (&direction)[3], Pair& t);
    /// NearestHits for either kind of point and direction, which the search reads by their x, y and z alone.
    template <typename Point, typename Direction>
    void Search(const Point& origin, const Direction& direction, double window, std::vector<Hit>& hits) const;
    /// NearestHits without the boxes.
    void AskEveryLeaf(const Vec3& origin, const Vec3& direction, double window, std::vector<Hit>& hits) const;
    /// Drops the hits beyond the reach and puts the others in the order of the triangles.
    static void KeepWithinReach(double reach, std::vector<Hit>& hits);
    /// The items reordered into two groups: the size of the first in items and in triangles, and the box of each.
    struct Parted {
        std::size_t firstCount = 0;
        std::size_t firstTriangles = 0;
        Box boxes[2];
    };
    struct Bins;
    /// A child whose subtree is built later, as a part of its own.
    struct Deferred {
        std::span<Item> items;
        std::size_t triangleCount;
        Box box;
        int depth;
        int node;
        int child;
    };
    /// Lays out the node of the items and the subtrees of its children; of those at the depth that the builder in
    /// parts lays out last, `deferred` takes the subtrees below, in their order.
    int BuildNode(std::span<Item> items, std::size_t triangleCount, const Box& itemsBox, int depth,
                  std::span<const Triangle> triangles, Bins& bins, std::vector<Deferred>* deferred = nullptr);
    /// Whether a child's link, of a count of 0, leads to no node: its box is empty, and no ray meets it.
    static bool IsEmptyChild(const Node& node, int child) {
        return node.bounds[0][0][child] > node.bounds[1][0][child];
    }
    /// By the cheapest cut of any key.
    static Parted Split(std::span<Item> items, int depth, Bins& bins);

    /// The tree's own frame has the scene within a unit of its origin, where single precision serves for the boxes.
    Vec3 ToTreeFrame(const Vec3& point) const { return m_scale * (point - m_middle); }

    Vec3 m_middle;
    double m_scale = 1.0;
    std::vector<Node> m_nodes;
    std::vector<Leaf> m_leaves;
};

/// A tree built in parts that can be worked on at the same time: first the nodes of the first depths, then the
/// subtree below each of their children on its own, each in lists of its own, then the parts joined in their order. The
/// joined tree is node for node and leaf for leaf the tree of one piece, whichever threads built the parts and in
/// whatever order.
class TriangleTree::Building {
public:
    /// The root and its children are laid out at first, which leaves up to sixteen parts, so that no one part takes
    /// long.
    static constexpr int firstDepths = 2;
    /// Four children of the root, and four of each of them.
    static constexpr std::size_t mostParts = width * width;
    static_assert(firstDepths == 2, "the most parts are those of two depths");

    /// Lays out the first depths. No triangle may be degenerate.
    explicit Building(std::vector<Triangle> triangles);
    ~Building();
    Building(Building&&) noexcept;
    Building& operator=(Building&&) noexcept;

    std::size_t PartCount() const { return m_parts.size(); }
    /// Touches only the part's own lists: parts can be built on different threads at once.
    void BuildPart(std::size_t part);
    /// Once every part is built.
    TriangleTree Finish();

private:
    struct Part {
        Deferred child;
        TriangleTree tree;
    };

    /// Lays out node `index` of the first depths in `tree`, and after it in their order its children and their parts,
    /// the first part from `part` on; returns the node's index in `tree`.
    int Join(int index, std::size_t& part, TriangleTree& tree) const;

    std::vector<Triangle> m_triangles;
    std::vector<Item> m_items;
    /// The nodes of the first depths, and the leaves of their children that are leaves, each in their order.
    TriangleTree m_first;
    std::vector<Part> m_parts;
};
