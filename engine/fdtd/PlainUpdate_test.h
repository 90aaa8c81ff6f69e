#pragma once

#include <cmath>
#include <numbers>
#include <vector>

/// The update equations written out plainly, one cell record at a time, as the yardstick for the grid's own loops.
struct PlainCell {
    double E[3] = {};
    double H[3] = {};
    double permittivity = 0;
    double permeability = 0;
    double cond = 0;
    double taper = 0;
};

class PlainGrid {
public:
    PlainGrid(int nxIn, int nyIn, int nzIn, double dxIn)
        : nx(nxIn), ny(nyIn), nz(nzIn), dx(dxIn), cells(static_cast<std::size_t>(nx * ny * nz)) {}

    PlainCell& At(int i, int j, int k) { return cells[static_cast<std::size_t>(k + nz * (j + ny * i))]; }

    void Advance(double dt) {
        const double cH =
            std::exp(std::log(dt) - std::log(4 * std::numbers::pi) + std::log(1e7) - std::log(2.0) - std::log(dx));
        const double cE =
            std::exp(std::log(dt) - std::log(8.854187817) + std::log(1e12) - std::log(2.0) - std::log(dx));
        const double cJ = std::exp(std::log(dt) - std::log(8.854187817) + std::log(1e12));
        const bool threeD = nz > 1;
        const int kFirst = threeD ? 1 : 0;
        const int kEnd = threeD ? nz - 1 : 1;
        // d(X, axis of the field component, axis of the difference)
        const auto d = [&](int i, int j, int k, bool magnetic, int component, int along) {
            if (along == 2 && !threeD)
                return 0.0;
            const int di = along == 0, dj = along == 1, dk = along == 2;
            const PlainCell& up = At(i + di, j + dj, k + dk);
            const PlainCell& down = At(i - di, j - dj, k - dk);
            return magnetic ? up.H[component] - down.H[component] : up.E[component] - down.E[component];
        };
        for (int i = 1; i < nx - 1; ++i)
            for (int j = 1; j < ny - 1; ++j)
                for (int k = kFirst; k < kEnd; ++k) {
                    if ((i + j + k) % 2 != 0)
                        continue;
                    PlainCell& c = At(i, j, k);
                    const double mr = c.permeability;
                    c.H[0] = c.H[0] - cH * (d(i, j, k, false, 2, 1) - d(i, j, k, false, 1, 2)) / mr;
                    c.H[1] = c.H[1] - cH * (d(i, j, k, false, 0, 2) - d(i, j, k, false, 2, 0)) / mr;
                    c.H[2] = c.H[2] - cH * (d(i, j, k, false, 1, 0) - d(i, j, k, false, 0, 1)) / mr;
                }
        for (int i = 1; i < nx - 1; ++i)
            for (int j = 1; j < ny - 1; ++j)
                for (int k = kFirst; k < kEnd; ++k) {
                    if ((i + j + k) % 2 != 1)
                        continue;
                    PlainCell& c = At(i, j, k);
                    const double er = c.permittivity;
                    double J[3];
                    for (int axis = 0; axis < 3; ++axis)
                        J[axis] = c.cond * c.E[axis];
                    const double old[3] = {c.E[0], c.E[1], c.E[2]};
                    c.E[0] = old[0] + cE * (d(i, j, k, true, 2, 1) - d(i, j, k, true, 1, 2)) / er - cJ * J[0] / er -
                             c.taper * old[0];
                    c.E[1] = old[1] + cE * (d(i, j, k, true, 0, 2) - d(i, j, k, true, 2, 0)) / er - cJ * J[1] / er -
                             c.taper * old[1];
                    c.E[2] = old[2] + cE * (d(i, j, k, true, 1, 0) - d(i, j, k, true, 0, 1)) / er - cJ * J[2] / er -
                             c.taper * old[2];
                }
    }

    int nx, ny, nz;
    double dx;
    std::vector<PlainCell> cells;
};
