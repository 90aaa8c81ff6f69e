#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Tracking.h"
#include "engine/objects/ActionAble.h"
#include "engine/objects/Renderable.h"
#include "engine/render/RenderOpengl.h"
#include "engine/render/SimRenderData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr unsigned char space = GuiMouseEvent::keySpace;

GuiMouseEvent Press(int button, int x, int y, bool control = false) {
    return {GuiMouseEvent::kindPress, button, GuiMouseEvent::actionPress, control, false, false, x, y, 0};
}
GuiMouseEvent Release(int x, int y) {
    return {GuiMouseEvent::kindRelease,
            GuiMouseEvent::buttonLeft,
            GuiMouseEvent::actionRelease,
            false,
            false,
            false,
            x,
            y,
            0};
}
GuiMouseEvent Move(int x, int y) {
    return {GuiMouseEvent::kindMove, -1, -1, false, false, false, x, y, 0};
}
GuiMouseEvent Key(unsigned char key) {
    return {0, -1, -1, false, false, false, 0, 0, key};
}

double Degrees(double radians) {
    return radians * 180 / std::numbers::pi;
}

std::array<double, 3> Apply(const Matrix4& m, const std::array<double, 3>& p) {
    std::array<double, 3> out{};
    for (int row = 0; row < 3; ++row)
        out[row] = m(row, 0) * p[0] + m(row, 1) * p[1] + m(row, 2) * p[2] + m(row, 3);
    return out;
}

std::shared_ptr<ObjectRenderList> OneRecord(double scaleSize = 0, int simObjectId = -1) {
    auto list = std::make_shared<ObjectRenderList>();
    auto record = std::make_unique<ObjectRenderData>();
    if (scaleSize != 0)
        record->SetScaleSize(scaleSize);
    record->simObjectId = simObjectId;
    list->push_back(std::move(record));
    return list;
}

TEST(GuiMouseEvent, DerivesTransitionsFromTheHostsCodes) {
    struct Case {
        int kind, button, action;
        bool control;
        unsigned char key;
        int transition;
    } const cases[] = {
        {1, 4, 9, false, 0, GUI_TRANSITION_CLICKLEFT},    {1, 4, 9, true, 0, GUI_TRANSITION_CTRLCLICKLEFT},
        {1, 6, 9, false, 0, GUI_TRANSITION_CLICKRIGHT},   {1, 6, 9, true, 0, GUI_TRANSITION_CTRLCLICKRIGHT},
        {2, 4, 8, false, 0, GUI_TRANSITION_CLICKRELEASE}, {2, 17, 8, true, 0, GUI_TRANSITION_CLICKRELEASE},
        {0, -1, -1, false, 97, GUI_TRANSITION_KEYPRESS},  {3, -1, -1, false, 97, GUI_TRANSITION_NONE},
        {1, 5, 9, false, 0, GUI_TRANSITION_NONE},         {1, 5, 9, false, 32, GUI_TRANSITION_KEYPRESS},
    };
    for (const Case& c : cases) {
        const GuiMouseEvent event(c.kind, c.button, c.action, c.control, false, false, 3, 4, c.key);
        EXPECT_EQ(event.transition, c.transition) << c.kind << " " << c.button << " " << c.action;
        EXPECT_EQ(event.rendererState, -1);
    }
    EXPECT_EQ(GuiMouseEvent().transition, GUI_TRANSITION_NONE);
    EXPECT_EQ(GuiMouseEvent().key, 255);
}

TEST(GuiMouseEvent, OnlyTheFullCopyKeepsTheText) {
    GuiMouseEvent event = Press(GuiMouseEvent::buttonLeft, 7, 8);
    event.text = "wall 3";
    event.rendererState = 9;
    const GuiMouseEvent full(event);
    const GuiMouseEvent fromPointer(&event);
    GuiMouseEvent assigned;
    assigned = event;
    EXPECT_EQ(full.text, "wall 3");
    for (const GuiMouseEvent* copy : {&fromPointer, static_cast<const GuiMouseEvent*>(&assigned)}) {
        EXPECT_TRUE(copy->text.empty());
        EXPECT_EQ(copy->x, 7);
        EXPECT_EQ(copy->transition, GUI_TRANSITION_CLICKLEFT);
        EXPECT_EQ(copy->rendererState, 9);
    }
    EXPECT_EQ(GuiMouseEvent(static_cast<const GuiMouseEvent*>(nullptr)).kind, -1);
}

