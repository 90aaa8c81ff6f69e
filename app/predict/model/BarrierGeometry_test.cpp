#include "app/predict/model/BarrierFaces.h"
#include "app/predict/model/PlanFixture_test.h"

#include <gtest/gtest.h>

namespace {

using enum BarrierResizeKind;

class BarrierShapes : public testing::Test, protected OpenPlan {
protected:
    _Barrier Drag(int id, BarrierResizeKind kind, SceneStep move, int notch = 1) {
        editor.Push<CResizeBarrierCmd>(id, BarrierResize{kind, move, notch});
        return author.Barrier(id);
    }
};

TEST_F(BarrierShapes, ANewWindowSitsHalfWayUpAndADoorOnTheFloor) {
    const int wall = author.Wall({10, -1}, {0, -1});
    const _Barrier window = author.Barrier(author.Opening(wall, {8, -1.06}));
    EXPECT_EQ(std::tuple(window.start.x, window.end.x, window.height, window.elevation),
              std::tuple(8.5, 7.5, 1.5, 0.75));
    EXPECT_FLOAT_EQ(plan.subBarriers[window.id].position, 0.2f);

    const _Barrier door = author.Barrier(author.Opening(wall, {0.2, -1}, BarrierType::Door));
    EXPECT_EQ(std::tuple(door.height, door.elevation), std::tuple(2.1, 0));
    EXPECT_NEAR(Span(door).Length() / 2, 0.199, 1e-5);
}

TEST_F(BarrierShapes, AnOpeningNeverSticksOutOfItsWall) {
    const _Barrier wall = MakeBarrier({0, 0}, {0.8, 0});
    for (float position : {0.f, 0.4f, 0.6f, 1.f}) {
        _Barrier window = MakeBarrier({0, 0}, {1, 0}, BarrierType::Window);
        window.height = 5;
        EXPECT_EQ(PlaceSubBarrier(window, wall, position, 1), 0);
        EXPECT_TRUE(0 <= window.start.x && window.start.x <= window.end.x && window.end.x <= wall.end.x) << position;
        EXPECT_EQ(window.height, wall.height);
    }
}

TEST_F(BarrierShapes, AWallStaysLargeEnoughForItsOpenings) {
    const int wall = author.Wall({0, 0}, {4, 0});
    const int window = author.Opening(wall, {2, 0});
    EXPECT_EQ(Drag(wall, EndPos, {-3.1, 0, 0}).end.x, 4);
    EXPECT_EQ(Drag(wall, LenEnd, {-2, 0, 7}).end, (ScenePoint{2, 0, 0}));
    EXPECT_EQ(author.Barrier(window).start.x, 0.5);
    EXPECT_DOUBLE_EQ(Drag(wall, Height, {0, -9, 0}).height, 2.251);
    Drag(wall, Elevation, {0, 1, 0});
    EXPECT_EQ(author.Barrier(window).elevation, 1.75);
}

TEST_F(BarrierShapes, AnOpeningStaysInsideItsWall) {
    const int window = author.Opening(author.Wall({0, 0}, {4, 0}), {2, 0});
    EXPECT_DOUBLE_EQ(Drag(window, Height, {0, 9, 0}).height, 2.249);
    EXPECT_EQ(Drag(window, Slide, {1, -9, 0}).start.x, 2.5);
    EXPECT_EQ(plan.subBarriers[window], (SubBarrierInfo{0, 0.75, 0}));
    EXPECT_EQ(Drag(window, Slide, {0.6, 0, 0}).start.x, 2.5);
    EXPECT_EQ(Drag(window, LenStart, {-3, 0, 0}).start.x, 2.5);
    EXPECT_EQ(Drag(window, LenStart, {1.2, 0, 0}).start.x, 2.5) << "past its own end";
    EXPECT_NEAR(Top(Drag(window, Elevation, {0, 9, 0})), 3, 1e-9);
}

TEST_F(BarrierShapes, PullingAFaceOutwardsThickensAWallOfAnyDirection) {
    for (const FloorVector end : {FloorVector(4, 0), {-4, 1}, {0, 4}, {0, -4}, {1, 4}, {1, -4}}) {
        for (int side : {-1, 1}) {
            const int wall = author.Wall({0, 0}, end);
            const BarrierBox box = NotchBox(author.Barrier(wall), nullptr);
            const QVector3D outwards = (Notch{0, 0, side}.Position(box) - box.base).normalized();
            EXPECT_NEAR(Drag(wall, Thickness, {outwards.x() / 10, 0, outwards.z() / 10}, side).thickness, 0.32, 1e-6);
            EXPECT_EQ(Drag(wall, Thickness, {-outwards.x(), 0, -outwards.z()}, side).thickness, 0);
        }
    }
}

TEST_F(BarrierShapes, TheNotchAtAnEndDragsThatEnd) {
    EXPECT_EQ(NotchesOf(false).size(), 16u);
    EXPECT_EQ(NotchesOf(true).size(), 8u);
    for (const FloorVector end : {FloorVector(4, 1), {-4, 1}, {0, 4}, {0, -4}}) {
        const _Barrier wall = MakeBarrier({0, 0}, end);
        for (int along : {-1, 1}) {
            const Notch corner{along, 0, 1};
            const bool atStart = corner.Position(NotchBox(wall, nullptr)).length() < 1;
            EXPECT_EQ(NotchDragKind(corner, wall, false, 0), atStart ? StartPos : EndPos);
            EXPECT_EQ(NotchDragKind({along, 1, 1}, wall, true, 0), atStart ? LenStart : LenEnd);
        }
    }
    EXPECT_EQ(NotchDragKind({0, 2, 1}, {}, false, 10), Thickness);
    EXPECT_EQ(NotchDragKind({0, 2, 1}, {}, true, 10), None);
    EXPECT_EQ(NotchDragKind({0, 2, 1}, {}, true, 60), Height);
}

TEST_F(BarrierShapes, EveryTypeHasItsPicturesInEveryCoreMaterial) {
    for (const BarrierTypeInfo& type : BarrierTypes()) {
        for (const char* material : {"wood", "metal", "chipboard", "glass"}) {
            _Barrier barrier = MakeBarrier({0, 0}, {1, 0}, type.type);
            barrier.horzMaterial = kNoMaterial;
            barrier.vertMaterial = MaterialRow(material);
            for (const BarrierFace& face : BarrierFaces(barrier))
                EXPECT_NE(face.materialRow, 0) << type.name.toStdString() << " " << material;
        }
    }
}

} // namespace
