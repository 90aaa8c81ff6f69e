#include "engine/fdtd/FDTDCustom.h"
#include "engine/fdtd/PlainUpdate_test.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <numbers>
#include <random>
#include <tuple>

namespace {

/// Vacuum grid of 1 mm cells from the origin, materials loaded.
std::unique_ptr<FDTDCustom> VacuumGrid(int nx, int ny, int nz, double cellM = 1e-3) {
    auto grid = std::make_unique<FDTDCustom>();
    grid->SetArrayLimits(0, nx * cellM, 0, ny * cellM, 0, nz == 1 ? 0.0 : nz * cellM);
    grid->SetArrayDimensions(nx, ny, nz);
    EXPECT_TRUE(grid->InitialiseArray(0.0));
    grid->FillMaterial(1.0, 1.0, 0.0);
    return grid;
}

constexpr double picosecond = 1e-12;

TEST(FDTDCustomTest, OneStepFromASingleCellGivesTheWorkedValues) {
    const auto grid = VacuumGrid(11, 11, 1);
    grid->SetE(4, 5, 0, 0, 0, 1);
    ASSERT_TRUE(grid->AdvanceFDTD(picosecond));
    EXPECT_NEAR(grid->Cell(5, 5, 0).H.y, -3.97887e-4, 5e-10);
    EXPECT_NEAR(grid->Cell(3, 5, 0).H.y, 3.97887e-4, 5e-10);
    EXPECT_NEAR(grid->Cell(4, 5, 0).E.z, 0.910124, 5e-7);
    EXPECT_NEAR(grid->Cell(6, 5, 0).E.z, 0.0224689, 5e-8);
    // The derived quantities of a live cell.
    EXPECT_DOUBLE_EQ(grid->Cell(5, 5, 0).B.y, fdtd::mu0 * -grid->Cell(3, 5, 0).H.y);
    EXPECT_DOUBLE_EQ(grid->Cell(4, 5, 0).D.z, fdtd::epsilon0 * grid->Cell(4, 5, 0).E.z);
}

/// Ez = sin(pi i / 20) on the grid of Ez cells of a 21 x 21 grid: its lowest mode between the walls at i = 0 and 20.
struct StandingWave {
    explicit StandingWave(bool fillBetween) : grid(VacuumGrid(21, 21, 1)) {
        for (int i = 2; i < 20; i += 2)
            for (int j = 1; j < 20; j += 2)
                grid->SetE(i, j, 0, 0, 0, std::sin(std::numbers::pi * i / 20));
        double previous = grid->Cell(10, 9, 0).E.z;
        for (int step = 1; step <= 2000; ++step) {
            grid->AdvanceFDTD(picosecond);
            if (fillBetween && step % 7 == 0)
                grid->FillGapsToRender();
            for (int i = 2; i < 20; i += 2)
                for (int j = 1; j < 20; j += 2)
                    largest = std::max(largest, std::abs(grid->Cell(i, j, 0).E.z));
            const double now = grid->Cell(10, 9, 0).E.z;
            if ((previous > 0) != (now > 0))
                crossings.push_back((step - 1 + previous / (previous - now)) * picosecond);
            previous = now;
        }
    }

    double FrequencyHz() const { return (crossings.size() - 1) / 2.0 / (crossings.back() - crossings.front()); }

