#include "app/mapview/model/MapZoom.h"

#include <gtest/gtest.h>

TEST(MapZoom, StepsFromAnyFactorToTheNextLevel) {
    struct Case {
        double from, in, out;
    };
    for (const Case& step : {Case{0.7, 0.8, 0.6}, {1, 1.25, 0.8}, {80, 50, 50}, {0.001, 0.01, 0.01}}) {
        MapZoom zoom;
        zoom.SetAuto();
        zoom.ZoomIn(step.from);
        EXPECT_EQ(zoom.Factor(0), step.in);
        zoom.SetAuto();
        zoom.ZoomOut(step.from);
        EXPECT_EQ(zoom.Factor(0), step.out);
    }
}

TEST(MapZoom, APinchIsLimitedAndCanBeLeftEitherWay) {
    MapZoom zoom;
    zoom.SetFree(80);
    EXPECT_EQ(zoom.Factor(0), 50);
    zoom.SetFree(0.005);
    EXPECT_EQ(zoom.Factor(0), 0.01);
    EXPECT_TRUE(zoom.CanZoomIn() && zoom.CanZoomOut());
}

TEST(MapZoom, FitsInsideTheRulersAndStaysPositive) {
    EXPECT_EQ(MapZoom::FitFactor({2000, 500}, {1018, 600}, 15), 0.5);
    EXPECT_EQ(MapZoom::FitFactor({100, 300}, {1018, 603}, 0), 2);
    EXPECT_EQ(MapZoom::FitFactor({0, 300}, {1018, 603}, 0), 1);
    EXPECT_GT(MapZoom::FitFactor({100, 100}, {10, 10}, 15), 0);
}
