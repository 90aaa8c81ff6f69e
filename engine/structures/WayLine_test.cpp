#include "engine/scene/OpticElement.h"
#include "engine/structures/WayLine.h"

#include <gtest/gtest.h>

namespace {

WayLine& AddWayLine(OpticElement& element, const std::string& name, const std::vector<Coordinates>& path) {
    WayLine& line = *element.wayLines.emplace_back(element.CreateChild<WayLine>());
    line.SetName(name);
    for (const Coordinates& point : path)
        line.AddPoint(point);
    return line;
}

TEST(WayLine, IsDrawnAsWhiteSegmentsJustAboveItsPoints) {
    OpticElement element;
    element.Initialize();
    WayLine& line = AddWayLine(element, "WayLine_1", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    ObjectRenderData record;
    ASSERT_TRUE(line.ToRenderData(&record));
    EXPECT_EQ(record.type, RenderType::Lines);
    EXPECT_EQ(record.renderGroup, RenderGroup::Structures);
    // Colour before position, vertex by vertex.
    EXPECT_EQ(record.vertexData, (std::vector<float>{1, 1, 1, 0,  0, 0.1F, 1, 1, 1, 10, 0, 0.1F, //
                                                     1, 1, 1, 10, 0, 0.1F, 1, 1, 1, 10, 5, 0.1F}));

    for (const std::size_t kept : {1U, 0U}) {
        line.points.resize(kept);
        ObjectRenderData few;
        ASSERT_TRUE(line.ToRenderData(&few));
        EXPECT_TRUE(few.vertexData.empty()) << kept;
        EXPECT_EQ(few.renderGroup, RenderGroup::Structures) << kept;
    }
}

TEST(WayLine, ADeletedPointLeavesThePath) {
    OpticElement element;
    element.Initialize();
    WayLine& line = AddWayLine(element, "WayLine_1", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
    line.RemoveChild(line.points[1], true);
    ASSERT_EQ(line.points.size(), 2U);
    EXPECT_EQ((*line.points[1])[1], 5);
    element.RemoveChild(&line, true);
    EXPECT_TRUE(element.wayLines.empty());
}

TEST(WayLine, ComesBackFromASavedSceneUnderItsName) {
    CElement saved;
    {
        OpticElement element;
        element.Initialize();
        AddWayLine(element, "WayLine_1", {{0, 0, 0}, {10, 0, 0}, {10, 5, 0}});
        AddWayLine(element, "WayLine_3", {{1.0 / 3.0, -2, 0.5}}).lastPoint = 4;
        ASSERT_TRUE(element.ToXml(&saved, false));
    }
    OpticElement loaded;
    ASSERT_TRUE(loaded.FromXml(&saved));
    ASSERT_EQ(loaded.wayLines.size(), 2U);
    auto* first = dynamic_cast<WayLine*>(loaded.GetChildNamed("WayLine_1"));
    auto* second = dynamic_cast<WayLine*>(loaded.GetChildNamed("WayLine_3"));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(loaded.wayLines, (std::vector<WayLine*>{first, second}));
    ASSERT_EQ(first->points.size(), 3U);
    EXPECT_EQ((*first->points[2])[0], 10);
    EXPECT_EQ((*first->points[2])[1], 5);
    ASSERT_EQ(second->points.size(), 1U);
    EXPECT_EQ((*second->points[0])[0], 1.0 / 3.0);
    EXPECT_EQ((*second->points[0])[2], 0.5);
    EXPECT_EQ(second->lastPoint, 1);
}

} // namespace
