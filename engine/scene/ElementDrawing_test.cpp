#include "engine/geometry/ColorScale.h"
#include "engine/propagation/RadiationPattern.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/SceneTesting_test.h"

namespace {

/// 10 mm, the size of the source presets, times a drawn size of 1.
constexpr double drawnRadiusM = 0.01;

struct Vertex {
    Vec3 position;
    Rgb color;
};

/// Colour before position, three floats each.
std::vector<Vertex> VerticesOf(const ObjectRenderData& record) {
    std::vector<Vertex> vertices;
    for (std::size_t at = 0; at + 6 <= record.vertexData.size(); at += 6) {
        const auto& v = record.vertexData;
        vertices.push_back({{v[at + 3], v[at + 4], v[at + 5]}, {v[at], v[at + 1], v[at + 2]}});
    }
    return vertices;
}

class PatternDrawing : public testing::Test {
protected:
    PatternDrawing() : source(*dynamic_cast<OpticElement*>(Act(SceneOf(floor), ACTTYPE_NEW_ELEMENT, 2))) {
        ApplySettings(source, {{PN_RENDRAD, PV_TRUE}, {PN_RPATAPP_SRC, PV_TRUE}});
        source.QuickSetToChildren(true);
    }

    /// The records of one request; the pattern's is the last.
    ObjectRenderList Draw() {
        ObjectRenderList records;
        EXPECT_TRUE(source.ToRenderData(&records));
        return records;
    }

    TestFloor floor;
    OpticElement& source;
};

TEST_F(PatternDrawing, AnOmnidirectionalPatternIsASphereOfOneColour) {
    const ObjectRenderList first = Draw();
    const ObjectRenderList again = Draw();
    ASSERT_EQ(first.size(), again.size());
    for (std::size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(first[i]->vertexData, again[i]->vertexData) << i;

    // The element's own record comes first, at the element's size.
    EXPECT_EQ(first.front()->scaleSize, drawnRadiusM);
    const ObjectRenderData& pattern = *first.back();
    EXPECT_EQ(pattern.type, RenderType::Triangles);
    EXPECT_TRUE(pattern.filled);
    const std::size_t triangles = source.radPattern->getPatternDirSet()->triangles.size();
    ASSERT_GT(triangles, 0U);
    const std::vector<Vertex> vertices = VerticesOf(pattern);
    ASSERT_EQ(vertices.size(), 3 * triangles);
    ASSERT_NE(source.PatternScale(), nullptr);
    Rgb strongest;
    source.PatternScale()->GetMaxRGB(strongest[0], strongest[1], strongest[2]);
    for (const Vertex& vertex : vertices) {
        EXPECT_NEAR(Length(vertex.position), drawnRadiusM, 1e-6);
        for (int channel = 0; channel < 3; ++channel)
            EXPECT_FLOAT_EQ(vertex.color[channel], static_cast<float>(strongest[channel]));
    }

    // A wire mesh draws every side of every triangle.
    source.UpdateParameterValue(PN_WHOWAS, PV_SHOW_WIRE);
    source.QuickSetToChildren(false);
    const ObjectRenderList wire = Draw();
    EXPECT_EQ(wire.back()->type, RenderType::Lines);
    EXPECT_EQ(VerticesOf(*wire.back()).size(), 6 * triangles);
    EXPECT_EQ(wire.size(), first.size());

    source.UpdateParameterValue(PN_RENDRAD, PV_FALSE);
    source.QuickSetToChildren(false);
    EXPECT_EQ(Draw().size(), first.size() - 1);
    EXPECT_EQ(source.PatternScale(), nullptr);
}

TEST_F(PatternDrawing, ABeamReachesFurthestAlongItsBoresightAndNeverBackwards) {
    source.UpdateParameterValue(PN_RPAT, PV_PATTERN_HPBW);
    source.QuickSetToChildren(true);
    const ObjectRenderList records = Draw();
    const std::vector<Vertex> vertices = VerticesOf(*records.back());
    ASSERT_FALSE(vertices.empty());
    double longest = 0;
    Vec3 furthest;
    for (const Vertex& vertex : vertices) {
        const double length = Length(vertex.position);
        EXPECT_LE(length, drawnRadiusM * (1 + 1e-6));
        if (length > longest) {
            longest = length;
            furthest = vertex.position;
        }
        // A weak direction lies short of the centre on its own side, not beyond it on the other.
        if (length > 1e-9) {
            EXPECT_GT(Dot(vertex.position, unitX), -drawnRadiusM / 2) << vertex.position.x;
        }
    }
    EXPECT_NEAR(longest, drawnRadiusM, 1e-6);
    EXPECT_GT(furthest.x, 0.9 * drawnRadiusM);

    // Lengths are in proportion to power: a direction 10 dB down from the strongest is drawn at a tenth.
    double strongestDb = 0;
    source.radPattern->getIntensityDB(furthest.AsPoint(), strongestDb);
    int compared = 0;
    for (const Vertex& vertex : vertices) {
        double gainDb = 0;
        if (Length(vertex.position) < 1e-6 || !source.radPattern->getIntensityDB(vertex.position.AsPoint(), gainDb))
            continue;
        EXPECT_NEAR(Length(vertex.position), drawnRadiusM * std::pow(10, (gainDb - strongestDb) / 10), 1e-6);
        compared += gainDb < strongestDb - 3 ? 1 : 0;
    }
    EXPECT_GT(compared, 0);
}

TEST_F(PatternDrawing, APatternThatSendsNothingIsNotDrawn) {
    const std::size_t drawn = Draw().size();
    ApplySettings(source, {{PN_RPAT, PV_PATTERN_FROM_FILE}, {PN_RPFIL, ""}});
    source.QuickSetToChildren(true);
    EXPECT_EQ(Draw().size(), drawn - 1);
    EXPECT_EQ(source.PatternScale(), nullptr);
}

} // namespace
