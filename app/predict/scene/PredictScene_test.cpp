#include "app/predict/scene/PredictScene.h"

#include "app/predict/model/PlanFixture_test.h"
#include "app/predict/run/Prediction.h"
#include "app/predict/ui/CPredictView.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSubEntity.h>

#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Kind = SceneHit::Kind;

class Scene : public testing::Test, protected OpenPlan {
protected:
    void SetUp() override {
        view.resize(800, 500);
        view.show();
        ASSERT_TRUE(QTest::qWaitFor([this] { return view.FramesRendered() > 0; }, 60000));
        QCoreApplication::processEvents();
    }

    SceneHit PickAt(QVector3D point) { return view.Pick(view.Camera().Project(point)); }
    QColor ColourAt(QVector3D point) {
        return view.RenderImage(view.size()).pixelColor(view.Camera().Project(point).toPoint());
    }

    static Ogre::SceneManager& Manager() { return *Ogre::Root::getSingleton().getSceneManagers().begin()->second; }
    static size_t MaterialCount() {
        auto materials = Ogre::MaterialManager::getSingleton().getResourceIterator();
        return std::distance(materials.begin(), materials.end());
    }

    Prediction prediction{editor};
    CPredictView view{editor, prediction};
};

TEST_F(Scene, PicksByTrianglesAndSkipsWhatIsHidden) {
    const int wall = author.Wall({2, -2}, {10, -8});
    const int door = author.Opening(wall, {6, -5}, BarrierType::Door);
    const int radio = author.RadioAt({15, -5});
    EXPECT_EQ(PickAt({4, 3, -3.5}).barrierId, wall);
    EXPECT_EQ(PickAt({9, 0, -3}).kind, Kind::Ground) << "inside the wall's bounding box, but beside the wall";
    EXPECT_EQ(PickAt({15, 3, -5}).marker.radioId, radio);
    EXPECT_EQ(PickAt({10, 0, 0.5}).kind, Kind::Nothing);

    view.onSetDefaultViewTriggered();
    EXPECT_EQ(PickAt({6, 1, -5}).barrierId, door);
    editor.SelectBarrier(wall);
    const Notch corner{1, 2, 1};
    const SceneHit hit = PickAt(corner.Position(NotchBox(author.Barrier(wall), nullptr)));
    EXPECT_EQ(std::tuple(hit.kind, hit.notch.along, hit.notch.level), std::tuple(Kind::Notch, 1, 2));
    editor.SetBarriersHidden(true);
    EXPECT_EQ(PickAt({6, 1, -5}).kind, Kind::Ground);
    author.Wall({0, 0}, {1, 0});
    EXPECT_EQ(PickAt({6, 1, -5}).barrierId, door);
}

TEST_F(Scene, ShowsThePlanTheRightWayUpEvenIfItIsLargerThanATexture) {
    for (const QSize pixels : {QSize(201, 99), QSize(17000, 40)}) {
        QImage picture(pixels, QImage::Format_RGB32);
        picture.fill(Qt::green);
        QPainter(&picture).fillRect(QRect({}, pixels / 2), Qt::red);
        document.mapImage = CZubDoc::EncodePixmap(picture, "plan.png");
        editor.UpdateFloorplan(0);
        EXPECT_EQ(ColourAt({5, 0, -7.5}), QColor(Qt::red));
        EXPECT_EQ(ColourAt({5, 0, -2.5}), QColor(Qt::green));
        EXPECT_EQ(ColourAt({15, 0, -7.5}), QColor(Qt::green));
    }
}

TEST_F(Scene, TheWindowShowsWhatAnExportDoesAlsoAfterAResizeAndAnExport) {
    author.Wall({2, -2}, {10, -8});
    EXPECT_EQ(view.RenderImage({301, 777}).size(), QSize(301, 777));
    const int frames = view.FramesRendered();
    view.resize(640, 600);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view.FramesRendered() > frames && view.width() == 640; }, 60000));
    const auto agree = [&] {
        const QImage shown = view.screen()->grabWindow(view.winId()).toImage();
        const QImage exported = view.RenderImage(view.size());
        int different = 0;
        for (int y = 0; y < exported.height(); ++y) {
            for (int x = 0; x < exported.width(); ++x)
                different += std::abs(qGray(shown.pixel(x, y)) - qGray(exported.pixel(x, y))) > 8;
        }
        return different < 500;
    };
    EXPECT_TRUE(QTest::qWaitFor(agree, 20000));
}

TEST_F(Scene, ADragRebuildsNothingAndUndoLeavesNothingBehind) {
    const size_t materialsAtFirst = MaterialCount();
    const int wall = author.Wall({2, -2}, {10, -2});
    author.Opening(wall, {6, -2});
    author.Wall({2, -6}, {10, -6});
    const int ap = author.AP();
    author.RadioAt({15, -5}, ap);
    author.RadioAt({15, -5}, ap);
    EXPECT_TRUE(Manager().hasEntity("radio_0_") && !Manager().hasEntity("radio__1"));

    const auto handles = [] {
        std::vector<Ogre::ResourceHandle> list;
        for (const char* name : {"barrier0", "barrier1", "barrier2"})
            list.push_back(Manager().getEntity(name)->getSubEntity(0)->getMaterial()->getHandle());
        return list;
    };
    const auto meshes = [] {
        std::vector<const Ogre::Mesh*> list;
        for (const char* name : {"barrier0", "barrier1", "barrier2"})
            list.push_back(Manager().getEntity(name)->getMesh().get());
        return list;
    };
    const auto before = handles();
    const auto meshesBefore = meshes();
    editor.Push<CResizeBarrierCmd>(wall, BarrierResize{BarrierResizeKind::Move, {0, 0, -1}});
    EXPECT_EQ(handles(), before);
    EXPECT_EQ(meshes(), meshesBefore) << "a move only shifts the scene nodes";
    EXPECT_EQ(Manager().getEntity("barrier1")->getParentSceneNode()->getPosition().z, -3);
    EXPECT_GT(ColourAt({4, 3, -3}).red(), 2 * ColourAt({4, 3, -3}).green()) << "the selection's tint";

    editor.UndoStack().setIndex(0);
    EXPECT_EQ(MaterialCount(), materialsAtFirst);
    EXPECT_EQ(Manager().getRootSceneNode()->numChildren(), 3) << "the camera, the light and the floor";
}

TEST_F(Scene, DrawsOneFrameForManyRequestsNoneWhenIdleAndTheLastOneAfterAPause) {
    QTest::qWait(300);
    int frames = view.FramesRendered();
    for (int wall = 0; wall < 10; ++wall)
        author.Wall({1, -1}, {2, -wall * 1.0});
    QTest::qWait(300);
    EXPECT_EQ(view.FramesRendered(), frames + 1);

    view.resize(40, 40); // quick frames
    for (int request = 0; request < 3000 && view.FramesRendered() > frames; ++request) {
        frames = view.FramesRendered();
        view.renderNow();
    }
    frames = view.FramesRendered();
    view.renderLater();
    EXPECT_TRUE(QTest::qWaitFor([&] { return view.FramesRendered() > frames; }, 60000));
}

} // namespace
