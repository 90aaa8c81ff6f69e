// Phase and intensity over the surface that the ends of a beam's rays and its tri-rays make up.

#include "engine/geometry/MatrixTemplate.h"
#include "engine/geometry/Vec3.h"
#include "engine/propagation/BeamQUICK.h"

namespace {

using Corners = std::array<const Ray*, 3>;

double Area(const Vec3& a, const Vec3& b, const Vec3& c) {
    return 0.5 * Length(Cross(b - a, c - a));
}

Vec3 Centroid(const Corners& corners) {
    const auto& [a, b, c] = corners;
    return (Vec3(a->End()) + b->End() + c->End()) / 3;
}

/// A weighted mean of the tri-rays' shares around one ray; NaN when there are none.
struct ShareMean {
    double Value() const { return weightedShares / weights; }

    double weightedShares = 0;
    double weights = 0;
};

/// Gives each ray the mean share of its tri-rays. `weigh(corner, centroid, halfEdge)` measures the part of a tri-ray
/// between a corner, its centroid and the middle of one of the corner's edges.
template <class Weigh>
std::vector<ShareMean> MeanShares(const BeamQUICK& beam, Weigh weigh) {
    const RayTable& rays = *beam.GetRaysp();
    std::vector<ShareMean> means(rays.size());
    for (const TriRay& triRay : *beam.GetTriRaysp()) {
        const auto corners = beam.CornersOf(triRay);
        if (!corners || triRay.rayIds[0] == triRay.rayIds[1])
            continue;
        const Vec3 centroid = Centroid(*corners);
        for (int i = 0; i < 3; ++i) {
            const Vec3 corner = (*corners)[i]->End();
            ShareMean& mean = means[rays.PositionOf(triRay.rayIds[i])];
            for (const int neighbour : {(i + 1) % 3, (i + 2) % 3}) {
                const double weight = weigh(corner, centroid, 0.5 * ((*corners)[neighbour]->End() - corner));
                mean.weightedShares += triRay.share * std::abs(weight);
                mean.weights += weight;
            }
        }
    }
    return means;
}

/// The plane through a point that fits its neighbours best.
class GradientFit {
public:
    void Add(double dx, double dy, double rise) {
        m_xx += dx * dx;
        m_xy += dx * dy;
        m_yy += dy * dy;
        m_xRise += dx * rise;
        m_yRise += dy * rise;
    }

    /// Level where the neighbours lie on one line.
    CoordQUICK Gradient() const {
        const double determinant = m_xx * m_yy - m_xy * m_xy;
        if (!(determinant > 1e-12 * m_xx * m_yy))
            return {0, 0, 0};
        return {(m_xRise * m_yy - m_yRise * m_xy) / determinant, (m_yRise * m_xx - m_xRise * m_xy) / determinant, 0};
    }

private:
    double m_xx = 0, m_xy = 0, m_yy = 0, m_xRise = 0, m_yRise = 0;
};

double Unchanged(double weight) {
    return weight;
}

double SmoothStep(double weight) {
    return 3 * weight * weight - 2 * weight * weight * weight;
}

/// Blends the corners' values, each weighted by the area opposite it, in the first tri-ray that covers the point and
/// has a value at each corner. `valueAt(key, ray)` gives an optional.
template <class ValueAt>
bool Interpolate(const BeamQUICK& beam, const VectorQUICK& point, double (*shape)(double), ValueAt valueAt,
                 double& result) {
    for (const TriRay& triRay : *beam.GetTriRaysp()) {
        if (!BeamQUICK::pointInTriRay(point, beam, triRay))
            continue;
        const Corners corners = *beam.CornersOf(triRay);
        std::array<std::optional<double>, 3> values;
        std::array<double, 3> areas;
        for (int i = 0; i < 3; ++i) {
            values[i] = valueAt(triRay.rayIds[i], *corners[i]);
            areas[i] = Area(corners[(i + 1) % 3]->End(), corners[(i + 2) % 3]->End(), point);
        }
        const double totalArea = areas[0] + areas[1] + areas[2];
        if (!values[0] || !values[1] || !values[2] || totalArea == 0)
            continue;

        double sum = 0;
        double weights = 0;
        for (int i = 0; i < 3; ++i) {
            const double weight = shape(areas[i] / totalArea);
            sum += *values[i] * weight;
            weights += weight;
        }
        result = sum / weights;
        return true;
    }
    return false;
}

std::optional<double> Extrapolate(double value, const CoordQUICK* gradient, const Ray& ray, const VectorQUICK& point) {
    return gradient ? std::optional(value + gradient->DotDiff(point, ray.End().Quick())) : std::nullopt;
}

const CoordQUICK* FindGradient(const std::map<int, CoordQUICK>& gradients, int key) {
    const auto found = gradients.find(key);
    return found == gradients.end() ? nullptr : &found->second;
}

} // namespace