class Renderer : public testing::Test {
protected:
    Renderer() {
        renderer.resize(800, 600);
        renderer.InitRender();
    }
    ~Renderer() override { Renderable::ClearTracking(); }

    int Send(GuiMouseEvent event) {
        last = renderer.ProcessMouseEvent(&event, nullptr, &previous);
        previous = event;
        return renderer.GetState();
    }

    GuiRender renderer;
    SceneView& view = renderer.MainView();
    GuiMouseEvent previous;
    std::unique_ptr<MouseTarget> last;
};

TEST_F(Renderer, OneTableDrivesTheViewingStates) {
    struct Step {
        GuiMouseEvent event;
        int state;
    } const steps[] = {
        {Key(space), RENDERER_STATE_VIEW},
        {Press(GuiMouseEvent::buttonLeft, 100, 100), RENDERER_STATE_VIEWROTATE},
        {Move(110, 100), RENDERER_STATE_VIEWROTATE},
        {Release(110, 100), RENDERER_STATE_VIEW},
        {Press(GuiMouseEvent::buttonRight, 110, 100), RENDERER_STATE_VIEWZOOM},
        {Move(110, 130), RENDERER_STATE_VIEWZOOM},
        {Release(110, 130), RENDERER_STATE_VIEW},
        {Press(GuiMouseEvent::buttonLeft, 110, 130, true), RENDERER_STATE_VIEWTRANSLATE},
        {Key('a'), RENDERER_STATE_VIEWTRANSLATE},
        {Release(110, 130), RENDERER_STATE_VIEW},
        {Key(space), RENDERER_STATE_EDIT},
    };
    EXPECT_EQ(renderer.GetState(), RENDERER_STATE_EDIT);
    for (const Step& step : steps)
        EXPECT_EQ(Send(step.event), step.state) << "after x " << step.event.x << ", y " << step.event.y;

    // 10 pixels at half a degree each turn the orbit by 5 degrees about y: the origin, 40 in front of the eye, swings
    // to (40 sin 5°, 0, 40 cos 5° - 40).
    const std::array<double, 3> origin = Apply(view.Rotation(), {0, 0, 0});
    EXPECT_NEAR(origin[0], 40 * std::sin(5 * std::numbers::pi / 180), 1e-9);
    EXPECT_NEAR(origin[1], 0, 1e-9);
    EXPECT_NEAR(origin[2], 40 * std::cos(5 * std::numbers::pi / 180) - 40, 1e-9);
    EXPECT_NEAR(Degrees(std::acos(view.Rotation()(0, 0))), 5, 1e-9);
    // The pointer went up, which zooms out by one step.
    EXPECT_NEAR(view.Zoom()(0, 0), 0.96, 1e-12);
    EXPECT_NEAR(view.Zoom()(2, 2), 0.96, 1e-12);
    ASSERT_TRUE(last && last->rayStart && last->rayEnd);
}

TEST_F(Renderer, ZoomStepsByTheDirectionNotTheDistance) {
    Send(Key(space));
    Send(Press(GuiMouseEvent::buttonRight, 10, 300));
    Send(Move(10, 299));
    EXPECT_NEAR(view.Zoom()(1, 1), 1 / 0.96, 1e-12);
    Send(Move(10, 299));
    EXPECT_NEAR(view.Zoom()(1, 1), 1 / 0.96, 1e-12);
    Send(Move(10, 500));
    EXPECT_NEAR(view.Zoom()(1, 1), 1.0, 1e-12);
}

