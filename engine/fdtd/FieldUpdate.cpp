// The time step and the filling for display: the grid's hot loops.

#include "engine/base/WorkerPool.h"
#include "engine/fdtd/FDTDCustom.h"

#include <cmath>
#include <numbers>

namespace {

constexpr int magneticParity = 0;
constexpr int electricParity = 1;

/// The first index from `from` on, stepping by 2, whose sum with `others` has the parity.
int FirstOfParity(int from, int others, int parity) {
    return (from + others) % 2 == parity ? from : from + 1;
}

} // namespace

template <class Part>
void FDTDCustom::Share(const Part& part) {
    const int rows = nx - 2;
    if (!pool || rows < 2) {
        part(1, nx - 1);
        return;
    }
    // The rows cost the same, and each thread keeps its rows from step to step, which a grid of a few tens of
    // megabytes then finds in the caches.
    pool->ForEachThread(static_cast<std::size_t>(rows), [&](std::size_t first, std::size_t end, std::size_t) {
        if (first < end)
            part(1 + static_cast<int>(first), 1 + static_cast<int>(end));
    });
}

// Every update is the equation as written, operation for operation, so that the plain form in the tests gives the same
// bits. Differences along z are written as zero in two dimensions for the same reason.
template <bool threeD>
void FDTDCustom::Sweep(bool magnetic, double cH, double cE, double cJ, int iFirst, int iEnd) {
    double* __restrict Ex = ex.data();
    double* __restrict Ey = ey.data();
    double* __restrict Ez = ez.data();
    double* __restrict Hx = hx.data();
    double* __restrict Hy = hy.data();
    double* __restrict Hz = hz.data();
    const double* __restrict mu = permeability.data();
    const double* __restrict eps = permittivity.data();
    const double* __restrict sigma = conductivity.data();
    const double* __restrict tau = taper.data();
    const std::size_t si = strideI;
    const std::size_t sj = strideJ;
    const int parity = magnetic ? magneticParity : electricParity;

    const auto magneticUpdate = [&](std::size_t c) {
        const double mr = mu[c];
        if constexpr (threeD) {
            Hx[c] = Hx[c] - cH * ((Ez[c + sj] - Ez[c - sj]) - (Ey[c + 1] - Ey[c - 1])) / mr;
            Hy[c] = Hy[c] - cH * ((Ex[c + 1] - Ex[c - 1]) - (Ez[c + si] - Ez[c - si])) / mr;
        } else {
            Hx[c] = Hx[c] - cH * ((Ez[c + sj] - Ez[c - sj]) - 0.0) / mr;
            Hy[c] = Hy[c] - cH * (0.0 - (Ez[c + si] - Ez[c - si])) / mr;
        }
        Hz[c] = Hz[c] - cH * ((Ey[c + si] - Ey[c - si]) - (Ex[c + sj] - Ex[c - sj])) / mr;
    };
    const auto electricUpdate = [&](std::size_t c) {
        const double er = eps[c];
        const double s = sigma[c];
        const double t = tau[c];
        const double x = Ex[c];
        const double y = Ey[c];
        const double z = Ez[c];
        const double jx = s * x;
        const double jy = s * y;
        const double jz = s * z;
        if constexpr (threeD) {
            Ex[c] = x + cE * ((Hz[c + sj] - Hz[c - sj]) - (Hy[c + 1] - Hy[c - 1])) / er - cJ * jx / er - t * x;
            Ey[c] = y + cE * ((Hx[c + 1] - Hx[c - 1]) - (Hz[c + si] - Hz[c - si])) / er - cJ * jy / er - t * y;
        } else {
            Ex[c] = x + cE * ((Hz[c + sj] - Hz[c - sj]) - 0.0) / er - cJ * jx / er - t * x;
            Ey[c] = y + cE * (0.0 - (Hz[c + si] - Hz[c - si])) / er - cJ * jy / er - t * y;
        }
        Ez[c] = z + cE * ((Hy[c + si] - Hy[c - si]) - (Hx[c + sj] - Hx[c - sj])) / er - cJ * jz / er - t * z;
    };

    for (int i = iFirst; i < iEnd; ++i) {
        if constexpr (threeD) {
            for (int j = 1; j < ny - 1; ++j) {
                const std::size_t row = si * static_cast<std::size_t>(i) + sj * static_cast<std::size_t>(j);
                const int kFirst = FirstOfParity(1, i + j, parity);
                if (magnetic) {
                    for (int k = kFirst; k < nz - 1; k += 2)
                        magneticUpdate(row + static_cast<std::size_t>(k));
                } else {
                    for (int k = kFirst; k < nz - 1; k += 2)
                        electricUpdate(row + static_cast<std::size_t>(k));
                }
            }
        } else {
            const std::size_t row = si * static_cast<std::size_t>(i);
            const int jFirst = FirstOfParity(1, i, parity);
            if (magnetic) {
                for (int j = jFirst; j < ny - 1; j += 2)
                    magneticUpdate(row + static_cast<std::size_t>(j));
            } else {
                for (int j = jFirst; j < ny - 1; j += 2)
                    electricUpdate(row + static_cast<std::size_t>(j));
            }
        }
    }
}

