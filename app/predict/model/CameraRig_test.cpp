#include "app/predict/model/CameraRig.h"

#include "app/predict/model/Lengths.h"

#include <gtest/gtest.h>

namespace {

CameraRig TopView(double widthM, double depthM, QSize window = {1000, 600}) {
    CameraRig rig;
    rig.SetFloor({widthM, depthM, QSize(int(widthM * 20), int(depthM * 20))});
    rig.Resize(window);
    rig.SetTopView();
    return rig;
}

TEST(CameraRig, FitsThePlanWhereASearchInSmallStepsWould) {
    for (const QSizeF floor : {QSizeF(40, 10), QSizeF(12, 30), QSizeF(900, 700)}) {
        const double halfHeight = std::tan(M_PI / 8);
        double distance = 0.1;
        for (;; distance += std::min(0.02 * distance, 0.05)) {
            const double seen = 2 * distance * halfHeight * 1000 / 600;
            if (floor.width() / 2 - seen / 2 < -0.01 * seen && distance * halfHeight - floor.height() / 2 > 0.01 * seen)
                break;
        }
        const CameraRig rig = TopView(floor.width(), floor.height());
        EXPECT_NEAR(rig.Distance(), distance, 0.05);
        const QPointF topLeft = rig.Project(QVector3D(0, 0, float(-floor.height())));
        EXPECT_TRUE(QRectF(0, 0, 500, 300).contains(topLeft));
        EXPECT_LT(rig.RayToPlane(topLeft)->distanceToPoint(QVector3D(0, 0, float(-floor.height()))), 0.002);
    }
}

TEST(CameraRig, BothPresetViewsShowTheWholeBuilding) {
    // Distances worked out apart from this code: the least at which all eight corners of the building lie inside
    // the window less 1 % on every side, and, for the tilted view, not less than the top view's.
    struct Case {
        QSizeF floor;
        double topViewM, defaultViewM;
    };
    const Case cases[] = {{{40, 10}, 32.563, 35.379}, {{12, 30}, 39.954, 39.954}, {{900, 700}, 874.112, 978.355}};
    constexpr double kHeightM = 3;
    for (const auto& [floor, topViewM, defaultViewM] : cases) {
        CameraRig rig;
        rig.SetFloor({floor.width(), floor.height(), QSize(int(floor.width() * 20), int(floor.height() * 20))},
                     kHeightM);
        rig.Resize({1000, 600});
        const auto expectAllInView = [&](const char* view) {
            for (const double x : {0.0, floor.width()})
                for (const double y : {0.0, kHeightM})
                    for (const double z : {0.0, -floor.height()})
                        EXPECT_TRUE(QRectF(9.5, 5.5, 981, 589).contains(rig.Project(QVector3D(x, y, z))))
                            << view << " " << floor.width() << " " << x << " " << y << " " << z;
        };
        rig.SetTopView();
        EXPECT_NEAR(rig.Distance(), topViewM, 0.01) << floor.width();
        expectAllInView("top");
        rig.SetDefaultView();
        EXPECT_NEAR(rig.Distance(), defaultViewM, 0.01) << floor.width();
        expectAllInView("default");
        EXPECT_EQ(rig.ShownPerspective().tiltDegrees, 27);
        EXPECT_EQ(rig.ShownPerspective().offsetM, QPointF(0, 0));
        EXPECT_EQ(rig.Position().x(), floor.width() / 2) << "straight ahead of the floor's middle";
    }
}

TEST(CameraRig, AFreeZoomFactorMovesToTheNextStep) {
    const double cases[][3] = {{0.9, 1, 0.8},      {1, 1.25, 0.8}, {45, 50, 40},
                               {0.01, 0.02, 0.01}, {60, 50, 50},   {0.001, 0.01, 0.01}};
    for (const auto& [factor, in, out] : cases) {
        EXPECT_EQ(ZoomStepFactor(NextZoomStep(factor, true)), in);
        EXPECT_EQ(ZoomStepFactor(NextZoomStep(factor, false)), out);
    }
}

TEST(CameraRig, TheZoomFactorIsScreenPixelsPerPlanPixelUpToItsLimits) {
    CameraRig rig = TopView(40, 10);
    while (rig.CanZoom(true)) {
        rig.Zoom(true);
        const double metreInPixels = rig.Project({21, 0, -5}).x() - rig.Project({20, 0, -5}).x();
        EXPECT_NEAR(metreInPixels / 20, rig.ZoomFactor(), 0.001 * rig.ZoomFactor());
    }
    EXPECT_EQ(rig.ZoomFactor(), 50);
    while (rig.CanZoom(false))
        rig.Zoom(false);
    EXPECT_EQ(rig.ZoomFactor(), 0.01);

    CameraRig withoutPlan = TopView(0, 0);
    withoutPlan.Zoom(true);
    EXPECT_EQ(withoutPlan.ZoomFactor(), 1);
}

TEST(CameraRig, OrbitsBetweenTheZenithAndTheHorizonAndPansWithTheCursor) {
    CameraRig rig = TopView(40, 10);
    rig.Pan({500, 300}, {600, 350});
    EXPECT_GT(rig.Project({20, 0, -5}).x(), 590);
    EXPECT_GT(rig.Project({20, 0, -5}).y(), 345);

    rig.Orbit({0, 0}, {100, -1000}, false);
    EXPECT_EQ(rig.DegreesFromVertical(), 89.9);
    EXPECT_EQ(rig.ShownPerspective().tiltDegrees, 0);
    EXPECT_NEAR(rig.ShownPerspective().rotationDegrees, 320, 1e-9);
    EXPECT_FALSE(rig.RayToPlane({500, 10})) << "above the horizon";
    rig.Orbit({0, 0}, {100, 1000}, true);
    EXPECT_EQ(rig.ShownPerspective().tiltDegrees, 90);
    EXPECT_EQ(rig.ShownPerspective().rotationDegrees, 0);
    rig.SetDefaultView();
    EXPECT_EQ(rig.ShownPerspective().tiltDegrees, 27);
}

TEST(Lengths, AreRoundedAsThePanelsShowThem) {
    EXPECT_EQ(MetresToDisplayLength(3, true), 9.843);
    EXPECT_EQ(DisplayLengthToMetres(9.843, true), 3);
    EXPECT_EQ(HeightToDisplay(1, true, 0, false), 100);
    EXPECT_EQ(HeightToMetres(33.333, true, 3, true), 1);
    EXPECT_EQ(CoordinateToDisplay(1499, false), 1);
    EXPECT_EQ(CoordinateToDisplay(-1500, false), -2);
    EXPECT_EQ(CoordinateToDisplay(2000, true), 6);
}

} // namespace
