// The FDTD pass: at time 0 each volume's grid takes the materials of the scene's volumes and a zero field; at a later
// time it is stepped to that time, with every source imposing its field before each step.
//
// Everything happens in the grid's own frame: source positions and directions are mapped into it, and cell points are
// mapped out of it before a scene volume is asked about them.

#include "engine/base/Logging.h"
#include "engine/base/StopRequest.h"
#include "engine/evaluation/SimEvaluation.h"
#include "engine/fdtd/FDTDWrapper.h"
#include "engine/geometry/Layout.h"
#include "engine/propagation/EMSource.h"
#include "engine/structures/Medium.h"
#include "engine/surfaces/Volume.h"

#include <cmath>

namespace {

/// The cells of a grid, per axis from first to end (exclusive).
struct CellRange {
    std::array<int, 3> first = {};
    std::array<int, 3> end = {};
};

CellRange AllCells(const FDTDCustom& grid) {
    return {{0, 0, 0}, {grid.nx, grid.ny, grid.nz}};
}

/// The cells within one cell of a scene volume's box (its centre, plus or minus its size on each axis), or none when
/// the box misses the grid.
std::optional<CellRange> CellsNear(FDTDWrapper& wrapper, const Vec3& centre, double size) {
    const FDTDCustom& grid = *wrapper.grid;
    Vec3 lo{1e300, 1e300, 1e300};
    Vec3 hi{-1e300, -1e300, -1e300};
    for (const double a : {-1.0, 1.0})
        for (const double b : {-1.0, 1.0})
            for (const double c : {-1.0, 1.0}) {
                const Vec3 corner = wrapper.PointFromScene(centre + size * Vec3(a, b, c));
                lo = {std::min(lo.x, corner.x), std::min(lo.y, corner.y), std::min(lo.z, corner.z)};
                hi = {std::max(hi.x, corner.x), std::max(hi.y, corner.y), std::max(hi.z, corner.z)};
            }
    const double gridLo[] = {grid.xMin, grid.yMin, grid.zMin};
    const double gridHi[] = {grid.xMax, grid.yMax, grid.zMax};
    const int counts[] = {grid.nx, grid.ny, grid.nz};
    const double cell[] = {grid.dx, grid.dy, grid.dz};
    CellRange range = AllCells(grid);
    for (int axis = 0; axis < 3; ++axis) {
        // An axis without extent, or with a single cell, is covered whatever the volume.
        if (gridLo[axis] == gridHi[axis] || counts[axis] == 1)
            continue;
        if (hi[axis] < gridLo[axis] || lo[axis] > gridHi[axis])
            return std::nullopt;
        const double from = std::floor((lo[axis] - gridLo[axis]) / cell[axis]) - 1;
        const double to = std::ceil((hi[axis] - gridLo[axis]) / cell[axis]) + 2;
        range.first[axis] = static_cast<int>(std::clamp(from, 0.0, static_cast<double>(counts[axis])));
        range.end[axis] = static_cast<int>(std::clamp(to, 0.0, static_cast<double>(counts[axis])));
    }
    return range;
}

/// Writes one scene volume's medium into the cells inside it, and marks the cells on both sides of its surface.
void LoadVolume(FDTDWrapper& wrapper, Volume& volume, const CellRange& range, double eps, double mu, double sigma) {
    FDTDCustom& grid = *wrapper.grid;
    // The distance of every node of the range and of a rim one node wide, each asked once.
    const int nx = range.end[0] - range.first[0] + 2;
    const int ny = range.end[1] - range.first[1] + 2;
    const int nz = range.end[2] - range.first[2] + 2;
    if (nx <= 2 || ny <= 2 || nz <= 2)
        return;
    const auto node = [&](int i, int j, int k) {
        return static_cast<std::size_t>(k + 1) +
               static_cast<std::size_t>(nz) *
                   (static_cast<std::size_t>(j + 1) + static_cast<std::size_t>(ny) * (i + 1));
    };
    const auto localPoint = [&](int i, int j, int k) {
        return Vec3(grid.xMin + (range.first[0] + i) * grid.dx, grid.yMin + (range.first[1] + j) * grid.dy,
                    grid.zMin + (range.first[2] + k) * grid.dz);
    };
    const Transformation* sceneFromGrid = wrapper.GetGlobalTransformation();
    const auto scenePoint = [&](int i, int j, int k) {
        const Vec3 local = localPoint(i, j, k);
        return sceneFromGrid ? Vec3(sceneFromGrid->TransformPoint(local.AsPoint())) : local;
    };
    std::vector<double> distance(static_cast<std::size_t>(nx) * ny * nz);
    for (int i = -1; i < nx - 1; ++i)
        for (int j = -1; j < ny - 1; ++j)
            for (int k = -1; k < nz - 1; ++k)
                distance[node(i, j, k)] = volume.DistanceOutside(scenePoint(i, j, k));

    for (int i = 0; i < nx - 2; ++i)
        for (int j = 0; j < ny - 2; ++j)
            for (int k = 0; k < nz - 2; ++k) {
                const double own = distance[node(i, j, k)];
                if (own == 0)
                    continue;
                const bool inside = own < 0;
                bool edge = false;
                for (int a = -1; a <= 1 && !edge; ++a)
                    for (int b = -1; b <= 1 && !edge; ++b)
                        for (int c = -1; c <= 1 && !edge; ++c) {
                            const double near = distance[node(i + a, j + b, k + c)];
                            edge = inside ? near > 0 : near < 0;
                        }
                const int ci = range.first[0] + i;
                const int cj = range.first[1] + j;
                const int ck = range.first[2] + k;
                if (inside) {
                    grid.SetPerm(ci, cj, ck, eps, mu);
                    grid.SetCond(ci, cj, ck, sigma);
                } else if (edge) {
                    grid.SetCondOver(ci, cj, ck, sigma);
                }
                if (edge) {
                    DirQUICK normal;
                    volume.GetNormal(scenePoint(i, j, k), normal);
                    const Vec3 inGrid = wrapper.VectorFromScene(normal);
                    grid.SetNormal(ci, cj, ck, inGrid.x, inGrid.y, inGrid.z);
                    grid.SetBound(ci, cj, ck, true);
                }
            }
}

void LoadMaterials(FDTDWrapper& wrapper) {
    wrapper.grid->FillMaterial(1.0, 1.0, 0.0);
    constexpr double frequencyGHz = 1.0;
    for (const auto& [id, volume] : Volume::volumeMap()) {
        volume->UpdateSize();
        const Medium* medium = volume->GetMedium();
        if (volume == Volume::Default() || !medium)
            continue;
        double eps = 1.0;
        double mu = 1.0;
        double sigma = 0.0;
        medium->GetRelPtPbCond_fromFreq(frequencyGHz, eps, mu, sigma);
        const Vec3 centre = volume->centre ? Vec3(*volume->centre) : Vec3();
        const auto range =
            volume->size > 0 ? CellsNear(wrapper, centre, volume->size) : std::optional(AllCells(*wrapper.grid));
        if (range)
            LoadVolume(wrapper, *volume, *range, eps, mu, sigma);
    }
}

/// What a source imposes, read once per pass; only its value changes from step to step.
struct SourceDrive {
    EMSource* source;
    Vec3 position;
    eParamValue kind;
    Vec3 polarisation; ///< Of unit length, in the scene's frame, for a value of 1.
    double polarisationLength;
    double wavelengthM;
    double lineLengthM;
    eParamValue distribution;
    Vec3 planeNormal;
};

Vec3 Polarisation(eParamValue axis) {
    constexpr double root2 = 1.4142135623730951;
    constexpr double root3 = 1.7320508075688772;
    switch (axis) {
    case PV_AXIS_X:
        return {1, 0, 0};
    case PV_AXIS_Y:
        return {0, 1, 0};
    case PV_AXIS_XY:
        return {1 / root2, 1 / root2, 0};
    case PV_AXIS_YZ:
        return {0, 1 / root2, 1 / root2};
    case PV_AXIS_ZX:
        return {1 / root2, 0, 1 / root2};
    case PV_AXIS_XYZ:
        return {1 / root3, 1 / root3, 1 / root3};
    default:
        return {0, 0, 1};
    }
}

std::vector<SourceDrive> ReadSources() {
    std::vector<SourceDrive> drives;
    for (EMSource* source : EMSource::sourceList()) {
        SourceDrive drive{source, {}, PV_SOURCE_POINT, {}, 0, 1e-9, 0, PV_NONE, {}};
        // Where its placement was last worked out.
        if (const Layout* placement = source->GetLayout())
            drive.position = Vec3(placement->globalTransformation.TransformPoint(Vec3().AsPoint()));
        drive.kind = source->GetParameterValueOr(PN_TYP, PV_SOURCE_POINT);
        if (drive.kind != PV_SOURCE_POINT && drive.kind != PV_SOURCE_PLANE)
            continue;
        drive.wavelengthM = source->GetParameterValueOr(PN_LMDA, 1e-9);
        drive.lineLengthM = source->GetParameterValueOr(PN_SRCSIZ, 1.0) * drive.wavelengthM;
        drive.distribution = source->GetParameterValueOr(PN_FIELDDIST, PV_DISTRIBUTION_SINUSOIDAL);
        const Vec3 polarised = Polarisation(source->GetParameterValueOr(PN_RPATAX, PV_AXIS_Z));
        // Turned as a direction by the frame of the element that holds the source, keeping its length.
        Vec3 turned = polarised;
        if (SimObject* holder = source->GetParent()) {
            if (const Transformation* sceneFromHolder = holder->GetGlobalTransformation())
                turned = Vec3(sceneFromHolder->TransformDirection(polarised.AsDirection()));
        }
        drive.polarisation = Normalized(turned);
        drive.polarisationLength = Length(polarised);
        if (drive.kind == PV_SOURCE_PLANE) {
            Direction heading(0.0, 0.0, 0.0);
            source->GetRadiation()->GetDirection(heading);
            drive.planeNormal = Vec3(heading);
        }
        drives.push_back(drive);
    }
    return drives;
}

void Impose(FDTDWrapper& wrapper, SourceDrive& drive, double timeS) {
    const Coordinates position(drive.position.x, drive.position.y, drive.position.z);
    double value = drive.source->GetFieldValue(&position, timeS);
    if (timeS < wrapper.rampTime)
        value *= std::pow(timeS / wrapper.rampTime, 4);
    const Vec3 field = (value * drive.polarisationLength) * drive.polarisation;
    const Vec3& at = drive.position;
    if (drive.kind == PV_SOURCE_POINT) {
        // A value of 0 gives the line no axis of its own: it keeps that of its polarisation.
        const Vec3 axis = Length(field) > 0 ? field : drive.polarisation;
        wrapper.SetELine(at, {axis, drive.lineLengthM, drive.wavelengthM, field, drive.distribution});
    } else {
        wrapper.SetEPlane(at, {drive.planeNormal, field});
    }
}

} // namespace

