#include "engine/propagation/Detection.h"

#include "engine/propagation/BeamQUICK.h"

#include <gtest/gtest.h>

namespace {

class Detector : public testing::Test {
protected:
    void SetUp() override { detection.Initialize(); }

    void Hit(double x, double y) {
        Ray ray;
        ray.Set(CoordQUICK(5, 5, -2), CoordQUICK(x, y, 0));
        ray.SetWavelength(0.125);
        ray.power = 1;
        ray.beamRayId = 0;
        detection.DetectRay(&ray);
    }

    std::string Text() {
        detection.Evaluate();
        TextRenderList records;
        detection.ToRenderData(&records);
        return records.at(0)->text;
    }

    Detection detection;
};

TEST_F(Detector, ReportsTheSpreadOfItsHits) {
    const int beams = BeamQUICK::LiveCount();
    EXPECT_FALSE(detection.copyTriRays({}));
    Hit(0, 0);
    EXPECT_EQ(Text(), "Ray Profile\n count = 1 rays");
    Hit(0, 0);
    EXPECT_NE(Text().find("area Size = <PROFILE_CALC - fail>"), std::string::npos);
    Hit(1.5, 0);
    EXPECT_EQ(Text(), "Ray Profile\n count = 3 rays\n area Size = 1.5 m\n offset Ave = 666.667 mm\n offset Max = 1 m\n"
                      " offset Stdev = 707.107 mm");
    detection.ClearDetected();
    EXPECT_EQ(Text(), "Ray Profile\n count = 0 rays");
    EXPECT_EQ(BeamQUICK::LiveCount(), beams);
}

TEST_F(Detector, FindsTheWidestPairEvenWithoutTheOutermostHit) {
    for (const auto& [x, y] : {std::pair{0.0, 1.2}, {1.0, 0.0}, {-1.0, 0.0}, {0.0, -0.6}, {0.0, -0.6}})
        Hit(x, y);
    detection.Evaluate();
    EXPECT_EQ(detection.GetProfile().GetStatistics().areaSize, 2);
}

TEST_F(Detector, DrawsEachKindOfProfileWithinItsHeight) {
    const struct {
        eParamValue type;
        int vertices;
        const char* legend;
    } cases[] = {
        {PV_PROFILE_POINTS, 4, ""},
        {PV_PROFILE_PHASE, 4, "End phase"},
        {PV_PROFILE_TRI_RAY_MESH, 12, nullptr},
        {PV_PROFILE_TRI_RAY_INTENSITY, 12, "Intensity"},
        {PV_PROFILE_TRI_RAY_PHASE, 12, "Phase"},
        {PV_PROFILE_TRI_RAY_INTENSITY_INTERPOLATE_FLAT, 32 * 6, "interpolated"},
        {PV_PROFILE_TRI_RAY_INTENSITY_INTERPOLATE_SMOOTH, 32 * 6, "interpolated"},
        {PV_PROFILE_TRI_RAY_PHASE_INTERPOLATE_FLAT, 32 * 6, "interpolated"},
        {PV_PROFILE_TRI_RAY_PHASE_INTERPOLATE_SMOOTH, 32 * 6, "interpolated"},
    };
    detection.SetParameterValue(PN_PROFCOL, PV_TRUE);
    detection.SetParameterValue(PN_PROFRES, PV_RESOLUTION_VERY_LOW);
    for (const auto& [type, vertices, legend] : cases) {
        SCOPED_TRACE(type);
        detection.ClearDetected();
        for (const auto& [x, y] : {std::pair{4, 4}, {7, 4}, {4, 8}, {7, 8}})
            Hit(x, y);
        detection.copyTriRays(TriRayList(
            {{.rayIds = {0, 1, 2}, .baseWeight = 1}, {.rayIds = {1, 3, 2}, .baseWeight = 3}, {.rayIds = {1, 3, 9}}}));
        detection.SetParameterValue(PN_PROFTYP, type);
        detection.Evaluate();

        ObjectRenderData record;
        Profile::profiles().back()->ToRenderData(&record);
        ASSERT_EQ(record.pointCount, vertices);
        float top = 0;
        for (int vertex = 0; vertex < vertices; ++vertex) {
            EXPECT_LE(std::abs(record.vertexData[6 * vertex + 3]), 2.5);
            EXPECT_GE(record.vertexData[6 * vertex + 5], 0);
            top = std::max(top, record.vertexData[6 * vertex + 5]);
        }
        // A tenth of the longer side, or of the diagonal for a grid.
        EXPECT_NEAR(top, !legend || !*legend ? 0 : vertices > 12 ? 0.5 : 0.4, 1e-6);
        const ColorScale* scale = detection.GetProfile().GetColorScale();
        EXPECT_STREQ(scale ? scale->title.c_str() : nullptr, legend);
    }
}

} // namespace
