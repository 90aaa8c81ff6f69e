#include "app/mapview/scene/CustomQGraphicsScene.h"

#include "app/document/CZubDoc.h"

#include <gtest/gtest.h>

TEST(ScanSpinner, TurnsEightTimesInTwelveSecondsAndThenGoes) {
    CZubDoc survey;
    survey.New();
    CustomQGraphicsScene scene(survey);
    scene.ShowScanSpinner({1000, -2000});
    auto* turning = scene.findChild<QPropertyAnimation*>();
    ASSERT_NE(turning, nullptr);
    ASSERT_TRUE(scene.ScanSpinner().isVisible());
    EXPECT_EQ(scene.ScanSpinner().pos(), QPointF(1000, -2000));

    for (const auto& [ms, degrees] : {std::pair(3000, 720.0), {6000, 1440.0}, {11000, 2640.0}}) {
        turning->setCurrentTime(ms);
        EXPECT_DOUBLE_EQ(scene.ScanSpinner().rotation(), degrees) << ms;
        EXPECT_TRUE(scene.ScanSpinner().isVisible()) << ms;
    }
    turning->setCurrentTime(12000);
    EXPECT_FALSE(scene.ScanSpinner().isVisible());

    // The next scan starts it again from the top.
    scene.ShowScanSpinner({0, 0});
    EXPECT_TRUE(scene.ScanSpinner().isVisible());
    EXPECT_EQ(scene.ScanSpinner().rotation(), 0);
}
