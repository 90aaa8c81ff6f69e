#pragma once

#include "engine/geometry/Vec3.h"

#include <optional>
#include <span>
#include <vector>

class Aperture;
class Interface;

/// Carries points of an aperture's plane along its axis onto its surface. Nothing when the aperture lacks either, or
/// when no point arrives.
std::optional<std::vector<Vec3>> ProjectOntoSurface(Aperture& aperture, std::span<const Vec3> points);

/// The band between two guides: their outlines on their surfaces, joined point by point.
struct GuideBand {
    enum class State { Complete, NoOutline, Failed };

    static GuideBand Between(Interface* firstGuide, Interface* secondGuide);

    /// At 1 on the first rim and at 0 on the second. The corner wraps around.
    Vec3 At(double fraction, std::size_t corner) const {
        corner %= firstRim.size();
        return fraction * firstRim[corner] + (1 - fraction) * secondRim[corner];
    }
    /// Into how many rings the band is cut so that each is about half as long as it is wide; `whenShort` for a band
    /// that is shorter than wide, and 0 for guides without a size.
    int RingCount(int whenShort) const;

    State state = State::NoOutline;
    std::vector<Vec3> firstRim; ///< As many points as secondRim.
    std::vector<Vec3> secondRim;
    double meanSize = 0.0;
    double offsetSpan = 0.0;
};
