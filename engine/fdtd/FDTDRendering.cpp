// Drawing an FDTD volume: translucent quads between the grid nodes where the field is strong enough, and the box.

#include "engine/fdtd/FDTDWrapper.h"

#include "engine/geometry/Transformation.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int fieldColorFloats = 4;
constexpr int outlineColorFloats = 3;
constexpr int coordFloats = 3;
constexpr double flatRange = 1e-6;

struct Ramp {
    eParamValue scale;
    Vec3 low;
    Vec3 high;
};

constexpr Ramp ramps[] = {
    {PV_COLORSCALE_GREY, {0, 0, 0}, {1, 1, 1}},       {PV_COLORSCALE_RED, {0, 0, 0}, {1, 0, 0}},
    {PV_COLORSCALE_GREEN, {0, 0, 0}, {0, 1, 0}},      {PV_COLORSCALE_BLUE, {0, 0, 0}, {0, 0, 1}},
    {PV_COLORSCALE_BLUE_RED, {0, 0, 1}, {1, 0, 0}},   {PV_COLORSCALE_BLUE_YELLOW, {0, 0, 1}, {1, 1, 0}},
    {PV_COLORSCALE_RED_YELLOW, {1, 0, 0}, {1, 1, 0}},
};

/// Other ramps draw black.
Ramp RampOf(eParamValue scale) {
    const auto* found = std::ranges::find(ramps, scale, &Ramp::scale);
    return found != std::end(ramps) ? *found : Ramp{scale, {}, {}};
}

double NodeValue(const FDTDCustom& grid, eParamValue property, int i, int j, int k) {
    switch (property) {
    case PV_FIELD_E_X:
        return std::abs(grid.E(i, j, k).x);
    case PV_FIELD_E_Y:
        return std::abs(grid.E(i, j, k).y);
    case PV_FIELD_E_Z:
        return std::abs(grid.E(i, j, k).z);
    case PV_FIELD_E_MAGNITUDE:
        return Length(grid.E(i, j, k));
    case PV_FIELD_B_X:
        return std::abs(grid.B(i, j, k).x);
    case PV_FIELD_B_Y:
        return std::abs(grid.B(i, j, k).y);
    case PV_FIELD_B_Z:
        return std::abs(grid.B(i, j, k).z);
    case PV_FIELD_B_MAGNITUDE:
        return Length(grid.B(i, j, k));
    default:
        return 0.0;
    }
}

/// The corners of a drawn cell by their offsets from the cell's own node, and the three faces through that node.
struct Offset {
    int a, b, c;
};
constexpr Offset quadA[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
constexpr Offset quadB[] = {{0, 0, 0}, {0, 1, 0}, {0, 1, 1}, {0, 0, 1}};
constexpr Offset quadC[] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}};

/// The drawn value of every node, normalised and clamped into [0, 1], z fastest.
class NodeValues {
public:
    NodeValues(const FDTDCustom& grid, eParamValue property) : nx(grid.nx), ny(grid.ny), nz(grid.nz) {
        const bool magnitude = property == PV_FIELD_E_MAGNITUDE || property == PV_FIELD_B_MAGNITUDE;
        values.resize(grid.CellCount());
        double lowest = 0.0;
        double highest = 1.0;
        bool first = true;
        for (int i = 0; i < nx; ++i) {
            for (int j = 0; j < ny; ++j) {
                for (int k = 0; k < nz; ++k) {
                    const double value = NodeValue(grid, property, i, j, k);
                    values[Index(i, j, k)] = value;
                    if (magnitude && IsVisited(i, j, k)) {
                        lowest = first ? value : std::min(lowest, value);
                        highest = first ? value : std::max(highest, value);
                        first = false;
                    }
                }
            }
        }
        // The square root comes first and the range is that of the plain values, so that single components are
        // only rooted.
        const bool normalise = highest - lowest > flatRange;
        for (double& value : values) {
            double q = std::sqrt(value);
            if (normalise)
                q = (q - lowest) / (highest - lowest);
            value = std::clamp(q, 0.0, 1.0);
        }
    }

    /// The cells whose own node starts the quads: all but the last along each axis, and the one layer of a flat grid.
    bool IsVisited(int i, int j, int k) const { return i < nx - 1 && j < ny - 1 && (k < nz - 1 || k == 0); }

    /// A corner beyond the single layer of a flat grid reads 0.
    double At(int i, int j, int k) const { return nz == 1 && k > 0 ? 0.0 : values[Index(i, j, k)]; }

private:
    std::size_t Index(int i, int j, int k) const {
        return static_cast<std::size_t>(k) + static_cast<std::size_t>(nz) * (j + static_cast<std::size_t>(ny) * i);
    }

    int nx, ny, nz;
    std::vector<double> values; ///< In full precision, so that the threshold divides the nodes as the values do.
};

