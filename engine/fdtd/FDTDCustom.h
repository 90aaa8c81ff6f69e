#pragma once

#include "engine/geometry/Vec3.h"
#include "engine/parameters/ParamValue.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class WorkerPool;

/// SI units throughout: metres, seconds, V/m, A/m, T, S/m. Permittivity and permeability are relative.
namespace fdtd {
inline constexpr double mu0 = 1.2566370614359173e-6;      ///< H/m, 4 pi 1e-7
inline constexpr double epsilon0 = 8.854187816999999e-12; ///< F/m, 8.854187817e-12 rounded once
} // namespace fdtd

/// One cell as read back from the grid. B, D and J are not kept by the grid but follow from its state: B = mu0 mur H,
/// D = epsilon0 epsr E and J = sigma E. No step reads any of the three (the current a step subtracts is worked out
/// from the E it starts from), so none can be set; J here is the current of the E the cell holds now. A cell of odd
/// index sum carries no live H, so its B is the mean of its face neighbours', which is what the drawing shows there.
struct FieldElement {
    double GetEMag() const { return Length(E); }
    double GetBMag() const { return Length(B); }

    Vec3 E, B, D, H, J;
    Vec3 normal;        ///< Of the material surface that crosses the cell.
    bool bound = false; ///< A material surface crosses the cell.
    double permittivity = 0.0;
    double permeability = 0.0;
    double taper = 0.0; ///< The fraction of E that the absorbing layer removes at every electric half-step.
    double cond = 0.0;
    double condOver = 0.0; ///< The conductivity of the material whose surface crosses the cell.
};

/// A straight line of imposed electric field, centred on the point it is set at.
struct FieldLine {
    Vec3 direction;                                     ///< The line's axis; only its sense matters.
    double length = 0.0;                                ///< m
    double wavelength = 0.0;                            ///< m
    Vec3 amplitude;                                     ///< V/m
    eParamValue distribution = PV_DISTRIBUTION_UNIFORM; ///< Or PV_DISTRIBUTION_SINUSOIDAL along the line.
};

/// A square of imposed electric field, through the point it is set at.
struct FieldPlane {
    Vec3 normal;
    Vec3 amplitude; ///< V/m
};

enum layerDirection { LAYER_X = 0, LAYER_Y = 1, LAYER_Z = 2 };

/// A box of cells in which the electromagnetic field is stepped in time.
///
/// All fields live on one grid and are updated as a checkerboard: cells with an even index sum i + j + k take the
/// magnetic half-step, then those with an odd sum take the electric one, each from central differences over its two
/// face neighbours. So a cell carries a live H when its sum is even and a live E when odd; the other field is whatever
/// was left there, and no update reads it. The outermost cells are never updated. With one cell along z the grid is
/// two-dimensional and differences along z are zero.
///
/// Cell (i, j, k) covers [xMin + i (xMax - xMin) / nx, ...) along x, and likewise along y and z; the cells are cubes of
/// edge dx = (xMax - xMin) / nx, which the update uses whatever the other extents.
///
/// Each quantity is a flat array over the cells, z fastest, so a step is two sweeps in place. Threads may share a
/// sweep: a cell's update reads only cells of the other parity, so the result does not depend on their number.
class FDTDCustom {
public:
    FDTDCustom();
    ~FDTDCustom();
    FDTDCustom(const FDTDCustom&) = delete;
    FDTDCustom& operator=(const FDTDCustom&) = delete;

    // Size

    /// Does not change the cell size, so it comes before SetArrayDimensions.
    bool SetArrayLimits(double xMinIn, double xMaxIn, double yMinIn, double yMaxIn, double zMinIn, double zMaxIn);
    bool SetArrayDimensions(int nxIn, int nyIn, int nzIn);
    /// Makes the cells anew with E and H set to the value and every material value 0. False, leaving no cells, when a
    /// count is not positive, the count of cells overflows, or the memory cannot be had.
    [[nodiscard]] bool InitialiseArray(double x, double y, double z);
    [[nodiscard]] bool InitialiseArray(double value) { return InitialiseArray(value, value, value); }
    /// Zeroes the fields; materials, tapers and surface marks stay.
    bool ResetArray();
    bool HasCells() const { return cellCount > 0; }
    std::size_t CellCount() const { return cellCount; }
    /// Steps share out their cells among this many threads, 1 at least.
    void SetThreadCount(int threads);

    // Positions

