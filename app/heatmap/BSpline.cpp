#include "app/heatmap/BSpline.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

/// The control coefficients over m x n lattice cells; node indices run from -1 to m + 1 and -1 to n + 1.
class Lattice {
public:
    void Reset(int m, int n) {
        m_stride = m + 3;
        m_coefficients.assign(std::size_t(m + 3) * (n + 3), 0);
    }
    std::size_t Index(int column, int row) const { return std::size_t(row + 1) * m_stride + column + 1; }
    float& At(int column, int row) { return m_coefficients[Index(column, row)]; }
    float At(int column, int row) const { return m_coefficients[Index(column, row)]; }
    int Stride() const { return m_stride; }
    std::vector<float>& Coefficients() { return m_coefficients; }

    /// The coefficient of a node of the lattice with half the spacing that describes the same surface.
    float Subdivided(int column, int row) const {
        const int j = column >> 1;
        const int i = row >> 1;
        const auto along = [&](int r) {
            return column & 1 ? 4 * (At(j, r) + At(j + 1, r)) : At(j - 1, r) + 6 * At(j, r) + At(j + 1, r);
        };
        return (row & 1 ? 4 * (along(i) + along(i + 1)) : along(i - 1) + 6 * along(i) + along(i + 1)) / 64;
    }

private:
    int m_stride = 0;
    std::vector<float> m_coefficients;
};

using Basis = std::array<float, 4>;

Basis CubicBasis(float s) {
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float rest = 1 - s;
    constexpr float kSixth = 1.0f / 6;
    return {rest * rest * rest * kSixth, (3 * s3 - 6 * s2 + 4) * kSixth, (-3 * s3 + 3 * s2 + 3 * s + 1) * kSixth,
            s3 * kSixth};
}

float SumOfSquares(const Basis& b) {
    return b[0] * b[0] + b[1] * b[1] + b[2] * b[2] + b[3] * b[3];
}

/// The 4 x 4 nodes that influence a sample. The weight of node (k, l) is across[k] * up[l].
struct Footprint {
    std::size_t firstNode;
    Basis across;
    Basis up;
};

/// Fits one lattice after another to what the lattices before it left unexplained.
class ResidualFitter {
public:
    ResidualFitter(std::vector<SamplePoint> samples, float step)
        : m_samples(std::move(samples)), m_footprints(m_samples.size()), m_step(step) {}

    /// One pass of B-spline approximation over m x n cells of `spacing`. Leaves the residuals in the samples.
    Lattice& ApproximateBSpline(int m, int n, int spacing) {
        m_pass.Reset(m, n);
        m_denominators.assign(m_pass.Coefficients().size(), 0);
        for (std::size_t i = 0; i < m_samples.size(); ++i) {
            m_footprints[i] = FootprintOf(m_samples[i], m, n, spacing);
            Spread(m_samples[i], m_footprints[i]);
        }
        std::vector<float>& coefficients = m_pass.Coefficients();
        for (std::size_t i = 0; i < coefficients.size(); ++i)
            coefficients[i] = m_denominators[i] > 0 ? coefficients[i] / m_denominators[i] : 0;
        for (std::size_t i = 0; i < m_samples.size(); ++i)
            m_samples[i].value -= SurfaceAt(m_footprints[i]);
        return m_pass;
    }

private:
    Footprint FootprintOf(const SamplePoint& sample, int m, int n, int spacing) const {
        const auto onLattice = [&](float position) {
            const float u = position / m_step / float(spacing);
            return u < 0.00001f ? 0.0f : u;
        };
        const float u = onLattice(sample.x);
        const float v = onLattice(sample.y);
        // Single precision can round a position on the far edge of a huge extent into a cell that does not exist.
        const int column = std::min(int(u), m - 1);
        const int row = std::min(int(v), n - 1);
        return {m_pass.Index(column - 1, row - 1), CubicBasis(u - float(column)), CubicBasis(v - float(row))};
    }

