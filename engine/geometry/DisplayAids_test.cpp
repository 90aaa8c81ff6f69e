#include "engine/geometry/ColorScale.h"
#include "engine/geometry/Scale.h"
#include "engine/geometry/SnapGrid.h"
#include "engine/geometry/Vectors_test.h"

namespace {

TEST(ColorScale, InterpolatesStepsAndClamps) {
    const struct {
        eParamValue scheme;
        eParamValue mode;
        double high;
        double value;
        Values color;
    } cases[] = {
        {PV_COLORSCALE_BLUE_RED, PV_COLORSCALE_SMOOTH, 1, 0.25, {0.25, 0, 0.75}},
        {PV_COLORSCALE_BLUE_RED, PV_COLORSCALE_SMOOTH, 1, -3, {0, 0, 1}},
        {PV_COLORSCALE_BLUE_RED, PV_COLORSCALE_STEPPED, 1, 0.25, {0.3, 0, 0.7}},
        {PV_COLORSCALE_BLUE_RED, PV_COLORSCALE_STEPPED, 1, 1, {1, 0, 0}},
        {PV_COLORSCALE_BLUE_RED, PV_COLORSCALE_STEPPED, 0, 5, {0, 0, 1}},
        {PV_COLORSCALE_BLUE_YELLOW_RED, PV_COLORSCALE_SMOOTH, 1, 0.25, {0.5, 0.5, 0.5}},
        {PV_COLORSCALE_BLUE_YELLOW_RED, PV_COLORSCALE_SMOOTH, 1, 0.75, {1, 0.5, 0}},
        {PV_TRUE, PV_COLORSCALE_SMOOTH, 1, 0.75, {0, 0, 0}},
    };
    for (const auto& [scheme, mode, high, value, expected] : cases) {
        ColorScale scale;
        scale.SetColorScale(scheme, mode);
        scale.SetValRange(0, high);
        Values color(3);
        scale.ValueToRGB(value, color[0], color[1], color[2]);
        EXPECT_TRUE(Holds(color, expected)) << value;
    }
    EXPECT_TRUE(ColorScale::colorScales().empty());
}

TEST(ColorScale, EachLegendBandHasTheColourOfItsOwnValues) {
    ColorScale scale;
    scale.SetColorScale(PV_COLORSCALE_RED, PV_COLORSCALE_STEPPED);
    ObjectRenderData legend;
    scale.ToRenderData(&legend);
    ASSERT_EQ(legend.pointCount, 40);
    EXPECT_TRUE(Holds(VertexOf(legend, 0), {0.85, -0.8, 0}, 1e-6));
    for (int band = 0; band < 10; ++band)
        EXPECT_NEAR(legend.vertexData[band * 4 * 6], (band + 1) / 10.0, 1e-6);
    EXPECT_EQ(legend.labelTexts.at(1), "0.100000");
}

TEST(Scale, LabelsSevenDecades) {
    ObjectRenderData record;
    Scale().ToRenderData(&record);
    EXPECT_EQ(record.pointCount, 924);
    ASSERT_EQ(record.labelTexts.size(), 42U);
    const char* firstTicks[] = {"10 mm", "1 mm", "100 um", "10 um", "1 um", "100 nm", "10 nm"};
    for (int decade = 0; decade < 7; ++decade)
        EXPECT_EQ(record.labelTexts[6 * decade], firstTicks[decade]);
}

TEST(SnapGrid, SpansItsSizeInWholeGaps) {
    SnapGrid grid;
    ObjectRenderData record;
    EXPECT_FALSE(grid.ToRenderData(&record));
    grid.setSizeGap(0.75, 0.1);
    ASSERT_TRUE(grid.ToRenderData(&record));
    EXPECT_EQ(record.pointCount, 2 * 2 * 7);
    EXPECT_TRUE(Holds(VertexOf(record, 0), {-0.3, -0.3, 0}, 1e-6));
    EXPECT_TRUE(Holds(VertexOf(record, 13), {0.3, 0.3, 0}, 1e-6));
}

TEST(Point, SavesItsPositionAndLoadsWhite) {
    Point saved;
    saved.Initialize();
    saved.coords.SetValues(1, 2, 3);
    CElement element;
    saved.ToXml(&element, false);
    Point loaded;
    ASSERT_TRUE(loaded.FromXml(&element));
    loaded.Empty();
    EXPECT_TRUE(Holds(loaded.coords, {1, 2, 3}));
    EXPECT_TRUE(Holds(loaded.color, {1, 1, 1}));
}

} // namespace