/// The volume's records are drawn in its own frame, about the scene's origin as seen from there.
void StartRecord(FDTDWrapper& volume, ObjectRenderData& record) {
    record.renderGroup = RenderGroup::FieldSolver;
    if (Transformation* sceneFromVolume = volume.GetGlobalTransformation()) {
        const Coordinates origin(0.0, 0.0, 0.0);
        Coordinates inVolume;
        if (sceneFromVolume->TransformInv(origin, inVolume))
            record.SetCentre(inVolume);
    }
}

} // namespace

bool FDTDWrapper::ToRenderData(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    StartRecord(*this, *record);
    record->InitQuickLoadPoints(0, coordFloats, fieldColorFloats, 0);
    if (grid && grid->HasCells()) {
        grid->FillGapsToRender();
        const NodeValues nodes(*grid, rendProperty);
        const Ramp ramp = RampOf(colorScale);
        const int nx = grid->nx;
        const int ny = grid->ny;
        const int nz = grid->nz;
        const auto visit = [&](auto&& drawQuad) {
            for (int i = 0; i + 1 < nx; ++i) {
                for (int j = 0; j + 1 < ny; ++j) {
                    for (int k = 0; k == 0 || k + 1 < nz; ++k) {
                        const double own = nodes.At(i, j, k);
                        if (own < rendThreshold)
                            continue;
                        const auto strong = [&](const Offset& corner) {
                            return nodes.At(i + corner.a, j + corner.b, k + corner.c) >= rendThreshold;
                        };
                        if (strong(quadA[1]) && strong(quadA[3]))
                            drawQuad(i, j, k, quadA);
                        if (strong(quadB[1]) && strong(quadB[3]))
                            drawQuad(i, j, k, quadB);
                        if (strong(quadC[1]) && strong(quadC[3]) && nz > 1)
                            drawQuad(i, j, k, quadC);
                    }
                }
            }
        };
        // Only the vertices that are drawn are allocated; more than a record can count are not drawn at all.
        long long count = 0;
        visit([&](int, int, int, const Offset(&)[4]) { count += 4; });
        if (count > std::numeric_limits<int>::max())
            count = 0;
        record->InitQuickLoadPoints(static_cast<int>(count), coordFloats, fieldColorFloats, 0);
        int vertex = 0;
        visit([&](int i, int j, int k, const Offset(&corners)[4]) {
            if (vertex >= count)
                return;
            for (const Offset& corner : corners) {
                const int a = i + corner.a;
                const int b = j + corner.b;
                const int c = k + corner.c;
                const double q = nodes.At(a, b, c);
                const Vec3 colour = (1 - q) * ramp.low + q * ramp.high;
                record->QuickSetCoord(vertex, size[0] * (static_cast<double>(a) / nx - 0.5),
                                      size[1] * (static_cast<double>(b) / ny - 0.5),
                                      size[2] * (static_cast<double>(c) / nz - 0.5));
                record->QuickSetColor(vertex, static_cast<float>(colour.x), static_cast<float>(colour.y),
                                      static_cast<float>(colour.z), static_cast<float>(q));
                ++vertex;
            }
        });
        record->LimitRenderCount(vertex);
    }
    record->SetType(RenderType::AdditiveQuads);
    record->SetFilled(false);
    record->SetBlended(true);
    record->SetSimRenderID(GetRenderID());
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool FDTDWrapper::ToRenderOutline(ObjectRenderData* record) {
    SimObject::ToRenderData(record);
    StartRecord(*this, *record);
    constexpr int edges = 12;
    record->InitQuickLoadPoints(2 * edges, coordFloats, outlineColorFloats, 0);
    const double sx = size[0];
    const double sy = size[1];
    const double sz = size[2];
    int vertex = 0;
    const auto edge = [&](double x1, double y1, double z1, double x2, double y2, double z2) {
        record->QuickSetCoord(vertex++, x1, y1, z1);
        record->QuickSetCoord(vertex++, x2, y2, z2);
    };
    for (const double x : {-0.5, 0.5})
        for (const double y : {-0.5, 0.5})
            edge(x * sx, y * sy, -sz / 2, x * sx, y * sy, sz / 2);
    for (const double z : {-0.5, 0.5}) {
        for (const double x : {-0.5, 0.5})
            edge(x * sx, -sy / 2, z * sz, x * sx, sy / 2, z * sz);
        for (const double y : {-0.5, 0.5})
            edge(-sx / 2, y * sy, z * sz, sx / 2, y * sy, z * sz);
    }
    record->QuickSetAllColors(0.0F, 0.5F, 0.0F);
    record->LimitRenderCount(2 * edges);
    record->SetType(RenderType::Lines);
    record->SetFilled(false);
    record->SetSimRenderID(GetRenderID());
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool FDTDWrapper::ToRenderData(ObjectRenderList* records) {
    auto field = std::make_unique<ObjectRenderData>();
    if (ToRenderData(field.get()))
        records->push_back(std::move(field));
    auto outline = std::make_unique<ObjectRenderData>();
    if (ToRenderOutline(outline.get()))
        records->push_back(std::move(outline));
    return SimObject::ToRenderData(records);
}