TEST_F(Renderer, FitsTheCameraToTheScene) {
    // The worked example of an 800 x 600 window and a record of scale size 2.
    renderer.AddObjectRenderData(OneRecord(2.0));
    EXPECT_TRUE(view.AutoFit(view.ObjectRecords(), false));
    EXPECT_NEAR(view.Zoom()(0, 0), 8.2842712, 1e-7);
    EXPECT_FALSE(view.AutoFit(view.ObjectRecords(), false)) << "once only";

    int x = 0;
    int y = 0;
    ASSERT_TRUE(view.spaceToScreenCoordinates(x, y, Coordinates(0.0, 0.0, 0.0)));
    EXPECT_EQ(x, 400);
    EXPECT_EQ(y, 300);
    // tan(22.5°) at 40 units away, shrunk by the zoom, is 1: (1, 0, 0) lies 3/8 of the half width to the right.
    const std::optional<WindowPoint> right = Project(view.MainCamera(), {1, 0, 0}, view.Viewport());
    ASSERT_TRUE(right);
    EXPECT_NEAR((*right)[0], 550, 1.0);
    EXPECT_NEAR((*right)[1], 300, 1.0);

    GuiMouseEvent centre = Move(400, 300);
    MouseTarget target(&centre);
    ASSERT_TRUE(renderer.screenToSpaceCoordinates(&target));
    for (const Coordinates* end : {target.rayStart.get(), target.rayEnd.get()}) {
        EXPECT_NEAR((*end)[0], 0, 1e-9);
        EXPECT_NEAR((*end)[1], 0, 1e-9);
    }
    EXPECT_GT((*target.rayStart)[2], (*target.rayEnd)[2]);

    // A new start fits again.
    renderer.InitRender();
    EXPECT_EQ(view.Zoom(), Matrix4::Identity());
    EXPECT_TRUE(view.AutoFit(view.ObjectRecords(), false));
}

TEST_F(Renderer, FitsNothingToASizeThatIsNotPositive) {
    for (const double size : {0.0, -3.0}) {
        renderer.ClearObjectRenderData();
        auto list = OneRecord(1.0);
        list->front()->scaleSize = size;
        renderer.AddObjectRenderData(list);
        EXPECT_FALSE(view.AutoFit(view.ObjectRecords(), false));
        EXPECT_EQ(view.Zoom(), Matrix4::Identity());
    }
}

TEST_F(Renderer, APanDragKeepsTheSceneUnderThePointer) {
    renderer.AddObjectRenderData(OneRecord());
    Send(Key(space));
    Send(Press(GuiMouseEvent::buttonLeft, 400, 300, true));
    Send(Move(550, 340));
    // The centre of the first record moved along with the pointer, so it now lies on the ray under (550, 340).
    const std::optional<WindowPoint> centre = Project(view.MainCamera(), {0, 0, 0}, view.Viewport());
    ASSERT_TRUE(centre);
    EXPECT_NEAR((*centre)[0], 550, 1e-6);
    EXPECT_NEAR((*centre)[1], 340, 1e-6);
}

TEST_F(Renderer, CentresOnAnObjectById) {
    auto list = OneRecord(0, 42);
    list->front()->centre = {3, -2, 5};
    renderer.AddObjectRenderData(list);
    EXPECT_FALSE(view.CentreOnObject(41));
    EXPECT_EQ(view.Pan(), Matrix4::Identity());
    EXPECT_TRUE(renderer.CentreOnObject(42));
    const std::array<double, 3> moved = Apply(view.Pan(), {3, -2, 5});
    EXPECT_EQ(moved, (std::array<double, 3>{0, 0, 0}));
    list->front()->willRender = false;
    EXPECT_FALSE(view.CentreOnObject(42));
}

TEST_F(Renderer, ViewsShareTheListsTheyAreHanded) {
    std::shared_ptr<ObjectRenderList> list = OneRecord();
    const std::weak_ptr<ObjectRenderList> watch = list;
    renderer.AddObjectRenderData(list);
    renderer.AddObjectRenderData(nullptr);
    list.reset();
    ASSERT_FALSE(watch.expired()) << "the view keeps the list alive";
    EXPECT_EQ(view.ObjectRecords().size(), 1U);
    renderer.ClearObjectRenderData();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(view.ObjectRecords().empty());

    // A renderer that goes away lets go of what it was handed.
    auto kept = OneRecord();
    {
        GuiRender shortLived;
        shortLived.AddObjectRenderData(kept);
        EXPECT_EQ(kept.use_count(), 2);
    }
    EXPECT_EQ(kept.use_count(), 1);
}

