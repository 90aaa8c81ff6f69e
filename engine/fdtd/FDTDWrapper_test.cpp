#include "engine/fdtd/FDTDWrapper.h"

#include "engine/base/StopRequest.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Rotation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FDTDWrapperTest, StartsWithoutAGridAndIsListedWhileItLives) {
    const std::size_t before = FDTDWrapper::FDTDList().size();
    auto first = std::make_unique<FDTDWrapper>();
    FDTDWrapper second;
    EXPECT_EQ(first->GetType(), "FDTDWrapper");
    EXPECT_TRUE(first->hasLayout);
    EXPECT_EQ(first->rendProperty, PV_FIELD_E_MAGNITUDE);
    EXPECT_EQ(first->colorScale, PV_COLORSCALE_RED);
    EXPECT_EQ(first->pmlRatio, -1.0);
    EXPECT_EQ(first->pmlOrder, -2.0);
    EXPECT_EQ(first->dim, (std::array{0, 0, 0}));
    EXPECT_EQ(first->grid, nullptr);
    EXPECT_FALSE(first->HasMaterials());
    ASSERT_EQ(FDTDWrapper::FDTDList().size(), before + 2);
    first.reset();
    ASSERT_EQ(FDTDWrapper::FDTDList().size(), before + 1);
    EXPECT_EQ(FDTDWrapper::FDTDList().back(), &second);
}

/// The taper of a 50-cell axis with layers a tenth thick of order 4, from the lower face.
double PresetTaper(int index) {
    const double fromLower[] = {1, 0.4096, 0.1296, 0.0256, 0.0016};
    const double fromUpper[] = {0.4096, 0.1296, 0.0256, 0.0016};
    if (index < 5)
        return fromLower[index];
    if (index >= 46)
        return fromUpper[49 - index];
    return 0.0;
}

