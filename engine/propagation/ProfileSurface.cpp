#include "engine/propagation/ProfileSurface.h"

#include "engine/propagation/BeamQUICK.h"

namespace {

/// Where all values are equal, they count as the lowest.
double Level(double value, double low, double high) {
    return high != low && std::isfinite(value) ? (value - low) / (high - low) : 0;
}

/// A profile that samples the wave front on a square grid.
struct GridKind {
    eParamValue type;
    bool (BeamQUICK::*interpolate)(const VectorQUICK&, double&) const;
    bool ofIntensity;
    bool needsGradients;
};

constexpr GridKind gridKinds[] = {
    {PV_PROFILE_TRI_RAY_INTENSITY_INTERPOLATE_FLAT, &BeamQUICK::InterpolateIntensityFlat, true, false},
    {PV_PROFILE_TRI_RAY_INTENSITY_INTERPOLATE_SMOOTH, &BeamQUICK::InterpolateIntensitySmooth, true, true},
    {PV_PROFILE_TRI_RAY_PHASE_INTERPOLATE_FLAT, &BeamQUICK::InterpolatePhaseFlat, false, false},
    {PV_PROFILE_TRI_RAY_PHASE_INTERPOLATE_SMOOTH, &BeamQUICK::InterpolatePhaseSmooth, false, true},
};

class SurfaceBuilder {
public:
    SurfaceBuilder(std::span<BeamQUICK* const> beams, const ProfileSettings& settings) : m_settings(settings) {
        // A beam without rays has limits of zero, which would stretch the ranges.
        std::ranges::copy_if(beams, std::back_inserter(m_beams), &BeamQUICK::GetRaysCount);
    }

    ProfileSurface Build() {
        if (m_beams.empty())
            return {};
        switch (m_settings.type) {
        case PV_PROFILE_PHASE:
            PhasePoints();
            break;
        case PV_PROFILE_TRI_RAY_MESH:
            Mesh();
            break;
        case PV_PROFILE_TRI_RAY_INTENSITY:
            IntensityMesh();
            break;
        case PV_PROFILE_TRI_RAY_PHASE:
            PhaseMesh();
            break;
        default:
            if (const auto* kind = std::ranges::find(gridKinds, m_settings.type, &GridKind::type);
                kind != std::end(gridKinds))
                Grid(*kind);
        }
        return std::move(m_surface);
    }

private:
    /// Sets the legend to the range of all phases, and returns the height of the highest.
    double MeasurePhases(const char* title) {
        double span = 0;
        m_surface.title = title;
        m_surface.lowValue = std::numeric_limits<double>::infinity();
        m_surface.highValue = -m_surface.lowValue;
        for (BeamQUICK* beam : m_beams) {
            beam->EvaluateLimits();
            span = std::max(span, beam->GetLimits()->maxSpan);
            m_surface.lowValue = std::min(m_surface.lowValue, beam->GetLimits()->minPhase);
            m_surface.highValue = std::max(m_surface.highValue, beam->GetLimits()->maxPhase);
        }
        return m_settings.heightRatio * span;
    }

    double PhaseLevel(const Ray& ray) const {
        return Level(ray.GetEndPhase(), m_surface.lowValue, m_surface.highValue);
    }

    void MoveToCentroid() {
        for (const BeamQUICK* beam : m_beams) {
            for (const auto& [key, ray] : *beam->GetRaysp())
                ray->SetEnd(ray->End().Quick() -= m_settings.centroid);
        }
    }

    template <class LevelOfRay>
    void AddTriRayFlats(const BeamQUICK& beam, double height, LevelOfRay levelOf) {
        for (const TriRay& triRay : *beam.GetTriRaysp()) {
            const auto corners = beam.CornersOf(triRay);
            if (!corners)
                continue;
            profileFlat& flat = m_surface.flats.emplace_back();
            for (std::size_t i = 0; i < flat.size(); ++i) {
                const Ray& ray = *(*corners)[i];
                const double level = levelOf(ray);
                const CoordXYZ end = ray.End();
                flat[i] = {{end.x, end.y, level * height}, level};
            }
        }
    }