void WidenFromZero(double value, double& low, double& high) {
    const bool unset = low == 0 && high == 0;
    low = unset ? value : std::min(low, value);
    high = unset ? value : std::max(high, value);
}

std::optional<Corners> BeamQUICK::CornersOf(const TriRay& triRay) const {
    const Corners corners{rays.Find(triRay.rayIds[0]), rays.Find(triRay.rayIds[1]), rays.Find(triRay.rayIds[2])};
    return corners[0] && corners[1] && corners[2] ? std::optional(corners) : std::nullopt;
}

BeamLimits* BeamQUICK::GetLimits() {
    return &EditExtras().limits;
}

double BeamQUICK::GetEndIntensity(int key) const {
    const auto found = ReadExtras().endIntensities.find(key);
    return found == ReadExtras().endIntensities.end() ? 0 : found->second;
}

const CoordQUICK* BeamQUICK::GetPhaseGradient(int key) const {
    return FindGradient(ReadExtras().phaseGradients, key);
}

const CoordQUICK* BeamQUICK::GetIntensityGradient(int key) const {
    return FindGradient(ReadExtras().intensityGradients, key);
}

void BeamQUICK::UpdateIntensityLimits() {
    BeamLimits& limits = *GetLimits();
    limits.minIntensity = limits.maxIntensity = 0;
    bool first = true;
    for (const auto& [key, intensity] : ReadExtras().endIntensities) {
        if (std::isnan(intensity))
            continue;
        limits.minIntensity = first ? intensity : std::min(limits.minIntensity, intensity);
        limits.maxIntensity = first ? intensity : std::max(limits.maxIntensity, intensity);
        first = false;
    }
    limits.midIntensity = (limits.maxIntensity + limits.minIntensity) / 2;
}

bool BeamQUICK::intensityTriraysToRays() {
    const auto means = MeanShares(*this, [](const Vec3& corner, const Vec3& centroid, const Vec3& halfEdge) {
        return MatrixTemplate<double>::GetSolidAngle(corner.AsPoint(), centroid.AsPoint(), halfEdge.AsPoint());
    });
    auto& intensities = EditExtras().endIntensities;
    for (std::size_t i = 0; i < rays.size(); ++i)
        intensities.insert_or_assign(intensities.end(), rays[i].first, means[i].Value());
    UpdateIntensityLimits();
    return true;
}

bool BeamQUICK::EvaluateIntensity() {
    for (TriRay& triRay : triRays.Edit()) {
        const auto corners = CornersOf(triRay);
        if (!corners)
            continue;
        const auto& [a, b, c] = *corners;
        if (a == b || b == c || c == a)
            continue;
        const double area = Area(a->End(), b->End(), c->End());
        triRay.centre = Centroid(*corners).AsPoint();
        triRay.share = area > 0 ? triRay.baseWeight / area : 0;
    }

    const auto means = MeanShares(*this, [](const Vec3& corner, const Vec3& centroid, const Vec3& halfEdge) {
        return 0.5 * Length(Cross(centroid - corner, halfEdge));
    });
    for (std::size_t i = 0; i < rays.size(); ++i)
        EditExtras().endIntensities[rays[i].first] = rays[i].second->power * means[i].Value();
    UpdateIntensityLimits();
    return true;
}