TEST(FDTDWrapperTest, PutsAbsorbingLayersOnEveryRowOfTheFacesOfItsBox) {
    // The sizes of the presets, all 50 cells across.
    for (const double sizeM : {5e-6, 50e-6, 500e-6, 5e-3, 50e-3, 500e-3}) {
        SCOPED_TRACE(sizeM);
        FDTDWrapper volume;
        volume.SetSize(sizeM, sizeM, sizeM);
        volume.SetDim(50, 50, 50);
        volume.SetPML(0.1, 4);
        ASSERT_TRUE(volume.Init());
        int wrong = 0;
        for (int i = 0; i < 50; ++i)
            for (int j = 0; j < 50; ++j)
                for (int k = 0; k < 50; ++k) {
                    const double expected = std::max({PresetTaper(i), PresetTaper(j), PresetTaper(k)});
                    wrong += std::abs(volume.grid->Cell(i, j, k).taper - expected) > 1e-9;
                }
        EXPECT_EQ(wrong, 0);
    }

    // A flat volume has none on its z faces; with the defaults no cell takes a taper at all.
    FDTDWrapper flat;
    flat.SetSize(1, 1, 0);
    flat.SetDim(20, 20, 1);
    flat.SetPML(0.1, 2);
    ASSERT_TRUE(flat.Init());
    // Layers from 0.4 to 0.5 m and from -0.4 to -0.5 m, cells 50 mm wide, profiles taken at their lower edges.
    const struct {
        int i, j;
        double taper;
    } cases[] = {{19, 10, 0.25}, {18, 10, 0.0},  {0, 10, 1.0}, {1, 10, 0.25},
                 {2, 10, 0.0},   {10, 19, 0.25}, {10, 0, 1.0}, {10, 10, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(flat.grid->Cell(c.i, c.j, 0).taper, c.taper, 1e-12) << c.i << ", " << c.j;
    FDTDWrapper plain;
    plain.SetSize(1, 1, 1);
    plain.SetDim(10, 10, 10);
    ASSERT_TRUE(plain.Init());
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(plain.grid->Cell(i, i, i).taper, 0.0) << i;
}

TEST(FDTDWrapperTest, InitRefusesCountsThatGiveNoGrid) {
    const int huge = std::numeric_limits<int>::max();
    for (const auto& counts : {std::array{0, 5, 5}, {5, 5, -1}, {huge, huge, huge}}) {
        FDTDWrapper volume;
        volume.SetSize(1, 1, 1);
        volume.SetDim(counts[0], counts[1], counts[2]);
        EXPECT_FALSE(volume.Init());
        EXPECT_EQ(volume.grid, nullptr);
        EXPECT_TRUE(volume.SetELine({}, {{0, 0, 1}, 1, 1, {0, 0, 1}}));
        EXPECT_TRUE(volume.ResetField());
    }
}

TEST(FDTDWrapperTest, SettingsTakeEffectAtTheNextInit) {
    FDTDWrapper volume;
    volume.SetSize(1, 1, 1);
    volume.SetDim(4, 4, 4);
    ASSERT_TRUE(volume.Init());
    volume.SetTimeStep(1e-12);
    volume.grid->SetE(1, 1, 1, 1, 0, 0);
    volume.AdvanceTime(1e-12);
    volume.SetDim(6, 6, 6);
    volume.SetSize(2, 2, 2);
    EXPECT_EQ(volume.grid->nx, 4);
    ASSERT_TRUE(volume.Init());
    EXPECT_EQ(volume.grid->nx, 6);
    EXPECT_DOUBLE_EQ(volume.grid->xMin, -1);
    EXPECT_EQ(volume.elapsedTime, 0.0);
    EXPECT_TRUE(volume.grid->Cell(1, 1, 1).E == Vec3());
    EXPECT_FALSE(volume.HasMaterials());
}

TEST(FDTDWrapperTest, AdvancesByWholeStepsAndStopsWhenAsked) {
    const double step = 1e-13;
    const struct {
        double duration;
        int steps;
    } cases[] = {{2.5 * step, 3}, {step, 1}, {0.1e-12 + 0.2e-12, 3}, {0.7e-12, 7}, {0.0, 0}, {-step, 0}};
    for (const auto& c : cases) {
        FDTDWrapper volume;
        volume.SetTimeStep(step);
        int taken = 0;
        volume.SetStepCallback([&](double) { ++taken; });
        EXPECT_TRUE(volume.AdvanceTime(c.duration));
        EXPECT_EQ(taken, c.steps) << c.duration;
        EXPECT_DOUBLE_EQ(volume.elapsedTime, c.steps * step);
    }

    // A time step that is not positive takes no step at all; the element's default is -1.
    for (const double bad : {0.0, -1.0, std::nan("")}) {
        FDTDWrapper volume;
        volume.SetTimeStep(bad);
        EXPECT_FALSE(volume.AdvanceTime(1.0));
        EXPECT_EQ(volume.elapsedTime, 0.0);
    }
    // Nor does a grid whose cells have no size, so it does not claim a time it never reached.
    for (const double sizeM : {0.0, -0.01}) {
        FDTDWrapper volume;
        volume.SetSize(sizeM, 0.01, 0.01);
        volume.SetDim(4, 4, 4);
        ASSERT_TRUE(volume.Init());
        volume.SetTimeStep(step);
        EXPECT_FALSE(volume.AdvanceTime(2 * step));
        EXPECT_EQ(volume.elapsedTime, 0.0);
    }

    // A stop requested during a long advance ends it before the next step, at the time reached.
    FDTDWrapper volume;
    volume.SetSize(0.01, 0.01, 0.01);
    volume.SetDim(8, 8, 8);
    ASSERT_TRUE(volume.Init());
    volume.SetTimeStep(step);
    SharedValue stop(false);
    const StopRequest::Scope stoppable(stop);
    int taken = 0;
    volume.SetStepCallback([&](double) {
        if (++taken == 17)
            stop.Set(true);
    });
    EXPECT_FALSE(volume.AdvanceTime(1.0)); // 1e13 steps
    EXPECT_EQ(taken, 17);
    EXPECT_DOUBLE_EQ(volume.elapsedTime, 17 * step);
}

/// A 20 mm flat volume of 1 mm cells, placed by a layout.
struct PlacedVolume {
    PlacedVolume() {
        volume.Initialize();
        volume.SetSize(0.02, 0.02, 0);
        volume.SetDim(20, 20, 1);
        EXPECT_TRUE(volume.Init());
    }

    FDTDWrapper volume;
};

TEST(FDTDWrapperTest, MapsLinesAndPlanesFromTheSceneIntoItsFrame) {
    PlacedVolume placed;
    FDTDWrapper& volume = placed.volume;
    // Moved by (1, 2, 0) and turned a quarter about z: the scene's y is the volume's -x.
    volume.GetLayout()->setToCentre(Coordinates(1.0, 2.0, 0.0));
    volume.GetLayout()->ReceiveAction("rotate", {}, -1);
    volume.GetLayout()->rotation->SetStartAngle(90);
    const Vec3 local = volume.PointFromScene({1.0, 2.005, 0.0});
    EXPECT_NEAR(local.x, 0.005, 1e-12);
    EXPECT_NEAR(local.y, 0.0, 1e-12);
    const Vec3 back = volume.PointToScene(local);
    EXPECT_NEAR(back.y, 2.005, 1e-12);

    // A short line along the scene's y at (1, 2.0055): the volume's x, about cell 15.
    volume.SetELine({1.0, 2.0055, 0.0}, {{0, 1, 0}, 0.5e-3, 1e-3, {0, 7, 0}, PV_DISTRIBUTION_UNIFORM});
    const FieldElement cell = volume.grid->Cell(15, 10, 0);
    EXPECT_NEAR(cell.E.x, 7.0, 1e-9);
    EXPECT_NEAR(cell.E.y, 0.0, 1e-9);

    // A plane through the scene's (1, 1.99, 0) facing the scene's y: the volume's column x = -10 mm.
    volume.grid->ResetArray();
    volume.SetEPlane({1.0, 1.99 + 1e-9, 0.0}, {{0, 1, 0}, {0, 0, 1}});
    for (int j = 0; j < 20; ++j)
        EXPECT_EQ(volume.grid->Cell(0, j, 0).E.z, 1.0) << j;
    EXPECT_EQ(volume.grid->Cell(3, 10, 0).E.z, 0.0);
}

/// The record's vertices as colour and position.
struct Vertex {
    float r, g, b, a;
    Vec3 position;
};

std::vector<Vertex> Vertices(const ObjectRenderData& record) {
    std::vector<Vertex> vertices;
    const int stride = record.colorDimension + record.coordDimension;
    for (int v = 0; v < record.renderCount; ++v) {
        const float* f = record.vertexData.data() + static_cast<std::ptrdiff_t>(v) * stride;
        const int c = record.colorDimension;
        vertices.push_back({f[0], f[1], f[2], c == 4 ? f[3] : 1.0F, {f[c], f[c + 1], f[c + 2]}});
    }
    return vertices;
}

TEST(FDTDWrapperTest, DrawsOnlyWhereTheFieldIsStrongEnough) {
    PlacedVolume placed;
    FDTDWrapper& volume = placed.volume;
    ObjectRenderData record;
    volume.SetRendThreshold(0.01);
    volume.ToRenderData(&record);
    EXPECT_EQ(record.type, RenderType::AdditiveQuads);
    EXPECT_TRUE(record.blended);
    EXPECT_EQ(record.renderGroup, RenderGroup::FieldSolver);
    EXPECT_EQ(record.simRenderId, volume.GetRenderID());
    EXPECT_EQ(record.renderCount, 0);
    EXPECT_TRUE(record.vertexData.empty()); // nothing drawn, nothing held

    // With a threshold of 0 a flat grid draws quads A in its layer, with alpha 0, and quads B of no area.
    ObjectRenderData all;
    volume.SetRendThreshold(0);
    volume.ToRenderData(&all);
    EXPECT_EQ(all.renderCount, 19 * 19 * 8);
    EXPECT_EQ(all.vertexData.size(), static_cast<std::size_t>(all.renderCount) * 7);
    for (const Vertex& vertex : Vertices(all))
        EXPECT_EQ(vertex.a, 0.0F);

    // A block of 3 x 3 nodes at 2 V/m, i 5 to 7 and j 7 to 9. Filling for display gives its even corners 1 and the
    // even nodes around it 0.5, so with a threshold of 1 on sqrt(Ez) the block's four cells draw their quads A.
    for (int i = 5; i <= 7; ++i)
        for (int j = 7; j <= 9; ++j)
            volume.grid->SetE(i, j, 0, 0, 0, 2);
    volume.SetRendThreshold(1.0);
    volume.SetRendProperty(PV_FIELD_E_Z);
    ObjectRenderData strong;
    volume.ToRenderData(&strong);
    const auto vertices = Vertices(strong);
    ASSERT_EQ(vertices.size(), 16u);
    // Single components are only rooted, and clamped: sqrt(1) and sqrt(2) both draw as 1, in full red.
    for (const Vertex& vertex : vertices)
        EXPECT_TRUE(vertex.a == 1.0F && vertex.r == 1.0F && vertex.g == 0.0F && vertex.b == 0.0F);
    // Node (5, 7) lies at 20 mm x (5 / 20 - 0.5) = -5 mm, 20 mm x (7 / 20 - 0.5) = -3 mm.
    EXPECT_NEAR(vertices[0].position.x, -0.005, 1e-7);
    EXPECT_NEAR(vertices[0].position.y, -0.003, 1e-7);
    EXPECT_NEAR(vertices[2].position.x, -0.004, 1e-7);
    EXPECT_NEAR(vertices[2].position.y, -0.002, 1e-7);

    // A ramp outside the table draws black.
    volume.SetColorScale(PV_COLORSCALE_BLUE_GREEN_RED);
    ObjectRenderData black;
    volume.ToRenderData(&black);
    for (const Vertex& vertex : Vertices(black))
        EXPECT_TRUE(vertex.r == 0 && vertex.g == 0 && vertex.b == 0);

    // The threshold divides the nodes by their own values, to the last bit: 1/4 + 2^-32 everywhere, whose root a
    // threshold of that root reaches, and the next double above it does not.
    const double value = 0.25 + 0x1p-32;
    for (int i = 0; i < 20; ++i)
        for (int j = 0; j < 20; ++j)
            volume.grid->SetE(i, j, 0, 0, 0, value);
    volume.SetRendThreshold(std::sqrt(value));
    ObjectRenderData reached;
    volume.ToRenderData(&reached);
    EXPECT_EQ(reached.renderCount, 19 * 19 * 4); // quads A only: the corners above a flat grid read 0
    volume.SetRendThreshold(std::nextafter(std::sqrt(value), 1.0));
    ObjectRenderData missed;
    volume.ToRenderData(&missed);
    EXPECT_EQ(missed.renderCount, 0);
}

TEST(FDTDWrapperTest, NormalisesMagnitudesOverTheirRange) {
    FDTDWrapper volume;
    volume.SetSize(1, 1, 1);
    volume.SetDim(3, 3, 3);
    ASSERT_TRUE(volume.Init());
    volume.SetColorScale(PV_COLORSCALE_BLUE_RED);
    // Equal magnitudes everywhere: no range, so sqrt(0.25) = 0.5 is drawn as it is.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                volume.grid->SetE(i, j, k, 0.0, 0.15, 0.2);
    ObjectRenderData flat;
    volume.ToRenderData(&flat);
    auto vertices = Vertices(flat);
    ASSERT_EQ(vertices.size(), 8u * 12u); // 8 visited cells, 3 quads each
    for (const Vertex& vertex : vertices) {
        EXPECT_FLOAT_EQ(vertex.a, 0.5F);
        EXPECT_FLOAT_EQ(vertex.r, 0.5F); // halfway from blue to red
        EXPECT_FLOAT_EQ(vertex.b, 0.5F);
    }

    // Magnitudes 0 to 4 over the visited nodes: q = (sqrt(v) - 0) / 4, so 0.5 at the corner and 0.25 beside it.
    volume.grid->ResetArray();
    volume.grid->SetE(0, 0, 0, 4, 0, 0);
    volume.grid->SetE(1, 0, 0, 0, 1, 0);
    volume.grid->SetE(0, 1, 0, 0, 1, 0);
    volume.grid->SetE(0, 0, 1, 0, 1, 0);
    volume.SetRendThreshold(0.2);
    ObjectRenderData ranged;
    volume.ToRenderData(&ranged);
    vertices = Vertices(ranged);
    ASSERT_EQ(vertices.size(), 12u); // the corner cell's three quads, and no other cell
    EXPECT_FLOAT_EQ(vertices[0].a, 0.5F);
    EXPECT_FLOAT_EQ(vertices[1].a, 0.25F);
    EXPECT_FLOAT_EQ(vertices[2].a, 0.0F);
}

TEST(FDTDWrapperTest, OutlinesItsBoxAndFollowsAMove) {
    PlacedVolume placed;
    FDTDWrapper& volume = placed.volume;
    volume.SetSize(1, 2, 0);
    ObjectRenderList records;
    volume.ToRenderData(&records);
    ASSERT_GE(records.size(), 2u); // the field, the box, then what its children draw
    EXPECT_EQ(records[0]->type, RenderType::AdditiveQuads);
    const ObjectRenderData& outline = *records[1];
    EXPECT_EQ(outline.type, RenderType::Lines);
    const auto vertices = Vertices(outline);
    ASSERT_EQ(vertices.size(), 24u);
    double zLength = 0;
    double total = 0;
    for (std::size_t v = 0; v < 24; v += 2) {
        const double length = Length(vertices[v + 1].position - vertices[v].position);
        total += length;
        if (v < 8)
            zLength += length;
        EXPECT_EQ(vertices[v].g, 0.5F);
    }
    EXPECT_EQ(zLength, 0.0);
    EXPECT_NEAR(total, 2 * (2 * 1 + 2 * 2), 1e-6);

    // Moved by t only: every vertex comes out at its own position plus t.
    volume.GetLayout()->setToCentre(Coordinates(3.0, -1.0, 0.5));
    ObjectRenderData moved;
    volume.ToRenderOutline(&moved);
    const auto shifted = Vertices(moved);
    for (std::size_t v = 0; v < 24; ++v) {
        EXPECT_NEAR(shifted[v].position.x, vertices[v].position.x + 3.0, 1e-6);
        EXPECT_NEAR(shifted[v].position.y, vertices[v].position.y - 1.0, 1e-6);
        EXPECT_NEAR(shifted[v].position.z, vertices[v].position.z + 0.5, 1e-6);
    }
}

} // namespace