TEST_F(Renderer, TheStatusLabelComesFirstAndShowsTheSwitches) {
    auto texts = std::make_shared<TextRenderList>();
    texts->push_back(std::make_unique<TextRenderData>());
    texts->back()->SetData("Room 1");
    renderer.ToggleRenderRays();
    renderer.ToggleRenderFDTDVolume();
    renderer.ClearTextRenderData();
    renderer.AddTextRenderData(texts);
    ASSERT_EQ(view.TextRecords().size(), 2U);
    EXPECT_EQ(view.TextRecords()[0]->text, "Show parts\nHide Rays\nShow TRACE\nHide FDTD\n");
    EXPECT_EQ(view.TextRecords()[0]->position, 0);
    EXPECT_EQ(view.TextRecords()[0]->color, 3);
    EXPECT_EQ(view.TextRecords()[1]->text, "Room 1");
}

TEST_F(Renderer, TheSwitchesChooseWhatIsDrawn) {
    ObjectRenderData record;
    struct Case {
        RenderGroup group;
        bool (RenderOpengl::*hide)();
    } const cases[] = {
        {RenderGroup::Structures, &RenderOpengl::ToggleRenderParts},
        {RenderGroup::Rays, &RenderOpengl::ToggleRenderRays},
        {RenderGroup::TraceVolume, &RenderOpengl::ToggleRenderTraceVolume},
        {RenderGroup::FieldSolver, &RenderOpengl::ToggleRenderFDTDVolume},
    };
    for (const Case& c : cases) {
        record.renderGroup = c.group;
        EXPECT_TRUE(view.Shows(record));
        (renderer.*c.hide)();
        EXPECT_FALSE(view.Shows(record));
        renderer.SetRenderOption(RENDEROPTION_IMPULSE_RESPONSE);
        EXPECT_TRUE(view.Shows(record)) << "only the scene is filtered";
        renderer.SetRenderOption(RENDEROPTION_SCENE);
        (renderer.*c.hide)();
    }
    record.renderGroup = RenderGroup::Ordinary;
    renderer.ToggleRenderParts();
    EXPECT_TRUE(view.Shows(record));

    EXPECT_TRUE(renderer.AnyRenderRays());
    renderer.SetRenderRays(false);
    EXPECT_FALSE(renderer.AnyRenderRays());
}

TEST(RendererStatus, NamesTheStateAndTheCalculation) {
    GuiRender renderer;
    EXPECT_EQ(renderer.StatusText(), "Pointer mode: EDIT");
    renderer.SetState(RENDERER_STATE_EDITPLANECURSORTRACK);
    renderer.SetBusy(true);
    EXPECT_EQ(renderer.StatusText(), "Pointer mode: EDIT - Pointer Tracking .. calculating ...");
    renderer.SetState(RENDERER_STATE_EDITGROUPSELECT);
    renderer.SetBusy(false);
    EXPECT_EQ(renderer.StatusText(), "Pointer mode: EDIT - ERROR - UNKNOWN");

    RenderOpengl bare;
    EXPECT_FALSE(bare.AnyRenderRays());
    GuiMouseEvent outside = Move(5, 5);
    MouseTarget target(&outside);
    EXPECT_FALSE(bare.screenToSpaceCoordinates(&target));
    EXPECT_TRUE(bare.Render());
}

/// A scene object being dragged, which notes what reaches it.
struct Dragged : Renderable {
    struct Got {
        char kind;
        int transition;
        std::array<double, 3> start, finish;
    };
    bool Note(char kind, TrackEvent* event) {
        EXPECT_TRUE(event->startPoint && event->finishPoint);
        if (event->startPoint && event->finishPoint) {
            const Coordinates& s = *event->startPoint;
            const Coordinates& f = *event->finishPoint;
            got.push_back({kind, event->eventType, {s[0], s[1], s[2]}, {f[0], f[1], f[2]}});
        }
        return true;
    }
    bool ReceiveTrackEvent(TrackEvent* event) override { return Note('t', event); }
    bool ReceivePressEvent(TrackEvent* event) override { return Note('p', event); }
    bool ReceiveReleaseEvent(TrackEvent* event) override { return Note('r', event); }
    std::vector<Got> got;
};