    void Spread(const SamplePoint& sample, const Footprint& footprint) {
        const float share = sample.value / (SumOfSquares(footprint.across) * SumOfSquares(footprint.up));
        const Basis across = footprint.across;
        for (int l = 0; l < 4; ++l) {
            const std::size_t rowStart = footprint.firstNode + std::size_t(l) * m_pass.Stride();
            Basis numerator;
            Basis denominator;
            for (int k = 0; k < 4; ++k) {
                const float w = across[k] * footprint.up[l];
                denominator[k] = w * w * sample.weight;
                numerator[k] = denominator[k] * w * share;
            }
            AddTo(&m_pass.Coefficients()[rowStart], numerator);
            AddTo(&m_denominators[rowStart], denominator);
        }
    }

    static void AddTo(float* nodes, Basis amounts) {
        for (int k = 0; k < 4; ++k)
            nodes[k] += amounts[k];
    }

    float SurfaceAt(const Footprint& footprint) {
        Basis columns{};
        for (int l = 0; l < 4; ++l) {
            const float* nodes = &m_pass.Coefficients()[footprint.firstNode + std::size_t(l) * m_pass.Stride()];
            for (int k = 0; k < 4; ++k)
                columns[k] += nodes[k] * footprint.up[l];
        }
        const Basis& across = footprint.across;
        return columns[0] * across[0] + columns[1] * across[1] + columns[2] * across[2] + columns[3] * across[3];
    }

    std::vector<SamplePoint> m_samples;
    std::vector<Footprint> m_footprints;
    float m_step;
    Lattice m_pass;
    std::vector<float> m_denominators;
};

int CellsAlong(int length, int spacing) {
    return (length - 1 + spacing) / spacing;
}

float MeanValue(const std::vector<SamplePoint>& samples) {
    double sum = 0;
    double weights = 0;
    for (const SamplePoint& sample : samples) {
        sum += double(sample.value) * sample.weight;
        weights += sample.weight;
    }
    return weights > 0 ? float(sum / weights) : 0;
}

} // namespace

std::vector<float> InterpolateMBA(std::vector<SamplePoint> samples, QSize extent, QSize grid,
                                  std::int64_t latticeBudget, Baseline baseline) {
    std::int64_t step = 1;
    const std::int64_t nodes = std::int64_t(extent.width()) * extent.height();
    if (nodes > latticeBudget) {
        step = (nodes + latticeBudget - 1) / latticeBudget;
        extent = QSize(int(extent.width() / step + 1), int(extent.height() / step + 1));
    }

    // With two units on each axis the last pass runs at spacing 2, and one subdivision leads to whole units.
    const int width = std::max(extent.width(), 2);
    const int height = std::max(extent.height(), 2);
    int spacing = 2;
    while (CellsAlong(width, spacing) > 1 && CellsAlong(height, spacing) > 1)
        spacing *= 2;

    const float base = baseline == Baseline::SampleMean ? MeanValue(samples) : 0;
    for (SamplePoint& sample : samples)
        sample.value -= base;

    ResidualFitter fitter(std::move(samples), float(step));
    Lattice sum = fitter.ApproximateBSpline(CellsAlong(width, spacing), CellsAlong(height, spacing), spacing);
    for (spacing /= 2; spacing > 1; spacing /= 2) {
        const int m = CellsAlong(width, spacing);
        const int n = CellsAlong(height, spacing);
        Lattice& pass = fitter.ApproximateBSpline(m, n, spacing);
        for (int row = -1; row <= n + 1; ++row) {
            for (int column = -1; column <= m + 1; ++column)
                pass.At(column, row) += sum.Subdivided(column, row);
        }
        std::swap(sum, pass);
    }

    // The finest lattice is larger than all others together; only the nodes that the grid reads are made.
    std::vector<float> values;
    values.reserve(std::size_t(grid.width()) * grid.height());
    for (std::int64_t row = 0; row < grid.height(); ++row) {
        const int nodeRow = int(row * extent.height() / grid.height());
        for (std::int64_t column = 0; column < grid.width(); ++column) {
            const float value = base + sum.Subdivided(int(column * extent.width() / grid.width()), nodeRow);
            values.push_back(value > kNotHeardValue ? value : kNotHeardValue);
        }
    }
    return values;
}
