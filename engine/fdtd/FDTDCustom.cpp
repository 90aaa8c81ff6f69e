// The grid's cells: their storage, the mapping of positions to cells, the materials and the absorbing layers.

#include "engine/fdtd/FDTDCustom.h"
#include "engine/base/WorkerPool.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <stdexcept>

namespace {

/// The index along one axis, and whether the position lies outside the grid on it.
struct AxisIndex {
    int index = 0;
    bool outside = false;
    bool noExtent = false;
};

AxisIndex IndexAlong(double value, double lo, double hi, int count) {
    if (hi == lo)
        return {0, false, true};
    // Truncation towards zero: a position less than a cell below the grid still falls in its first cell.
    const double scaled = std::trunc(count * (value - lo) * (1 / (hi - lo)));
    if (!(scaled >= 0))
        return {0, true, false};
    if (scaled >= count)
        return {count - 1, true, false};
    return {static_cast<int>(scaled), false, false};
}

int Clamp(int index, int count) {
    return std::clamp(index, 0, std::max(count - 1, 0));
}

} // namespace

FDTDCustom::FDTDCustom() = default;

FDTDCustom::~FDTDCustom() = default;

bool FDTDCustom::SetArrayLimits(double xMinIn, double xMaxIn, double yMinIn, double yMaxIn, double zMinIn,
                                double zMaxIn) {
    xMin = xMinIn;
    xMax = xMaxIn;
    yMin = yMinIn;
    yMax = yMaxIn;
    zMin = zMinIn;
    zMax = zMaxIn;
    return true;
}

bool FDTDCustom::SetArrayDimensions(int nxIn, int nyIn, int nzIn) {
    nx = nxIn;
    ny = nyIn;
    nz = nzIn;
    dx = nx > 0 ? (xMax - xMin) / nx : 0.0;
    dy = dx;
    dz = dx;
    return true;
}

void FDTDCustom::Release() {
    cellCount = 0;
    strideI = strideJ = 0;
    for (std::vector<double>* array :
         {&ex, &ey, &ez, &hx, &hy, &hz, &permittivity, &permeability, &conductivity, &taper})
        std::vector<double>().swap(*array);
    marks.clear();
}

bool FDTDCustom::InitialiseArray(double x, double y, double z) {
    Release();
    if (nx <= 0 || ny <= 0 || nz <= 0)
        return false;
    std::size_t count = 0;
    constexpr std::size_t arrays = 10;
    if (__builtin_mul_overflow(static_cast<std::size_t>(nx), static_cast<std::size_t>(ny), &count) ||
        __builtin_mul_overflow(count, static_cast<std::size_t>(nz), &count) || count > ex.max_size() / arrays)
        return false;
    try {
        ex.assign(count, x);
        ey.assign(count, y);
        ez.assign(count, z);
        hx.assign(count, x);
        hy.assign(count, y);
        hz.assign(count, z);
        for (std::vector<double>* material : {&permittivity, &permeability, &conductivity, &taper})
            material->assign(count, 0.0);
    } catch (const std::bad_alloc&) {
        Release();
        return false;
    } catch (const std::length_error&) {
        Release();
        return false;
    }
    cellCount = count;
    strideJ = static_cast<std::size_t>(nz);
    strideI = static_cast<std::size_t>(ny) * strideJ;
    return true;
}

bool FDTDCustom::ResetArray() {
    for (std::vector<double>* field : {&ex, &ey, &ez, &hx, &hy, &hz})
        std::ranges::fill(*field, 0.0);
    return true;
}

void FDTDCustom::SetThreadCount(int threads) {
    threadCount = std::max(threads, 1);
    if (!pool || pool->Size() != threadCount)
        pool = threadCount > 1 ? std::make_unique<WorkerPool>(threadCount) : nullptr;
}

bool FDTDCustom::pointInArea(double x, double y, double z) const {
    const auto within = [](double value, double lo, double hi) { return lo == hi || (lo <= value && value <= hi); };
    return within(x, xMin, xMax) && within(y, yMin, yMax) && within(z, zMin, zMax);
}