class CursorTracking : public Renderer {
protected:
    /// Right click, and an action that starts a drag along the floor.
    void StartDrag() {
        ASSERT_EQ(Send(Press(GuiMouseEvent::buttonRight, 400, 300)), RENDERER_STATE_EDITMENUOBJECT);
        SetTrackingTarget(TrackingTarget::Plane, Coordinates(0.0, 0.0, 0.0), Direction(0, 0, 1));
        Renderable::trackingObject = &dragged;
        dragged.trackCurrentPoint = std::make_shared<Coordinates>(0.0, 0.0, 0.0);
        ASSERT_EQ(Send(Move(400, 300)), RENDERER_STATE_EDITPLANECURSORTRACK);
        ASSERT_TRUE(dragged.got.empty()) << "the menu state asks nobody";
    }
    Dragged dragged;
};

TEST_F(CursorTracking, MovesReachTheTrackedObjectWithARay) {
    StartDrag();
    EXPECT_EQ(Send(Move(400, 300)), RENDERER_STATE_EDITPLANECURSORTRACK);
    ASSERT_EQ(dragged.got.size(), 1U);
    EXPECT_EQ(dragged.got[0].kind, 't');
    EXPECT_EQ(dragged.got[0].transition, GUI_TRANSITION_NONE);
    // The pointer at the centre looks down the z axis, from the near plane 0.001 in front of the eye at z = 40 to
    // the far plane 900 in front of it.
    EXPECT_NEAR(dragged.got[0].start[2], 40 - 0.001, 1e-6);
    EXPECT_NEAR(dragged.got[0].finish[2], 40 - 900, 1e-6);
    EXPECT_NEAR(dragged.got[0].finish[0], 0, 1e-9);

    Renderable::trackingPoint = std::make_shared<Coordinates>(1.0, 1.0, 1.0);
    EXPECT_EQ(Send(Press(GuiMouseEvent::buttonRight, 400, 300)), RENDERER_STATE_EDIT);
    EXPECT_FALSE(Renderable::targetPlane);
    EXPECT_FALSE(Renderable::trackingObject);
    EXPECT_FALSE(Renderable::trackingPoint);
    ASSERT_EQ(dragged.got.size(), 2U);
    EXPECT_EQ(dragged.got[1].kind, 'p');
    EXPECT_EQ(dragged.got[1].transition, GUI_TRANSITION_CLICKRIGHT);
}

TEST_F(CursorTracking, PressAndReleaseStepTheDrag) {
    StartDrag();
    Send(Press(GuiMouseEvent::buttonLeft, 420, 300));
    EXPECT_FALSE(dragged.trackCurrentPoint) << "a press starts a new step";
    Send(Move(430, 300));
    dragged.trackCurrentPoint = std::make_shared<Coordinates>(0.0, 0.0, 0.0);
    Send(Release(430, 300));
    EXPECT_FALSE(dragged.trackCurrentPoint);
    ASSERT_EQ(dragged.got.size(), 2U) << "the move came while the object had no track point";
    EXPECT_EQ(dragged.got[0].kind, 'p');
    EXPECT_EQ(dragged.got[1].kind, 'r');
    EXPECT_EQ(renderer.GetState(), RENDERER_STATE_EDITPLANECURSORTRACK);
}

TEST_F(CursorTracking, NothingIsSentFromOutsideTheWindow) {
    StartDrag();
    for (const GuiMouseEvent& event : {Move(900, 300), Press(GuiMouseEvent::buttonLeft, 400, -1), Release(801, 0)}) {
        Send(event);
        ASSERT_TRUE(last->rayStart && last->rayEnd);
        EXPECT_EQ((*last->rayStart)[2], 0.0);
        EXPECT_EQ((*last->rayEnd)[2], 0.0);
    }
    EXPECT_TRUE(dragged.got.empty());
    EXPECT_TRUE(dragged.trackCurrentPoint);
    EXPECT_EQ(Send(Press(GuiMouseEvent::buttonRight, 900, 300)), RENDERER_STATE_EDIT) << "a right click still ends it";
    EXPECT_TRUE(dragged.got.empty());
    EXPECT_FALSE(Renderable::targetPlane);
    EXPECT_FALSE(Renderable::trackingObject);
}

