#include "engine/surfaces/GuideBand.h"

#include "engine/geometry/Direction.h"
#include "engine/surfaces/Aperture.h"
#include "engine/surfaces/Interface.h"
#include "engine/surfaces/SurfaceShape.h"

namespace {

/// A hair-thin guide would otherwise ask for any number of triangles.
constexpr double maxRings = 1000;

GuideBand::State ReadRim(Interface* guide, std::vector<Vec3>& rim) {
    std::vector<Vec3> outline;
    if (!guide || !guide->aperture || !guide->aperture->GetOutlinePointSet(outline))
        return GuideBand::State::NoOutline;
    auto projected = ProjectOntoSurface(*guide->aperture, outline);
    if (!projected)
        return GuideBand::State::Failed;
    rim = std::move(*projected);
    return GuideBand::State::Complete;
}

} // namespace

std::optional<std::vector<Vec3>> ProjectOntoSurface(Aperture& aperture, std::span<const Vec3> points) {
    std::vector<Vec3> projected;
    if (!aperture.axisDir || !aperture.surfaceShape ||
        !aperture.surfaceShape->Intersect(points, *aperture.axisDir, projected, projectionRange))
        return std::nullopt;
    return projected;
}

GuideBand GuideBand::Between(Interface* firstGuide, Interface* secondGuide) {
    GuideBand band;
    band.state = ReadRim(firstGuide, band.firstRim);
    if (band.state == State::Complete)
        band.state = ReadRim(secondGuide, band.secondRim);
    const std::size_t corners = std::min(band.firstRim.size(), band.secondRim.size());
    band.firstRim.resize(corners);
    band.secondRim.resize(corners);
    if (band.state != State::Complete)
        return band;

    const Aperture& first = *firstGuide->aperture;
    const Aperture& second = *secondGuide->aperture;
    band.meanSize = (first.GetParameterValueOr(PN_SIZ, 0.0) + second.GetParameterValueOr(PN_SIZ, 0.0)) / 2;
    band.offsetSpan = std::hypot(first.surfaceShape->GetParameterValueOr(PN_OFFSET, 0.0),
                                 second.surfaceShape->GetParameterValueOr(PN_OFFSET, 0.0));
    return band;
}

int GuideBand::RingCount(int whenShort) const {
    if (!(meanSize > 0))
        return 0;
    return meanSize <= offsetSpan ? static_cast<int>(std::fmin(2 * offsetSpan / meanSize, maxRings)) : whenShort;
}