bool FDTDCustom::getElementIndices(double x, double y, double z, int& i, int& j, int& k) const {
    const AxisIndex alongX = IndexAlong(x, xMin, xMax, nx);
    const AxisIndex alongY = IndexAlong(y, yMin, yMax, ny);
    AxisIndex alongZ = IndexAlong(z, zMin, zMax, nz);
    if (nz == 1)
        alongZ = {0, false, alongZ.noExtent};
    i = Clamp(alongX.index, nx);
    j = Clamp(alongY.index, ny);
    k = Clamp(alongZ.index, nz);
    const bool outside = alongX.outside || alongY.outside || alongZ.outside;
    const bool noExtent = alongX.noExtent || alongY.noExtent || alongZ.noExtent;
    return !(outside && noExtent);
}

std::optional<std::size_t> FDTDCustom::CellInside(const Vec3& p) const {
    if (!HasCells())
        return std::nullopt;
    const AxisIndex alongX = IndexAlong(p.x, xMin, xMax, nx);
    const AxisIndex alongY = IndexAlong(p.y, yMin, yMax, ny);
    const AxisIndex alongZ = nz == 1 ? AxisIndex{} : IndexAlong(p.z, zMin, zMax, nz);
    if (alongX.outside || alongY.outside || alongZ.outside)
        return std::nullopt;
    return IndexOf(alongX.index, alongY.index, alongZ.index);
}

std::optional<std::size_t> FDTDCustom::IndexOf(int i, int j, int k) const {
    if (!HasCells() || i < 0 || i >= nx || j < 0 || j >= ny || k < 0 || k >= nz)
        return std::nullopt;
    return static_cast<std::size_t>(k) + strideJ * static_cast<std::size_t>(j) + strideI * static_cast<std::size_t>(i);
}

std::size_t FDTDCustom::ClampedIndex(int i, int j, int k) const {
    return *IndexOf(Clamp(i, nx), Clamp(j, ny), Clamp(k, nz));
}

Vec3 FDTDCustom::OwnB(std::size_t c) const {
    const double factor = fdtd::mu0 * permeability[c];
    return {factor * hx[c], factor * hy[c], factor * hz[c]};
}

Vec3 FDTDCustom::E(int i, int j, int k) const {
    const std::size_t c = ClampedIndex(i, j, k);
    return {ex[c], ey[c], ez[c]};
}

Vec3 FDTDCustom::B(int i, int j, int k) const {
    i = Clamp(i, nx);
    j = Clamp(j, ny);
    k = Clamp(k, nz);
    const bool threeD = nz > 1;
    const bool interior = i >= 1 && i <= nx - 2 && j >= 1 && j <= ny - 2 && (!threeD || (k >= 1 && k <= nz - 2));
    const std::size_t c = ClampedIndex(i, j, k);
    if (!interior || (i + j + k) % 2 == 0)
        return OwnB(c);
    Vec3 sum = OwnB(c - strideI) + OwnB(c + strideI) + OwnB(c - strideJ) + OwnB(c + strideJ);
    if (!threeD)
        return sum / 4.0;
    sum = sum + OwnB(c - 1) + OwnB(c + 1);
    return sum / 6.0;
}

FieldElement FDTDCustom::Cell(int i, int j, int k) const {
    const std::size_t c = ClampedIndex(i, j, k);
    FieldElement cell;
    cell.E = {ex[c], ey[c], ez[c]};
    cell.H = {hx[c], hy[c], hz[c]};
    cell.B = B(i, j, k);
    cell.D = (fdtd::epsilon0 * permittivity[c]) * cell.E;
    cell.J = conductivity[c] * cell.E;
    cell.permittivity = permittivity[c];
    cell.permeability = permeability[c];
    cell.cond = conductivity[c];
    cell.taper = taper[c];
    if (const auto mark = marks.find(c); mark != marks.end()) {
        cell.normal = mark->second.normal;
        cell.condOver = mark->second.condOver;
        cell.bound = mark->second.bound;
    }
    return cell;
}