    /// On every axis min <= value <= max, or that axis has no extent.
    bool pointInArea(double x, double y, double z) const;
    bool pointInArea(const Vec3& p) const { return pointInArea(p.x, p.y, p.z); }
    /// The cell of a position, clamped into the grid. False only when the grid has an axis of no extent and the
    /// position lies outside on another.
    bool getElementIndices(double x, double y, double z, int& i, int& j, int& k) const;
    bool getElementIndices(const Vec3& p, int& i, int& j, int& k) const {
        return getElementIndices(p.x, p.y, p.z, i, j, k);
    }
    /// The cell of a position that lies in the grid (any z in a two-dimensional one); none outside.
    std::optional<std::size_t> CellInside(const Vec3& p) const;

    // Reading. Indices are clamped into the grid, which must have cells.

    FieldElement Cell(int i, int j, int k) const;
    FieldElement CellAt(const Vec3& p) const;
    Vec3 E(int i, int j, int k) const;
    Vec3 B(int i, int j, int k) const;

    // Writing one cell. False, writing nothing, for a cell outside the grid.

    bool SetE(int i, int j, int k, double x, double y, double z);
    bool SetCond(int i, int j, int k, double conductivity);
    bool SetCondOver(int i, int j, int k, double conductivity);
    bool SetTaper(int i, int j, int k, double fraction);
    bool SetBound(int i, int j, int k, bool on);
    bool SetNormal(int i, int j, int k, double x, double y, double z);
    bool SetPerm(int i, int j, int k, double permittivity, double permeability);
    /// Every cell gets the material, and no cell is crossed by a surface any more.
    bool FillMaterial(double permittivity, double permeability, double conductivity);

    // Imposing E at positions. Positions outside the grid write nothing (any z passes in a two-dimensional grid).

    bool SetE(const Vec3& p, double x, double y, double z);
    /// Samples about half a cell apart from one end to the other; a segment shorter than that has one, at its centre.
    bool SetE(const Vec3& from, const Vec3& to, double x, double y, double z);
    /// The 2 x 2 x 2 cells from the one at the position up (2 x 2 in a two-dimensional grid): one cell of each of the
    /// interleaved grids.
    bool SetECube(const Vec3& p, double x, double y, double z);
    bool SetELine(const Vec3& centre, const FieldLine& line);
    /// A square of side twice the grid's x extent, centred on the point.
    bool SetEPlane(const Vec3& p, const FieldPlane& plane);

    /// Raises the taper over a layer from `start` to `end` along the axis, to the profile ((s - start) / (end -
    /// start))^order: 0 at the start, rising towards 1 at the end. Layers combine by their larger taper. The profile is
    /// taken at the lower edge of each cell and kept within [0, 1].
    bool AddLossyLayer(layerDirection axis, double start, double end, int order);

    // Time

    /// One step of dt seconds. False, changing nothing, when dt or the cell size is not positive or there are no cells.
    bool AdvanceFDTD(double dt);
    /// Gives each cell of even index sum the mean E of its face neighbours, for drawing; later steps do not read it.
    bool FillGapsToRender();

    int nx = 0, ny = 0, nz = 0;
    double xMin = 0.0, xMax = 1.0, dx = 0.0;
    double yMin = 0.0, yMax = 1.0, dy = 0.0;
    double zMin = 0.0, zMax = 1.0, dz = 0.0;

private:
    struct SurfaceMark {
        Vec3 normal;
        double condOver = 0.0;
        bool bound = false;
    };

    std::optional<std::size_t> IndexOf(int i, int j, int k) const;
    std::size_t ClampedIndex(int i, int j, int k) const;
    Vec3 OwnB(std::size_t c) const;
    void Release();
    void WriteE(std::size_t c, double x, double y, double z);
    template <bool threeD>
    void Sweep(bool magnetic, double cH, double cE, double cJ, int iFirst, int iEnd);
    template <bool threeD>
    void FillRows(int iFirst, int iEnd);
    /// Runs the part for each share of the interior rows along x.
    template <class Part>
    void Share(const Part& part);

    std::size_t cellCount = 0;
    std::size_t strideI = 0; ///< ny nz
    std::size_t strideJ = 0; ///< nz
    std::vector<double> ex, ey, ez, hx, hy, hz;
    std::vector<double> permittivity, permeability, conductivity, taper;
    std::unordered_map<std::size_t, SurfaceMark> marks; ///< Only cells that a surface has been marked on.
    int threadCount = 1;
    std::unique_ptr<WorkerPool> pool;
};