bool BeamQUICK::EvaluateLimits() {
    BeamLimits& limits = *GetLimits();
    limits.meanPhase = limits.minPhase = limits.maxPhase = 0;
    bool first = true;
    const auto widen = [&first](double value, double& low, double& high) {
        low = first ? value : std::min(low, value);
        high = first ? value : std::max(high, value);
    };
    for (const auto& [key, ray] : rays) {
        limits.meanPhase += ray->GetEndPhase();
        WidenFromZero(ray->GetEndPhase(), limits.minPhase, limits.maxPhase);
        const CoordXYZ end = ray->End();
        widen(end.x, limits.minX, limits.maxX);
        widen(end.y, limits.minY, limits.maxY);
        widen(end.z, limits.minZ, limits.maxZ);
        first = false;
    }
    limits.meanPhase /= std::max(1, GetRaysCount());
    limits.midPhase = (limits.maxPhase + limits.minPhase) / 2;
    limits.phaseSpan = limits.maxPhase - limits.minPhase;
    limits.spanX = limits.maxX - limits.minX;
    limits.spanY = limits.maxY - limits.minY;
    limits.spanZ = limits.maxZ - limits.minZ;
    limits.maxSpan = std::max({limits.spanX, limits.spanY, limits.spanZ});
    return true;
}

bool BeamQUICK::EvaluateGradients() {
    for (const auto& [key, ray] : rays) {
        GradientFit phase;
        GradientFit intensity;
        for (const int neighbourKey : getConnectedRays(key)) {
            const Ray* neighbour = rays.Find(neighbourKey);
            if (!neighbour)
                continue;
            const CoordXYZ from = ray->End();
            const CoordXYZ to = neighbour->End();
            const double dx = to.x - from.x;
            const double dy = to.y - from.y;
            intensity.Add(dx, dy, GetEndIntensity(neighbourKey) - GetEndIntensity(key));
            if (const double distance = std::hypot(dx, dy); distance > 0) {
                phase.Add(dx * std::abs(dx) / distance, dy * std::abs(dy) / distance,
                          neighbour->GetEndPhase() - ray->GetEndPhase());
            }
        }
        EditExtras().phaseGradients.emplace(key, phase.Gradient());
        EditExtras().intensityGradients.emplace(key, intensity.Gradient());
    }
    return true;
}

bool BeamQUICK::pointInTriRay(const VectorQUICK& point, const BeamQUICK& beam, const TriRay& triRay) {
    const auto corners = beam.CornersOf(triRay);
    if (!corners)
        return false;
    const auto& [a, b, c] = *corners;
    const Vec3 centroid = Centroid(*corners);
    const double radius =
        std::max({Length(a->End() - centroid), Length(b->End() - centroid), Length(c->End() - centroid)});
    if (Length(point - centroid) > radius)
        return false;

    constexpr double cornerShareOfRadius = 1e-5;
    const std::array toCorner{Vec3(a->End()) - point, Vec3(b->End()) - point, Vec3(c->End()) - point};
    if (std::ranges::any_of(toCorner,
                            [&](const Vec3& offset) { return Length(offset) < radius * cornerShareOfRadius; }))
        return true;

    // Inside, the three triangles around the point all face the same way.
    constexpr double lowestCosine = -1e-6;
    const std::array normals{Cross(toCorner[0], toCorner[1]), Cross(toCorner[1], toCorner[2]),
                             Cross(toCorner[2], toCorner[0])};
    for (int i = 0; i < 3; ++i) {
        const Vec3& next = normals[(i + 1) % 3];
        const double lengths = Length(normals[i]) * Length(next);
        if (lengths == 0 || Dot(normals[i], next) / lengths < lowestCosine)
            return false;
    }
    return true;
}

bool BeamQUICK::InterpolatePhaseFlat(const VectorQUICK& point, double& phase) const {
    const auto valueAt = [](int, const Ray& ray) { return std::optional(ray.GetEndPhase()); };
    return Interpolate(*this, point, Unchanged, valueAt, phase);
}

bool BeamQUICK::InterpolateIntensityFlat(const VectorQUICK& point, double& intensity) const {
    const auto valueAt = [this](int key, const Ray&) { return std::optional(GetEndIntensity(key)); };
    return Interpolate(*this, point, Unchanged, valueAt, intensity);
}

bool BeamQUICK::InterpolatePhaseSmooth(const VectorQUICK& point, double& phase) const {
    const auto valueAt = [&](int key, const Ray& ray) {
        return Extrapolate(ray.GetEndPhase(), GetPhaseGradient(key), ray, point);
    };
    return Interpolate(*this, point, SmoothStep, valueAt, phase);
}

bool BeamQUICK::InterpolateIntensitySmooth(const VectorQUICK& point, double& intensity) const {
    const auto valueAt = [&](int key, const Ray& ray) {
        return Extrapolate(GetEndIntensity(key), GetIntensityGradient(key), ray, point);
    };
    return Interpolate(*this, point, Unchanged, valueAt, intensity);
}