bool FDTDCustom::AdvanceFDTD(double dt) {
    if (!HasCells() || !(dt > 0) || !(dx > 0) || !std::isfinite(dt))
        return false;
    const bool threeD = nz > 1;
    if (nx < 3 || ny < 3 || (threeD && nz < 3))
        return true;
    // The factor 2 is the span of the central differences, two cells.
    const double lnDt = std::log(dt);
    const double lnDx = std::log(dx);
    const double lnEpsilon0Mantissa = std::log(8.854187817);
    const double cH = std::exp(lnDt - std::log(4 * std::numbers::pi) + std::log(1e7) - std::log(2.0) - lnDx);
    const double cE = std::exp(lnDt - lnEpsilon0Mantissa + std::log(1e12) - std::log(2.0) - lnDx);
    const double cJ = std::exp(lnDt - lnEpsilon0Mantissa + std::log(1e12));
    for (const bool magnetic : {true, false}) {
        if (threeD)
            Share([&](int first, int end) { Sweep<true>(magnetic, cH, cE, cJ, first, end); });
        else
            Share([&](int first, int end) { Sweep<false>(magnetic, cH, cE, cJ, first, end); });
    }
    return true;
}

template <bool threeD>
void FDTDCustom::FillRows(int iFirst, int iEnd) {
    const std::size_t si = strideI;
    const std::size_t sj = strideJ;
    const auto fill = [&](std::size_t c) {
        for (std::vector<double>* component : {&ex, &ey, &ez}) {
            double* e = component->data();
            if constexpr (threeD)
                e[c] = (e[c - si] + e[c + si] + e[c - sj] + e[c + sj] + e[c - 1] + e[c + 1]) / 6.0;
            else
                e[c] = (e[c - si] + e[c + si] + e[c - sj] + e[c + sj]) / 4.0;
        }
    };
    for (int i = iFirst; i < iEnd; ++i) {
        if constexpr (threeD) {
            for (int j = 1; j < ny - 1; ++j) {
                const std::size_t row = si * static_cast<std::size_t>(i) + sj * static_cast<std::size_t>(j);
                for (int k = FirstOfParity(1, i + j, magneticParity); k < nz - 1; k += 2)
                    fill(row + static_cast<std::size_t>(k));
            }
        } else {
            const std::size_t row = si * static_cast<std::size_t>(i);
            for (int j = FirstOfParity(1, i, magneticParity); j < ny - 1; j += 2)
                fill(row + static_cast<std::size_t>(j));
        }
    }
}

bool FDTDCustom::FillGapsToRender() {
    if (!HasCells())
        return true;
    const bool threeD = nz > 1;
    if (nx < 3 || ny < 3 || (threeD && nz < 3))
        return true;
    // B needs no filling here: a cell of odd sum reads it from its neighbours whenever it is asked.
    if (threeD)
        Share([&](int first, int end) { FillRows<true>(first, end); });
    else
        Share([&](int first, int end) { FillRows<false>(first, end); });
    return true;
}