TEST_F(Renderer, TheMenuStateFallsBackWithoutATarget) {
    ASSERT_EQ(Send(Press(GuiMouseEvent::buttonRight, 10, 10)), RENDERER_STATE_EDITMENUOBJECT);
    EXPECT_EQ(Send(Key('q')), RENDERER_STATE_EDITMENUOBJECT);
    EXPECT_EQ(Send(Move(12, 10)), RENDERER_STATE_EDIT);
    Send(Press(GuiMouseEvent::buttonRight, 10, 10));
    EXPECT_EQ(Send(Key(space)), RENDERER_STATE_VIEW);
}

TEST_F(Renderer, ALeftPressInEditIsKeptWithItsText) {
    GuiMouseEvent press = Press(GuiMouseEvent::buttonLeft, 30, 40);
    press.text = "first";
    Send(press);
    ASSERT_TRUE(renderer.PendingPress());
    EXPECT_EQ(renderer.PendingPress()->text, "first");
    press.text = "second";
    Send(press);
    EXPECT_EQ(renderer.PendingPress()->text, "second");
    EXPECT_EQ(renderer.GetState(), RENDERER_STATE_EDIT);
}

/// A calculation driver that offers one object for the 3-D view.
struct Driver : ActionAble {
    ActionAble* GetActionable(eActionSource source, int key) override {
        ++asked;
        return source == ACTSRC_VIEW_3D && key == -1 ? &offered : nullptr;
    }
    ActionAble offered;
    int asked = 0;
};

TEST_F(Renderer, TheDriverNamesTheDefaultTarget) {
    Driver driver;
    GuiMouseEvent event = Move(5, 5);
    std::unique_ptr<MouseTarget> target = renderer.ProcessMouseEvent(&event, &driver, nullptr);
    ASSERT_EQ(target->hitObjects.size(), 1U);
    EXPECT_EQ(target->hitObjects[0], &driver.offered);
    EXPECT_EQ(target->event, &event);

    EXPECT_TRUE(renderer.ProcessMouseEvent(&event, nullptr, nullptr)->hitObjects.empty());
    const std::unique_ptr<MouseTarget> none = renderer.ProcessMouseEvent(nullptr, &driver, nullptr);
    EXPECT_TRUE(none->rayStart && none->rayEnd);
    EXPECT_EQ(renderer.GetState(), RENDERER_STATE_EDIT);
}

TEST(SimRenderData, ListsRenderersWithoutOwningThem) {
    RenderOpengl renderer;
    SimRenderData data;
    EXPECT_FALSE(data.opticsRenderer || data.profileRenderer);
    data.AddOpticsRenderer(&renderer);
    EXPECT_TRUE(data.opticsRenderer);
    EXPECT_FALSE(data.profileRenderer);
    data.AddProfileRenderer(&renderer);
    EXPECT_EQ(data.profileRenderers, std::vector<RenderOpengl*>{&renderer});
}

TEST(SelectionHits, ReadsTheBufferWithinItsBounds) {
    const SceneView view;
    const std::vector<unsigned> buffer = {1, 0x40000000, 0xC0000000, 7, 0, 0, 0, 2, 0, 0x80000000, 9, 10};
    EXPECT_FALSE(view.processHits(0, buffer));
    EXPECT_FALSE(view.processHits(-1, buffer));
    const auto hits = view.processHits(3, buffer);
    ASSERT_TRUE(hits);
    // Depths 0.5 and 1.5 in units of 2^31 average 1; 0 and 1 average 0.5. The record without names gives nothing.
    const std::multimap<float, unsigned> expected = {{1.0F, 7}, {0.5F, 9}};
    EXPECT_EQ(*hits, expected);
    const auto cut = view.processHits(3, std::span(buffer).first(10));
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->size(), 1U) << "the last record runs past the buffer";
}

} // namespace
