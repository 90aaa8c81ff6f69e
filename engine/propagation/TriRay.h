#pragma once

#include "engine/geometry/VectorQUICK.h"

#include <array>
#include <memory>
#include <vector>

/// A triangle between three neighbouring rays of a beam.
struct TriRay {
    std::array<int, 3> rayIds{-1, -1, -1}; ///< The corners' keys in the beam.
    double weight = 0;                     ///< Its solid angle, in relative terms.
    double baseWeight = -1;                ///< The weight as it was made.
    double share = -1; ///< Its part of all weights; after an intensity evaluation, its weight per area.
    CoordQUICK centre{3};
};

/// A list of tri-rays with the behaviour of a value. Thousands of them are handed from beam to beam at every wall and
/// hardly ever changed, so copies share them until one is edited.
class TriRayList {
public:
    TriRayList() = default;
    explicit TriRayList(std::vector<TriRay> triRays);

    const std::vector<TriRay>& Items() const;
    /// For changing weights and centres; the corners have to stay.
    std::vector<TriRay>& Edit();
    /// The tri-rays that have this ray as a corner, in the order of the list.
    std::vector<const TriRay*> WithCorner(int rayId) const;

    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
    std::size_t size() const { return Items().size(); }
    bool empty() const { return Items().empty(); }

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
};
