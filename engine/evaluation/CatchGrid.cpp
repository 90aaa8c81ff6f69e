#include "engine/evaluation/CatchGrid.h"

#include <cmath>
#include <numeric>

CatchGrid::CatchGrid(std::vector<CatchSphere> spheres) : m_spheres(std::move(spheres)) {
    std::erase_if(m_spheres, [](const CatchSphere& sphere) {
        return !(sphere.radius > 0) || !std::isfinite(sphere.x + sphere.y + sphere.z + sphere.radius);
    });
    if (m_spheres.empty())
        return;

    constexpr double roundingAllowance = 1e-9;
    for (const CatchSphere& sphere : m_spheres) {
        const double scale = std::abs(sphere.x) + std::abs(sphere.y) + std::abs(sphere.z) + sphere.radius + 1;
        m_reach = std::max(m_reach, sphere.radius + roundingAllowance * scale);
    }
    for (const CatchSphere& sphere : m_spheres) {
        m_xBounds.Include(sphere.x, m_reach);
        m_yBounds.Include(sphere.y, m_reach);
        m_zBounds.Include(sphere.z, m_reach);
    }
    ChooseCells();

    // By cell, and within a cell in the order given: each sphere goes straight to its place among the counted cells.
    m_rowBounds.resize(m_rows.count);
    m_cellStarts.resize(static_cast<std::size_t>(m_rows.count) * m_columns.count + 1);
    std::vector<std::size_t> cells;
    cells.reserve(m_spheres.size());
    for (const CatchSphere& sphere : m_spheres) {
        m_rowBounds[m_rows.CellOf(sphere.y)].Include(sphere.y, m_reach);
        cells.push_back(CellOf(sphere));
        ++m_cellStarts[cells.back() + 1];
    }
    std::partial_sum(m_cellStarts.begin(), m_cellStarts.end(), m_cellStarts.begin());
    std::vector<std::size_t> next(m_cellStarts.begin(), m_cellStarts.end() - 1);
    std::vector<CatchSphere> byCell(m_spheres.size());
    for (std::size_t i = 0; i < m_spheres.size(); ++i)
        byCell[next[cells[i]]++] = m_spheres[i];
    m_spheres = std::move(byCell);
}

CatchGrid CatchGrid::Of(const std::vector<TestPoint*>& points, const std::function<double(TestPoint&)>& radiusOf) {
    std::vector<CatchSphere> spheres;
    for (TestPoint* point : points) {
        const Coordinates& centre = point->GetCentre();
        spheres.push_back({centre[0], centre[1], centre[2], radiusOf(*point), spheres.size()});
    }
    return CatchGrid(std::move(spheres));
}

bool CatchGrid::Covers(const Vec3& point) const {
    if (m_spheres.empty() || point.z < m_zBounds.low || point.z > m_zBounds.high)
        return false;
    const auto lastRow = static_cast<std::size_t>(m_rows.CellOf(point.y + m_reach));
    for (auto row = static_cast<std::size_t>(m_rows.CellOf(point.y - m_reach)); row <= lastRow; ++row) {
        for (const CatchSphere& sphere : InRow(row, {point.x - m_reach, point.x + m_reach})) {
            if (Length(point - Vec3(sphere.x, sphere.y, sphere.z)) < sphere.radius)
                return true;
        }
    }
    return false;
}

void CatchGrid::ChooseCells() {
    const auto sphereCount = static_cast<double>(m_spheres.size());
    const auto divide = [sphereCount](const Interval& bounds, double cellSize) {
        const double extent = bounds.high - bounds.low;
        const double cells = extent / cellSize;
        const int count = cells > 1 ? static_cast<int>(std::min(cells, sphereCount)) : 1;
        return Axis{bounds.low, count / extent, count, count - 1.0};
    };
    // A ray pays for each row that it crosses, but not for each column. So rows are no thinner than the spheres are
    // apart or wide, while narrow columns keep the run of candidates in each row short.
    const double spacing = std::sqrt((m_xBounds.high - m_xBounds.low) * (m_yBounds.high - m_yBounds.low) / sphereCount);
    m_rows = divide(m_yBounds, std::max(spacing, m_reach));
    m_columns = divide(m_xBounds, spacing / 2);
}

std::size_t CatchGrid::CellOf(const CatchSphere& sphere) const {
    return static_cast<std::size_t>(m_rows.CellOf(sphere.y)) * m_columns.count + m_columns.CellOf(sphere.x);
}