    std::unique_ptr<FDTDCustom> grid;
    std::vector<double> crossings;
    double largest = 0;
};

TEST(FDTDCustomTest, AStandingWaveOscillatesAtTheFrequencyOfTheDifferenceEquations) {
    const StandingWave wave(false);
    // Leapfrog over central differences two cells wide: sin(w dt / 2) / (dt / 2) = c sin(k dx) / dx.
    const double c = 1 / std::sqrt(fdtd::mu0 * fdtd::epsilon0);
    const double k = std::numbers::pi / 20e-3;
    const double theoryHz =
        2 * std::asin(c * picosecond / 2 * std::sin(k * 1e-3) / 1e-3) / picosecond / (2 * std::numbers::pi);
    EXPECT_NEAR(theoryHz, 7.465e9, 0.5e6);
    EXPECT_NEAR(wave.FrequencyHz(), 7.465e9, 0.5e6);
    EXPECT_NEAR(wave.FrequencyHz(), theoryHz, 1e-5 * theoryHz);
    EXPECT_LT(wave.largest, 1.001);
    EXPECT_GT(wave.largest, 0.999);

    // Filling the gaps for display in between leaves every live value as it was.
    const StandingWave filled(true);
    for (int i = 1; i < 20; ++i) {
        for (int j = 1; j < 20; ++j) {
            const FieldElement plain = wave.grid->Cell(i, j, 0);
            const FieldElement shown = filled.grid->Cell(i, j, 0);
            if ((i + j) % 2 == 1)
                EXPECT_EQ(plain.E.z, shown.E.z) << i << ", " << j;
            else
                EXPECT_TRUE(plain.H == shown.H) << i << ", " << j;
        }
    }
}

/// Random fields and materials, in both grids, then steps; every live value must agree to the last bit.
void ExpectSameAsPlainUpdate(int nx, int ny, int nz, int threads) {
    std::mt19937 random(nx * 10000 + ny * 100 + nz);
    std::uniform_real_distribution<double> field(-1, 1);
    std::uniform_real_distribution<double> material(1, 6);
    std::uniform_real_distribution<double> loss(0, 0.3);
    FDTDCustom grid;
    grid.SetArrayLimits(-0.05, 0.05, -0.1, 0.1, nz == 1 ? 0.0 : -0.02, nz == 1 ? 0.0 : 0.02);
    grid.SetArrayDimensions(nx, ny, nz);
    ASSERT_TRUE(grid.InitialiseArray(0.0));
    grid.SetThreadCount(threads);
    PlainGrid plain(nx, ny, nz, grid.dx);
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                PlainCell& cell = plain.At(i, j, k);
                cell = {{field(random), field(random), field(random)},
                        {},
                        material(random),
                        material(random),
                        loss(random),
                        loss(random)};
                grid.SetE(i, j, k, cell.E[0], cell.E[1], cell.E[2]);
                grid.SetPerm(i, j, k, cell.permittivity, cell.permeability);
                grid.SetCond(i, j, k, cell.cond);
                grid.SetTaper(i, j, k, cell.taper);
            }
        }
    }
    for (int step = 0; step < 25; ++step) {
        ASSERT_TRUE(grid.AdvanceFDTD(3e-12));
        plain.Advance(3e-12);
    }
    int compared = 0;
    for (int i = 0; i < nx; ++i) {
        for (int j = 0; j < ny; ++j) {
            for (int k = 0; k < nz; ++k) {
                const FieldElement cell = grid.Cell(i, j, k);
                const PlainCell& expected = plain.At(i, j, k);
                for (int axis = 0; axis < 3; ++axis) {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(cell.E[axis]),
                              std::bit_cast<std::uint64_t>(expected.E[axis]))
                        << "E at " << i << ", " << j << ", " << k << " with " << threads << " threads";
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(cell.H[axis]),
                              std::bit_cast<std::uint64_t>(expected.H[axis]))
                        << "H at " << i << ", " << j << ", " << k << " with " << threads << " threads";
                }
                ++compared;
            }
        }
    }
    EXPECT_EQ(compared, nx * ny * nz);
}

TEST(FDTDCustomTest, StepsGiveTheBitsOfThePlainEquationsForAnyNumberOfThreads) {
    const struct { int nx, ny, nz; } sizes[] = {{7, 6, 5}, {9, 4, 8}, {12, 9, 1}, {5, 11, 1}};
    for (const auto& size : sizes) {
        for (const int threads : {1, 2, 3, 7}) {
            SCOPED_TRACE(testing::Message() << size.nx << " x " << size.ny << " x " << size.nz);
            ExpectSameAsPlainUpdate(size.nx, size.ny, size.nz, threads);
        }
    }
}