    void PhasePoints() {
        const double height = MeasurePhases("End phase");
        for (const BeamQUICK* beam : m_beams) {
            for (const auto& [key, ray] : *beam->GetRaysp()) {
                ProfileVertex vertex{ray->End().Quick(), PhaseLevel(*ray)};
                vertex.position -= m_settings.centroid;
                vertex.position.z += vertex.level * height;
                m_surface.phasePoints.push_back(vertex);
            }
        }
    }

    void Mesh() {
        MoveToCentroid();
        for (const BeamQUICK* beam : m_beams)
            AddTriRayFlats(*beam, 0, [](const Ray&) { return 0.0; });
    }

    void PhaseMesh() {
        const double height = MeasurePhases("Phase");
        MoveToCentroid();
        for (const BeamQUICK* beam : m_beams)
            AddTriRayFlats(*beam, height, [this](const Ray& ray) { return PhaseLevel(ray); });
    }

    void IntensityMesh() {
        MoveToCentroid();
        double low = std::numeric_limits<double>::infinity();
        double high = 0;
        for (BeamQUICK* beam : m_beams) {
            beam->EvaluateIntensity();
            beam->EvaluateLimits();
            low = std::min(low, beam->GetLimits()->minIntensity);
            high = std::max(high, beam->GetLimits()->maxIntensity);
        }
        for (BeamQUICK* beam : m_beams) {
            AddTriRayFlats(*beam, m_settings.heightRatio * beam->GetLimits()->maxSpan,
                           [&](const Ray& ray) { return Level(beam->GetEndIntensity(ray.beamRayId), low, high); });
        }
        m_surface.title = "Intensity";
    }

    double GridLine(int step) const {
        return -m_settings.gridSide / 2 + m_settings.gridSide * step / m_settings.resolution;
    }

    /// Row by row. The grid shows one beam, the last, and its middle value wherever that does not reach.
    std::vector<double> SampleGrid(const GridKind& kind) {
        BeamQUICK& beam = *m_beams.back();
        if (kind.ofIntensity)
            beam.EvaluateIntensity();
        beam.EvaluateLimits();
        if (kind.needsGradients)
            beam.EvaluateGradients();
        const double middle = kind.ofIntensity ? beam.GetLimits()->midIntensity : beam.GetLimits()->midPhase;

        std::vector<double> grid;
        for (int i = 0; i < m_settings.resolution; ++i) {
            for (int j = 0; j < m_settings.resolution; ++j) {
                CoordQUICK point(GridLine(i), GridLine(j), 0);
                point += m_settings.centroid;
                double value = 0;
                const bool covered = (beam.*kind.interpolate)(point, value) && std::isfinite(value);
                grid.push_back(covered ? value : middle);
            }
        }
        return grid;
    }

    void Grid(const GridKind& kind) {
        const std::vector<double> grid = SampleGrid(kind);
        double low = 0;
        double high = 0;
        for (const double value : grid)
            WidenFromZero(value, low, high);

        const auto vertex = [&](int i, int j) {
            const double level = Level(grid[i * m_settings.resolution + j], low, high);
            return ProfileVertex{{GridLine(i), GridLine(j), level * m_settings.heightRatio * m_settings.gridSide},
                                 level};
        };
        for (int i = 0; i + 1 < m_settings.resolution; ++i) {
            for (int j = 0; j + 1 < m_settings.resolution; ++j) {
                m_surface.flats.push_back({vertex(i, j), vertex(i + 1, j), vertex(i, j + 1)});
                m_surface.flats.push_back({vertex(i + 1, j + 1), vertex(i + 1, j), vertex(i, j + 1)});
            }
        }
        m_surface.title = "interpolated";
        m_surface.lowValue = low;
        m_surface.highValue = high;
    }

    const ProfileSettings& m_settings;
    std::vector<BeamQUICK*> m_beams;
    ProfileSurface m_surface;
};

} // namespace

ProfileSurface BuildProfileSurface(std::span<BeamQUICK* const> beams, const ProfileSettings& settings) {
    return SurfaceBuilder(beams, settings).Build();
}