FieldElement FDTDCustom::CellAt(const Vec3& p) const {
    int i = 0;
    int j = 0;
    int k = 0;
    getElementIndices(p, i, j, k);
    return Cell(i, j, k);
}

void FDTDCustom::WriteE(std::size_t c, double x, double y, double z) {
    ex[c] = x;
    ey[c] = y;
    ez[c] = z;
}

bool FDTDCustom::SetE(int i, int j, int k, double x, double y, double z) {
    const auto c = IndexOf(i, j, k);
    if (c)
        WriteE(*c, x, y, z);
    return c.has_value();
}

bool FDTDCustom::SetCond(int i, int j, int k, double value) {
    const auto c = IndexOf(i, j, k);
    if (c)
        conductivity[*c] = value;
    return c.has_value();
}

bool FDTDCustom::SetTaper(int i, int j, int k, double fraction) {
    const auto c = IndexOf(i, j, k);
    if (c)
        taper[*c] = fraction;
    return c.has_value();
}

bool FDTDCustom::SetPerm(int i, int j, int k, double relPermittivity, double relPermeability) {
    const auto c = IndexOf(i, j, k);
    if (c) {
        permittivity[*c] = relPermittivity;
        permeability[*c] = relPermeability;
    }
    return c.has_value();
}

bool FDTDCustom::SetCondOver(int i, int j, int k, double value) {
    const auto c = IndexOf(i, j, k);
    if (c)
        marks[*c].condOver = value;
    return c.has_value();
}

bool FDTDCustom::SetNormal(int i, int j, int k, double x, double y, double z) {
    const auto c = IndexOf(i, j, k);
    if (c)
        marks[*c].normal = {x, y, z};
    return c.has_value();
}

bool FDTDCustom::SetBound(int i, int j, int k, bool on) {
    const auto c = IndexOf(i, j, k);
    if (!c)
        return false;
    // A cell that no surface has crossed needs no entry.
    if (on)
        marks[*c].bound = true;
    else if (const auto mark = marks.find(*c); mark != marks.end())
        mark->second.bound = false;
    return true;
}

bool FDTDCustom::FillMaterial(double relPermittivity, double relPermeability, double value) {
    std::ranges::fill(permittivity, relPermittivity);
    std::ranges::fill(permeability, relPermeability);
    std::ranges::fill(conductivity, value);
    for (auto& [cell, mark] : marks)
        mark.bound = false;
    return true;
}

bool FDTDCustom::AddLossyLayer(layerDirection axis, double start, double end, int order) {
    if (!HasCells() || start == end || axis < LAYER_X || axis > LAYER_Z)
        return true;
    const double lo[] = {xMin, yMin, zMin};
    const double hi[] = {xMax, yMax, zMax};
    const int counts[] = {nx, ny, nz};
    if (axis == LAYER_Z && zMin == zMax)
        return true;
    const double width = (hi[axis] - lo[axis]) / counts[axis];
    const auto profile = [&](double s) {
        const double depth = end > start ? (s - start) / (end - start) : (start - s) / (start - end);
        const double value = std::pow(depth, order);
        // A negative order would make the start infinite, and a taper above 1 would turn E round.
        return std::isnan(value) ? 0.0 : std::clamp(value, 0.0, 1.0);
    };
    // Walking indices rather than coordinates reaches every row, whatever the rounding of the steps.
    for (int index = 0; index < counts[axis]; ++index) {
        const double s = lo[axis] + index * width;
        if (s < std::min(start, end) || s >= std::max(start, end))
            continue;
        const double value = profile(s);
        for (int i = 0; i < nx; ++i) {
            if (axis == LAYER_X && i != index)
                continue;
            for (int j = 0; j < ny; ++j) {
                if (axis == LAYER_Y && j != index)
                    continue;
                for (int k = 0; k < nz; ++k) {
                    if (axis == LAYER_Z && k != index)
                        continue;
                    double& cell = taper[*IndexOf(i, j, k)];
                    cell = std::max(cell, value);
                }
            }
        }
    }
    return true;
}
