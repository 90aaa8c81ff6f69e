#pragma once

#include "engine/surfaces/Box.h"
#include "engine/surfaces/MeshElement.h"

#include <span>
#include <vector>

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

    /// Replaces `hits` by the nearest hit and all within `window` behind it, in the order of the triangles.
    void NearestHits(const Vec3& origin, const Vec3& direction, double window, std::vector<Hit>& hits) const;

private:
    static constexpr int width = 4;
    using Lanes = double __attribute__((vector_size(width * sizeof(double)), aligned(16)));

    /// A run of triangles, or with a count of 0 another node.
    struct Link {
        int index = 0;
        int count = 0;
    };
    /// The boxes of up to four children, side by side so that a ray is tested against all of them at once.
    struct Node {
        Lanes bounds[2][3]; ///< Low and high; by axis.
        Link children[width];
    };
    struct Leaf {
        Triangle triangle;
        int position;
    };
    struct Item;

    int BuildNode(std::span<Item> items, int depth, std::span<const Triangle> triangles);
    static std::size_t Split(std::span<Item> items, int depth);

    std::vector<Node> m_nodes;
    std::vector<Leaf> m_leaves;
};