bool SimEvaluation::InitFDTD() {
    return true;
}

bool SimEvaluation::UpdateFDTD() {
    bool allStepped = true;
    for (FDTDWrapper* wrapper : FDTDWrapper::FDTDList()) {
        if (!wrapper->grid)
            continue;
        // Otherwise each volume keeps the threads it was given; the result is the same either way.
        if (m_parallel)
            wrapper->SetThreadCount(m_threadCount);
        // A grid without its materials would divide by their zero permittivity, so it gets them at any time.
        if (simTime == 0 || !wrapper->HasMaterials()) {
            LoadMaterials(*wrapper);
            wrapper->ResetField();
            wrapper->MaterialsLoaded();
            wrapper->elapsedTime = 0.0;
            if (simTime == 0)
                continue;
        }
        const double step = wrapper->timeStep;
        const double start = wrapper->elapsedTime;
        if (!(step > 0)) {
            errorLog_p() << "The FDTD volume \"" << wrapper->GetName()
                         << "\" has a time step that is not positive; give it one above 0 s\n";
            allStepped = false;
            continue;
        }
        std::vector<SourceDrive> drives = ReadSources();
        const double steps = simTime > start ? std::ceil((simTime - start) / step - 1e-9) : 0.0;
        bool stopped = false;
        bool refused = false;
        for (double n = 0; n < steps && !stopped && !refused; ++n) {
            stopped = StopRequest::Pending();
            if (stopped)
                break;
            for (SourceDrive& drive : drives)
                Impose(*wrapper, drive, start + n * step);
            if (!wrapper->AdvanceTime(step)) {
                stopped = StopRequest::Pending();
                refused = !stopped;
            }
        }
        if (stopped)
            return allStepped;
        if (refused) {
            // The grid stays at the time it reached, which is what it shows.
            errorLog_p() << "The FDTD volume \"" << wrapper->GetName()
                         << "\" cannot be stepped: its cells have no size; give it a size above 0 m\n";
            allStepped = false;
            continue;
        }
        wrapper->elapsedTime = simTime;
    }
    return allStepped;
}