TEST(FDTDCustomTest, AGridWithoutInteriorCellsDoesNotChange) {
    for (const auto& [nx, ny, nz] : {std::tuple{5, 5, 2}, {2, 5, 5}, {5, 2, 1}, {1, 1, 1}}) {
        auto grid = VacuumGrid(nx, ny, nz);
        grid->SetE(nx - 1, ny - 1, nz - 1, 1, 2, 3);
        EXPECT_TRUE(grid->AdvanceFDTD(picosecond));
        EXPECT_TRUE(grid->Cell(nx - 1, ny - 1, nz - 1).E == Vec3(1, 2, 3));
        EXPECT_TRUE(grid->Cell(0, 0, 0).H == Vec3());
    }
}

TEST(FDTDCustomTest, RefusesCountsAndStepsItCannotUse) {
    const int huge = std::numeric_limits<int>::max();
    for (const auto& [nx, ny, nz] : {std::tuple{0, 5, 5}, {5, -1, 5}, {5, 5, 0}, {huge, huge, huge}, {huge, huge, 1}}) {
        FDTDCustom grid;
        grid.SetArrayDimensions(nx, ny, nz);
        EXPECT_FALSE(grid.InitialiseArray(0.0)) << nx << " x " << ny << " x " << nz;
        EXPECT_FALSE(grid.HasCells());
        EXPECT_FALSE(grid.AdvanceFDTD(picosecond));
        EXPECT_FALSE(grid.SetE(0, 0, 0, 1, 1, 1));
        EXPECT_TRUE(grid.SetECube({0.5, 0.5, 0.5}, 1, 1, 1));
    }

    auto grid = VacuumGrid(5, 5, 5);
    grid->SetE(2, 2, 1, 0, 0, 1);
    for (const double dt : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(grid->AdvanceFDTD(dt)) << dt;
    EXPECT_TRUE(grid->Cell(2, 2, 1).E == Vec3(0, 0, 1));
    EXPECT_TRUE(grid->Cell(2, 1, 1).H == Vec3());
    EXPECT_FALSE(grid->SetE(5, 0, 0, 1, 1, 1));
    EXPECT_FALSE(grid->SetPerm(0, -1, 0, 1, 1));
    EXPECT_FALSE(grid->SetBound(0, 0, 5, true));
}

TEST(FDTDCustomTest, MapsPositionsToCells) {
    FDTDCustom grid;
    grid.SetArrayLimits(-1, 1, -2, 2, -0.5, 0.5);
    grid.SetArrayDimensions(10, 8, 4);
    ASSERT_TRUE(grid.InitialiseArray(0.0));
    EXPECT_DOUBLE_EQ(grid.dx, 0.2);
    EXPECT_DOUBLE_EQ(grid.dz, 0.2); // cubes, whatever the other extents
    const struct {
        Vec3 p;
        int i, j, k;
        bool inside;
    } cases[] = {
        {{-1, -2, -0.5}, 0, 0, 0, true},     {{0.99, 1.99, 0.49}, 9, 7, 3, true},
        {{-1.1, 0, 0}, 0, 4, 2, true}, // less than a cell below the grid still truncates to cell 0
        {{-1.3, 0, 0}, 0, 4, 2, false},      {{1, 0, 0}, 9, 4, 2, false},
        {{0.05, -2.6, 0.3}, 5, 0, 3, false}, {{0, 0, 7}, 5, 4, 3, false},
    };
    for (const auto& c : cases) {
        int i = -1;
        int j = -1;
        int k = -1;
        EXPECT_TRUE(grid.getElementIndices(c.p, i, j, k)); // three extents: always an edge cell
        EXPECT_EQ(std::tuple(i, j, k), std::tuple(c.i, c.j, c.k)) << c.p.x << " " << c.p.y << " " << c.p.z;
        EXPECT_EQ(grid.CellInside(c.p).has_value(), c.inside) << c.p.x << " " << c.p.y << " " << c.p.z;
    }
    EXPECT_TRUE(grid.pointInArea(1, 2, 0.5));
    EXPECT_FALSE(grid.pointInArea(1.0001, 0, 0));

    // A flat z extent accepts any z, and reports a position outside on the other axes.
    grid.SetArrayLimits(-1, 1, -2, 2, 0, 0);
    grid.SetArrayDimensions(10, 8, 1);
    ASSERT_TRUE(grid.InitialiseArray(0.0));
    int i = -1;
    int j = -1;
    int k = -1;
    EXPECT_TRUE(grid.getElementIndices(0.5, 0.5, 9, i, j, k));
    EXPECT_EQ(std::tuple(i, j, k), std::tuple(7, 5, 0));
    EXPECT_FALSE(grid.getElementIndices(3, 0.5, 0, i, j, k));
    EXPECT_TRUE(grid.pointInArea(0, 0, 42));

    // The limits may change after the counts: positions map anew, the cell size stays.
    grid.SetArrayLimits(0, 4, -2, 2, 0, 0);
    EXPECT_DOUBLE_EQ(grid.dx, 0.2);
    EXPECT_TRUE(grid.getElementIndices(3.9, 0, 0, i, j, k));
    EXPECT_EQ(i, 9);
}

/// The cells of a grid whose E is not zero, with the value of the first.
std::map<std::tuple<int, int, int>, Vec3> Written(const FDTDCustom& grid) {
    std::map<std::tuple<int, int, int>, Vec3> written;
    for (int i = 0; i < grid.nx; ++i)
        for (int j = 0; j < grid.ny; ++j)
            for (int k = 0; k < grid.nz; ++k)
                if (const Vec3 e = grid.Cell(i, j, k).E; !(e == Vec3()))
                    written[{i, j, k}] = e;
    return written;
}

TEST(FDTDCustomTest, ImposesBlocksOnlyInsideTheGrid) {
    for (const int nz : {1, 10}) {
        SCOPED_TRACE(nz);
        auto grid = VacuumGrid(10, 10, nz);
        grid->SetECube({4.5e-3, 2.5e-3, nz == 1 ? 0.0 : 7.5e-3}, 1, 2, 3);
        const auto block = Written(*grid);
        EXPECT_EQ(block.size(), nz == 1 ? 4u : 8u);
        EXPECT_TRUE(block.contains({5, 3, nz == 1 ? 0 : 8}));

        grid->ResetArray();
        grid->SetECube({9.5e-3, 9.5e-3, nz == 1 ? 0.0 : 9.5e-3}, 1, 2, 3);
        EXPECT_EQ(Written(*grid).size(), 1u); // only the corner cell lies in the grid

        // A distant source, or one on the far side of a face, reaches no cell.
        grid->ResetArray();
        for (const Vec3& far : {Vec3(50, 5e-3, 5e-3), Vec3(-1e-3 - 1e-9, 5e-3, 5e-3), Vec3(5e-3, 10.1e-3, 5e-3)}) {
            grid->SetECube(far, 1, 1, 1);
            grid->SetE(far, 1, 1, 1);
            grid->SetELine(far, {{0, 0, 1}, 3e-3, 6e-3, {0, 0, 1}, PV_DISTRIBUTION_UNIFORM});
        }
        EXPECT_TRUE(Written(*grid).empty());
    }
}

TEST(FDTDCustomTest, ImposesLinesAlongTheirAxis) {
    auto grid = VacuumGrid(40, 40, 1);
    // Ten cells long: ten samples from 25.5 mm down to 15.5 mm, each a 2 x 2 block.
    grid->SetELine({20.5e-3, 20.5e-3, 0}, {{0, 1, 0}, 10e-3, 20e-3, {0, 0, 2}, PV_DISTRIBUTION_UNIFORM});
    auto written = Written(*grid);
    for (int j = 13; j <= 28; ++j)
        EXPECT_EQ(written.contains({20, j, 0}), j >= 15 && j <= 26) << j;
    EXPECT_TRUE(written.at({21, 25, 0}) == Vec3(0, 0, 2));

    // A half-wave line with a sinusoidal distribution: -sin(2 pi (L/2 - |m|) / lambda) at m = s - 5 mm for sample s,
    // which lies at 25.5 - 10 s / 9 mm. A cell keeps the value of the last block written over it.
    grid->ResetArray();
    grid->SetELine({20.5e-3, 20.5e-3, 0}, {{0, 1, 0}, 10e-3, 20e-3, {0, 0, 1}, PV_DISTRIBUTION_SINUSOIDAL});
    written = Written(*grid);
    const struct {
        int j;
        double value;
    } samples[] = {{25, -std::sin(std::numbers::pi * 0.1)},
                   {21, -std::sin(std::numbers::pi * 0.4)},
                   {20, -1.0},
                   {17, -std::sin(std::numbers::pi * 0.2)}};
    for (const auto& sample : samples)
        EXPECT_NEAR(written.at({20, sample.j, 0}).z, sample.value, 1e-12) << sample.j;

    // Under two cells long, a sinusoidal line imposes the full amplitude.
    grid->ResetArray();
    grid->SetELine({20.5e-3, 20.5e-3, 0}, {{1, 0, 0}, 1.9e-3, 4e-3, {0, 0, 3}, PV_DISTRIBUTION_SINUSOIDAL});
    for (const auto& [cell, value] : Written(*grid))
        EXPECT_TRUE(value == Vec3(0, 0, 3));

    // A line two kilometres long across the grid, two million cells: it writes the whole column of blocks it crosses
    // and nothing else, on a flat grid and through a deep one.
    for (const int nz : {1, 6}) {
        auto crossed = VacuumGrid(40, 40, nz);
        const double z = nz == 1 ? 0.0 : 2.5e-3;
        crossed->SetELine({20.5e-3, 20.5e-3, z}, {{0, 1, 0}, 2000.0, 1.0, {0, 0, 5}, PV_DISTRIBUTION_UNIFORM});
        written = Written(*crossed);
        EXPECT_EQ(written.size(), 40u * 2 * (nz == 1 ? 1 : 2)) << nz;
        for (int j = 0; j < 40; ++j)
            EXPECT_TRUE(written.contains({20, j, nz == 1 ? 0 : 2}) && written.contains({21, j, nz == 1 ? 0 : 3})) << j;
        // And a segment as long, half a cell between samples.
        crossed->ResetArray();
        crossed->SetE(Vec3{-1000.0, 7.5e-3, z}, Vec3{1000.0, 7.5e-3, z}, 1, 0, 0);
        written = Written(*crossed);
        EXPECT_EQ(written.size(), 40u) << nz;
        for (int i = 0; i < 40; ++i)
            EXPECT_TRUE(written.contains({i, 7, nz == 1 ? 0 : 2})) << i;
    }

    // One without a length or a direction is imposed at its centre.
    for (const FieldLine& line : {FieldLine{{1, 0, 0}, 0.0, 1e-3, {1, 0, 0}}, FieldLine{{}, 5e-3, 1e-3, {1, 0, 0}}}) {
        grid->ResetArray();
        grid->SetELine({20.5e-3, 20.5e-3, 0}, line);
        written = Written(*grid);
        EXPECT_EQ(written.size(), 4u);
        EXPECT_TRUE(written.contains({20, 20, 0}));
    }
}

TEST(FDTDCustomTest, ImposesSegmentsAndPlanes) {
    auto grid = VacuumGrid(20, 20, 1);
    grid->SetE(Vec3{2.5e-3, 3.5e-3, 0}, Vec3{12.5e-3, 3.5e-3, 0}, 0, 1, 0);
    auto written = Written(*grid);
    EXPECT_EQ(written.size(), 11u);
    EXPECT_TRUE(written.contains({2, 3, 0}) && written.contains({12, 3, 0}));
    grid->ResetArray();
    grid->SetE(Vec3{2.5e-3, 3.5e-3, 0}, Vec3{2.7e-3, 3.5e-3, 0}, 0, 1, 0); // shorter than half a cell
    EXPECT_EQ(Written(*grid).size(), 1u);

    // A plane with normal x through x = 7.5 mm covers the whole column of cells 7 and 8.
    grid->ResetArray();
    grid->SetEPlane({7.5e-3, 10e-3, 0}, {{1, 0, 0}, {0, 0, 1}});
    written = Written(*grid);
    EXPECT_EQ(written.size(), 40u);
    for (int j = 0; j < 20; ++j)
        EXPECT_TRUE(written.contains({7, j, 0}) && written.contains({8, j, 0})) << j;
}

TEST(FDTDCustomTest, AddsAbsorbingLayersByTheirProfile) {
    FDTDCustom grid;
    grid.SetArrayLimits(-0.5, 0.5, -0.5, 0.5, -0.5, 0.5);
    grid.SetArrayDimensions(10, 10, 10);
    ASSERT_TRUE(grid.InitialiseArray(0.0));
    // Order 2 from 0.2 to 0.5: cells 7, 8 and 9 start at 0.2, 0.3 and 0.4.
    grid.AddLossyLayer(LAYER_X, 0.2, 0.5, 2);
    // Reversed ends and an order of 0 on y: taper 1 throughout, so overlaps keep the larger.
    grid.AddLossyLayer(LAYER_Y, -0.3, -0.5, 0);
    const struct {
        int i, j, k;
        double taper;
    } cases[] = {{6, 5, 5, 0.0}, {7, 5, 5, 0.0},     {8, 3, 9, 1.0 / 9}, {9, 0, 0, 1.0},
                 {9, 1, 0, 1.0}, {9, 2, 0, 4.0 / 9}, {5, 0, 5, 1.0},     {5, 2, 5, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(grid.Cell(c.i, c.j, c.k).taper, c.taper, 1e-12) << c.i << ", " << c.j << ", " << c.k;

    // Nothing for a layer without thickness; a negative order stays within what a taper can be.
    grid.AddLossyLayer(LAYER_Z, 0.1, 0.1, 3);
    EXPECT_EQ(grid.Cell(5, 5, 6).taper, 0.0);
    grid.AddLossyLayer(LAYER_Z, 0.0, 0.5, -2);
    EXPECT_EQ(grid.Cell(5, 5, 5).taper, 1.0);
    EXPECT_EQ(grid.Cell(5, 5, 9).taper, 1.0);
    EXPECT_EQ(grid.Cell(5, 5, 4).taper, 0.0);

    // A flat grid has no z layers.
    auto flat = VacuumGrid(10, 10, 1);
    flat->AddLossyLayer(LAYER_Z, -1, 1, 1);
    EXPECT_EQ(flat->Cell(5, 5, 0).taper, 0.0);

    // Resetting keeps the materials and the tapers; initialising clears them.
    grid.SetPerm(3, 3, 3, 4, 2);
    grid.SetE(3, 3, 3, 1, 1, 1);
    grid.ResetArray();
    EXPECT_TRUE(grid.Cell(3, 3, 3).E == Vec3());
    EXPECT_EQ(grid.Cell(3, 3, 3).permittivity, 4);
    EXPECT_EQ(grid.Cell(9, 1, 3).taper, 1.0);
    ASSERT_TRUE(grid.InitialiseArray(0.0));
    EXPECT_EQ(grid.Cell(3, 3, 3).permittivity, 0);
    EXPECT_EQ(grid.Cell(9, 1, 3).taper, 0.0);
}

/// Ez = a pulse along x on a line of cells one interior cell across, so that it is a plane wave.
struct PlaneWaveLine {
    static constexpr int cells = 1200;
    static constexpr double widthCells = 12;
    static constexpr double cellM = 1e-3;
    static constexpr double stepS = 1e-12;

    PlaneWaveLine() : grid(VacuumGrid(cells, 3, 3, cellM)) {
        for (int i = 1; i < cells - 1; ++i) {
            const double offset = (i - 300) / widthCells;
            grid->SetE(i, 1, 1, 0, 0, std::exp(-offset * offset / 2));
        }
    }

    /// The largest |Ez| of the pulse that runs up in x, and its cell.
    std::pair<double, int> Peak() const {
        std::pair<double, int> peak{0, 0};
        for (int i = 301; i < cells - 1; i += 2)
            peak = std::max(peak, {std::abs(grid->Cell(i, 1, 1).E.z), i});
        return peak;
    }

    std::unique_ptr<FDTDCustom> grid;
};

TEST(FDTDCustomTest, APlaneWaveCrossesVacuumWithItsAmplitude) {
    PlaneWaveLine line;
    // The pulse splits into halves running either way; the one running up crosses 300 cells in 1000 steps.
    for (int step = 1; step <= 1000; ++step) {
        line.grid->AdvanceFDTD(PlaneWaveLine::stepS);
        if (step % 100 == 0) {
            const auto [amplitude, cell] = line.Peak();
            EXPECT_NEAR(amplitude, 0.5, 0.005) << "after " << step << " steps";
            EXPECT_NEAR(cell, 300 + 0.2998 * step, 2) << "after " << step << " steps";
        }
    }
}

TEST(FDTDCustomTest, APlaneWaveDecaysInALossyLayerAsItsProfilePredicts) {
    // A wave packet, 24 cells a wavelength: a plain pulse would carry a steady part, which a loss does not let travel.
    constexpr int cells = 1200;
    constexpr double wavelengthCells = 24;
    constexpr double widthCells = 48;
    const auto grid = VacuumGrid(cells, 3, 3);
    for (int i = 1; i < cells - 1; ++i) {
        const double offset = i - 300;
        grid->SetE(i, 1, 1, 0, 0,
                   std::cos(2 * std::numbers::pi * offset / wavelengthCells) *
                       std::exp(-offset * offset / (2 * widthCells * widthCells)));
    }
    // A linear layer from cell 500 that would reach 1 far beyond the grid.
    grid->AddLossyLayer(LAYER_X, 0.5, 40.5, 1);

    // Only E loses the taper at each step, and it holds half the energy: the amplitude falls by tau / 2 a step, so by
    // tau / (2 v) a cell, at the speed v of the packet in cells a step. That is the group speed of the difference
    // equations, sin(w dt / 2) = (S / 2) sin(k dx) with S = c dt / dx.
    const double courant = picosecond / std::sqrt(fdtd::mu0 * fdtd::epsilon0) / 1e-3;
    const double kdx = 2 * std::numbers::pi / wavelengthCells;
    const double cellsPerStep =
        courant * std::cos(kdx) / std::sqrt(1 - courant * courant * std::sin(kdx) * std::sin(kdx) / 4);

    // The amplitude at a cell is the largest |Ez| that passes it.
    const int probes[] = {451, 551, 601, 701, 801};
    std::map<int, double> largest;
    for (int step = 1; step <= 2200; ++step) {
        grid->AdvanceFDTD(picosecond);
        for (const int probe : probes)
            largest[probe] = std::max(largest[probe], std::abs(grid->Cell(probe, 1, 1).E.z));
    }
    EXPECT_NEAR(largest[451], 0.5, 0.005);
    for (const int probe : probes) {
        double exponent = 0;
        for (int i = 500; i < probe; ++i)
            exponent += grid->Cell(i, 1, 1).taper / (2 * cellsPerStep);
        EXPECT_NEAR(largest[probe] / largest[451], std::exp(-exponent), 0.01 * std::exp(-exponent)) << probe;
    }
    EXPECT_LT(largest[801], 0.1); // well into the layer
}

} // namespace
