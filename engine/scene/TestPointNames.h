#pragma once

#include <set>
#include <string>

/// Names new test points "testPoint" and the smallest number that no living test point carries. While points are made
/// one after the other, as those of a grid are, each name takes constant time.
class TestPointNames {
public:
    /// Call this before making the point.
    std::string NextFree();
    /// Call this once the point is complete.
    void Given();

private:
    /// Changes when a test point is made, destroyed or renamed.
    struct Census {
        std::size_t count = 0;
        unsigned namings = 0;
        bool operator==(const Census&) const = default;
    };
    static Census TakeCensus();

    Census m_census;
    std::set<std::string> m_taken;
    int m_lowestFree = 1;
};
