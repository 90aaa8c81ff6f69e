#include "engine/geometry/Coordinates.h"
#include "engine/render/RenderOpengl.h"
#include "engine/render/gl/RenderOpengl2D.h"
#include "engine/render/gl/RenderOpengl3D.h"
#include "engine/render/gl/StrokeFont.h"
#include "tests/support/OffscreenContext.h"

#include <gtest/gtest.h>

#include <functional>

// What the software renderer's driver and its compiler keep until the process ends.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libLLVM\n";
}

namespace {

using Colour = std::array<float, 3>;
constexpr Colour red = {1, 0, 0};
constexpr Colour blue = {0, 0, 1};
constexpr Colour green = {0, 1, 0};

bool IsRed(const std::array<std::uint8_t, 3>& pixel) {
    return pixel[0] > 200 && pixel[1] < 50 && pixel[2] < 50;
}
bool IsBlack(const std::array<std::uint8_t, 3>& pixel) {
    return pixel[0] < 10 && pixel[1] < 10 && pixel[2] < 10;
}

/// A triangle around the origin, or a quadrilateral for the quad types, in one colour at height z.
std::unique_ptr<ObjectRenderData> Shape(RenderType type, Colour colour, double z = 0, double size = 5) {
    auto record = std::make_unique<ObjectRenderData>();
    const bool quad = type == RenderType::Quads || type == RenderType::AdditiveQuads;
    const std::vector<std::array<double, 2>> corners =
        quad ? std::vector<std::array<double, 2>>{{-size, -size}, {size, -size}, {size, size}, {-size, size}}
             : std::vector<std::array<double, 2>>{{-size, -size}, {size, -size}, {0, size}};
    record->InitQuickLoadPoints(static_cast<int>(corners.size()), 3, 3, 0);
    for (int i = 0; i < static_cast<int>(corners.size()); ++i) {
        record->QuickSetColor(i, colour[0], colour[1], colour[2]);
        record->QuickSetCoord(i, corners[i][0], corners[i][1], z);
    }
    record->SetType(type);
    record->SetFilled(true);
    return record;
}

std::shared_ptr<ObjectRenderList> ListOf(std::vector<std::unique_ptr<ObjectRenderData>> records) {
    auto list = std::make_shared<ObjectRenderList>();
    for (auto& record : records)
        list->push_back(std::move(record));
    return list;
}

std::shared_ptr<ObjectRenderList> ListOf(std::unique_ptr<ObjectRenderData> record) {
    std::vector<std::unique_ptr<ObjectRenderData>> records;
    records.push_back(std::move(record));
    return ListOf(std::move(records));
}

class Drawing : public testing::Test {
protected:
    Drawing() {
        EXPECT_EQ(context.Failure(), "");
        renderer.resize(context.Width(), context.Height());
        renderer.InitRender();
        renderer.ClearTextRenderData();
    }

    void Frame() {
        context.Clear();
        renderer.Render();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    }
    std::array<std::uint8_t, 3> Centre() const { return context.Pixel(400, 300); }
    RenderOpengl3D& View() { return dynamic_cast<RenderOpengl3D&>(renderer.MainView()); }

    OffscreenContext context{800, 600};
    GuiRender renderer{std::make_unique<RenderOpengl3D>()};
};

TEST_F(Drawing, DrawsARecordOnlyWhenItIsShownAndSound) {
    using Records = std::vector<std::unique_ptr<ObjectRenderData>>;
    struct Case {
        const char* what;
        std::function<Records()> make;
        std::function<void(RenderOpengl&)> before;
        bool red;
    } const cases[] = {
        {"a filled triangle",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             return r;
         },
         {},
         true},
        {"an additive quadrilateral after an outline",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, blue, 0, 2));
             r.back()->SetFilled(false);
             r.back()->modelMatrix[12] = 10; // moved off the centre
             r.push_back(Shape(RenderType::AdditiveQuads, red));
             return r;
         },
         {},
         true},
        {"an indexed triangle",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->InitRenderIndices(3, true);
             return r;
         },
         {},
         true},
        {"a ray with rays hidden",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->renderGroup = RenderGroup::Rays;
             return r;
         },
         [](RenderOpengl& renderer) { renderer.ToggleRenderRays(); }, false},
        {"an index beyond the points",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->InitRenderIndices(3, true);
             r.back()->indexData[2] = 3;
             return r;
         },
         {},
         false},
        {"more indices counted than held",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->InitRenderIndices(3, true);
             r.back()->indexCount = 6;
             return r;
         },
         {},
         false},
        {"a render count beyond the points",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->renderCount = 6;
             return r;
         },
         {},
         false},
        {"fewer points held than counted",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->vertexData.resize(12);
             return r;
         },
         {},
         false},
        {"fewer label texts than labels",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->SetLabelCount(2);
             r.back()->SetLabelRenderData(std::vector<float>(12, 0.5F), {"only one"}, {1.0, 1.0});
             return r;
         },
         {},
         false},
        {"a textured record of three corners",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             const float texels[12] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0};
             r.back()->setTexture(texels, 2, 2);
             return r;
         },
         {},
         false},
        {"a type that is none",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->type = static_cast<RenderType>(7);
             return r;
         },
         {},
         false},
        {"a record that will not render",
         [] {
             Records r;
             r.push_back(Shape(RenderType::Triangles, red));
             r.back()->SetWillRender(false);
             return r;
         },
         {},
         false},
    };
    for (const Case& c : cases) {
        GuiRender fresh(std::make_unique<RenderOpengl3D>());
        fresh.resize(800, 600);
        fresh.InitRender();
        if (c.before)
            c.before(fresh);
        fresh.AddObjectRenderData(ListOf(c.make()));
        context.Clear();
        fresh.Render();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << c.what;
        EXPECT_EQ(IsRed(Centre()), c.red) << c.what;
        if (!c.red) {
            EXPECT_TRUE(IsBlack(Centre())) << c.what;
        }
    }
}

TEST_F(Drawing, TheFittedCameraPutsTheSceneWhereTheorySays) {
    // Scale size 2 fits the zoom to 8.2842712, which puts the origin at (400, 300) and (1, 0, 0) at (550, 300).
    auto dots = std::make_unique<ObjectRenderData>();
    dots->InitQuickLoadPoints(2, 3, 3, 0);
    dots->QuickSetAllColors(0, 1, 0);
    dots->QuickSetCoord(0, 0, 0, 0);
    dots->QuickSetCoord(1, 1, 0, 0);
    dots->SetType(RenderType::Points);
    dots->SetPointThickness(3);
    dots->SetScaleSize(2.0);
    renderer.AddObjectRenderData(ListOf(std::move(dots)));
    Frame();
    EXPECT_EQ(context.GreenPixels(399, 299, 402, 302), 9);
    EXPECT_EQ(context.GreenPixels(549, 299, 552, 302), 9);
    EXPECT_EQ(context.GreenPixels(403, 290, 548, 310), 0);
    EXPECT_NEAR(View().Zoom()(0, 0), 8.2842712, 1e-7);
}

TEST_F(Drawing, RecordsDrawnTogetherKeepTheirOwnLines) {
    // The first record's odd vertex pairs with nothing; joined to the second's first it would cross (5, 0).
    const auto line = [](std::vector<std::array<double, 2>> points) {
        auto record = std::make_unique<ObjectRenderData>();
        record->InitQuickLoadPoints(static_cast<int>(points.size()), 3, 3, 0);
        record->QuickSetAllColors(0, 1, 0);
        for (int i = 0; i < static_cast<int>(points.size()); ++i)
            record->QuickSetCoord(i, points[i][0], points[i][1], 0);
        record->SetType(RenderType::Lines);
        record->renderGroup = RenderGroup::Rays;
        return record;
    };
    std::vector<std::unique_ptr<ObjectRenderData>> records;
    records.push_back(line({{-5, 0}, {-4, 0}, {5, 5}}));
    records.push_back(line({{5, -5}, {6, -5}}));
    renderer.AddObjectRenderData(ListOf(std::move(records)));
    Frame();
    const auto pixel = [this](double x, double y) {
        int px = 0;
        int py = 0;
        EXPECT_TRUE(View().spaceToScreenCoordinates(px, py, Coordinates(x, y, 0.0)));
        return context.GreenPixels(px - 2, py - 2, px + 3, py + 3);
    };
    EXPECT_GT(pixel(-4.5, 0), 0);
    EXPECT_GT(pixel(5.5, -5), 0);
    EXPECT_EQ(pixel(5, 0), 0);
}

TEST_F(Drawing, NoRecordLeavesItsStateToTheNext) {
    // A textured overlay first; then a near red triangle and a far blue one, which the depth test must hide.
    auto picture = std::make_unique<ObjectRenderData>();
    picture->InitQuickLoadPoints(4, 3, 0, 0);
    const double corners[4][2] = {{-15, 5}, {-10, 5}, {-10, 10}, {-15, 10}};
    for (int i = 0; i < 4; ++i)
        picture->QuickSetCoord(i, corners[i][0], corners[i][1], 0);
    const std::vector<float> texels(4 * 3, 1.0F);
    picture->setTexture(texels.data(), 2, 2);
    picture->SetAsOverlay(true);
    std::vector<std::unique_ptr<ObjectRenderData>> records;
    records.push_back(std::move(picture));
    records.push_back(Shape(RenderType::Triangles, red, 1));
    records.push_back(Shape(RenderType::Triangles, blue, -1));
    renderer.AddObjectRenderData(ListOf(std::move(records)));
    Frame();
    EXPECT_TRUE(IsRed(Centre()));
}

TEST_F(Drawing, TexturesAreDrawnAndDeletedWithTheirLists) {
    auto picture = std::make_unique<ObjectRenderData>();
    picture->InitQuickLoadPoints(4, 3, 0, 0);
    const double corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    for (int i = 0; i < 4; ++i)
        picture->QuickSetCoord(i, corners[i][0], corners[i][1], 0);
    std::vector<float> texels;
    for (int texel = 0; texel < 4; ++texel)
        texels.insert(texels.end(), {1.0F, 0.0F, 0.0F});
    picture->setTexture(texels.data(), 2, 2);
    picture->SetFilled(true);
    renderer.AddObjectRenderData(ListOf(std::move(picture)));
    Frame();
    EXPECT_TRUE(IsRed(Centre()));
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    ASSERT_NE(bound, 0);
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(bound)));
    Frame();
    EXPECT_TRUE(glIsTexture(static_cast<GLuint>(bound))) << "uploaded once, kept between frames";

    renderer.ClearObjectRenderData();
    Frame();
    EXPECT_FALSE(glIsTexture(static_cast<GLuint>(bound)));
}

TEST_F(Drawing, APictureTooWideForTheDriverIsNotDrawn) {
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    ASSERT_GT(largest, 0);
    auto picture = std::make_unique<ObjectRenderData>();
    picture->InitQuickLoadPoints(4, 3, 0, 0);
    const double corners[4][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}};
    for (int i = 0; i < 4; ++i)
        picture->QuickSetCoord(i, corners[i][0], corners[i][1], 0);
    const std::vector<float> texels(static_cast<std::size_t>(largest + 1) * 3, 1.0F);
    picture->setTexture(texels.data(), largest + 1, 1);
    EXPECT_FALSE(View().Render3DData(picture.get(), View().MainCamera()));
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Drawing, LitRecordsKeepTheirColours) {
    auto lit = std::make_unique<ObjectRenderData>();
    lit->InitQuickLoadPoints(3, 3, 3, 3);
    const double corners[3][2] = {{-5, -5}, {5, -5}, {0, 5}};
    for (int i = 0; i < 3; ++i) {
        lit->QuickSetColor(i, 1, 0, 0);
        lit->QuickSetCoord(i, corners[i][0], corners[i][1], 0);
        lit->QuickSetNormal(i, 0, 0, 1);
    }
    lit->SetType(RenderType::Triangles);
    lit->SetFilled(true);
    renderer.AddObjectRenderData(ListOf(std::move(lit)));
    Frame();
    const auto pixel = Centre();
    EXPECT_GT(pixel[0], 100);
    EXPECT_LT(pixel[1], 20);
    EXPECT_LT(pixel[2], 20);
}

TEST_F(Drawing, ThicknessIsRaisedAndStandsOut) {
    struct Case {
        double thickness;
        bool highlighted, underMouse;
        float width;
        double kept;
    } const cases[] = {
        {0.5, false, false, 1, 1.0},
        {0.5, true, false, 2, 1.0},
        {0.5, true, true, 3, 1.0},
        {2.0, false, true, 6, 2.0},
    };
    for (const Case& c : cases) {
        auto record = Shape(RenderType::Lines, green);
        record->SetLineThickness(c.thickness);
        record->SetHighlighted(c.highlighted);
        record->SetUnderMouse(c.underMouse);
        EXPECT_TRUE(View().Render3DData(record.get(), Matrix4::Identity()));
        GLfloat width = 0;
        glGetFloatv(GL_LINE_WIDTH, &width);
        EXPECT_EQ(width, c.width);
        EXPECT_EQ(record->lineThickness, c.kept);
    }
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Drawing, TheStatusLinesShowWhatIsLoaded) {
    {
        // Another renderer and its view come and go; the font stays for everyone.
        GuiRender other(std::make_unique<RenderOpengl3D>());
        other.resize(800, 600);
        other.Render();
    }
    Frame();
    // "Right-click here to begin" starts at x = 0.3 of the width in the middle row; the status line sits at the
    // bottom left, the view's label at the top left.
    EXPECT_GT(context.GreenPixels(100, 285, 400, 300), 50);
    EXPECT_GT(context.GreenPixels(0, 20, 400, 45), 50);
    EXPECT_GT(context.GreenPixels(0, 560, 200, 600), 50);

    auto hidden = Shape(RenderType::Triangles, red);
    hidden->SetWillRender(false);
    renderer.AddObjectRenderData(ListOf(std::move(hidden)));
    renderer.RenderingProfileData();
    Frame();
    EXPECT_EQ(context.GreenPixels(100, 285, 400, 300), 0);
    EXPECT_EQ(context.GreenPixels(0, 560, 200, 600), 0) << "the labels are switched off";
    EXPECT_GT(context.GreenPixels(0, 20, 400, 45), 50);
}

TEST_F(Drawing, TheImpulseResponseOptionDrawsOnlyItsPlots) {
    // In device coordinates, over the centre.
    auto plot = Shape(RenderType::Triangles, red, 0, 0.5);
    plot->renderGroup = RenderGroup::Rays;
    renderer.AddImpulseResponseRenderData(ListOf(std::move(plot)));
    renderer.AddObjectRenderData(ListOf(Shape(RenderType::Triangles, blue)));
    renderer.ToggleRenderRays();
    renderer.SetRenderOption(RENDEROPTION_IMPULSE_RESPONSE);
    Frame();
    EXPECT_TRUE(IsRed(Centre()));
    EXPECT_EQ(context.GreenPixels(0, 560, 200, 600), 0);
    EXPECT_GT(context.GreenPixels(0, 20, 400, 45), 50);
}

TEST_F(Drawing, PlotsWithoutColoursAreGreen) {
    // A triangle over the centre in device coordinates, with no colour of its own.
    auto plot = std::make_unique<ObjectRenderData>();
    plot->InitQuickLoadPoints(3, 3, 0, 0);
    const double corners[3][2] = {{-0.5, -0.5}, {0.5, -0.5}, {0, 0.5}};
    for (int i = 0; i < 3; ++i)
        plot->QuickSetCoord(i, corners[i][0], corners[i][1], 0);
    plot->SetType(RenderType::Triangles);
    plot->SetFilled(true);
    renderer.AddDOARenderData(ListOf(std::move(plot)));
    renderer.SetRenderOption(RENDEROPTION_DOA);
    Frame();
    const auto pixel = Centre();
    EXPECT_GT(pixel[1], 200);
    EXPECT_LT(pixel[0], 50);
    EXPECT_LT(pixel[2], 50);
}

TEST_F(Drawing, AnEmptyWindowGetsNothing) {
    renderer.AddObjectRenderData(ListOf(Shape(RenderType::Triangles, red)));
    for (const auto& [width, height] : {std::pair{0, 600}, std::pair{800, 0}}) {
        renderer.resize(width, height);
        Frame();
        renderer.resize(800, 600);
        EXPECT_TRUE(IsBlack(Centre()));
        EXPECT_EQ(context.GreenPixels(0, 0, 800, 600), 0);
    }
}

TEST_F(Drawing, APickRegionUsesTheWindowsShape) {
    GuiMouseEvent press(GuiMouseEvent::kindPress, GuiMouseEvent::buttonLeft, GuiMouseEvent::actionPress, false, false,
                        false, 400, 300, 0);
    ASSERT_TRUE(View().PrepareForMouse(&press, nullptr));
    GLdouble projection[16] = {};
    glGetDoublev(GL_PROJECTION_MATRIX, projection);
    View().UnPrepare();
    // The 3 x 3 pixels about the centre fill the viewport: the focal length 1 / tan(22.5°), over the aspect 4 / 3,
    // grows by 800 / 3 across and by 600 / 3 up.
    const double focal = 1 / 0.41421356237309503;
    EXPECT_NEAR(projection[0], focal / (4.0 / 3.0) * 800 / 3, 1e-6);
    EXPECT_NEAR(projection[5], focal * 600 / 3, 1e-6);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Drawing, ASelectionPassNamesOnlyWhatIsUnderThePointer) {
    // The host's own pass: the frame drawn in selection mode between PrepareForMouse and UnPrepare. The triangle
    // spans some 90 pixels about the centre of the window, so a pointer in the corner finds nothing.
    auto triangle = Shape(RenderType::Triangles, red);
    triangle->SetSimRenderID(42);
    renderer.AddObjectRenderData(ListOf(std::move(triangle)));
    const auto namesAt = [this](int x, int y) {
        std::array<GLuint, 64> buffer{};
        glSelectBuffer(static_cast<GLsizei>(buffer.size()), buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        GuiMouseEvent press(GuiMouseEvent::kindPress, GuiMouseEvent::buttonLeft, GuiMouseEvent::actionPress, false,
                            false, false, x, y, 0);
        EXPECT_TRUE(View().PrepareForMouse(&press, nullptr));
        View().Render();
        View().UnPrepare();
        const GLint hits = glRenderMode(GL_RENDER);
        std::vector<unsigned> names;
        if (const auto found = View().processHits(hits, buffer))
            for (const auto& [depth, name] : *found)
                names.push_back(name);
        return names;
    };
    EXPECT_EQ(namesAt(400, 300), std::vector<unsigned>{42});
    EXPECT_TRUE(namesAt(40, 40).empty());
    EXPECT_TRUE(namesAt(400, 420).empty());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(Drawing, ThePlainViewAndTextHelperDrawWithTheCurrentMatrices) {
    context.Clear();
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    // Of the twenty segments only that of i = 0 lies within the unit cube: from the centre to the right edge.
    RenderOpengl2D().Render2DData();
    // The line runs along the border of rows 299 and 300 and lights one of them.
    EXPECT_TRUE(IsRed(context.Pixel(600, 300)) || IsRed(context.Pixel(600, 299)));
    EXPECT_TRUE(IsBlack(context.Pixel(200, 300)));
    EXPECT_TRUE(IsBlack(context.Pixel(600, 450)));

    context.Clear();
    renderText(0, 0, 0, 1, 0, "Hello");
    renderText(0, 0, 0, 1, 0, nullptr);
    // The pen at (0.1, 0.1) is pixel (440, 330); five glyphs of 5/3 units at 0.05 reach 0.5 of the width further.
    EXPECT_GT(context.GreenPixels(440, 320, 520, 345), 20);
    EXPECT_EQ(context.GreenPixels(0, 0, 430, 600), 0);
    EXPECT_EQ(context.GreenPixels(0, 0, 800, 310), 0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(StrokeFont, CoversPrintableTextWithinItsBox) {
    for (char character = '!'; character <= '~'; ++character) {
        const auto strokes = StrokeFont::Glyph(character);
        EXPECT_FALSE(strokes.empty()) << character;
        const float top = character >= 'a' && character <= 'z' ? 1.0F / 3.0F : 1.0F;
        for (const StrokeFont::Stroke& stroke : strokes)
            for (int end = 0; end < 2; ++end) {
                EXPECT_GE(stroke[end * 2], 0.0F) << character;
                EXPECT_LE(stroke[end * 2], 4.0F / 3.0F) << character;
                EXPECT_GE(stroke[end * 2 + 1], -1.0F) << character;
                EXPECT_LE(stroke[end * 2 + 1], top + 1e-6F) << character;
            }
    }
    for (const char blank : {' ', '\t', '\n', '\x7f', '\x80'})
        EXPECT_TRUE(StrokeFont::Glyph(blank).empty());
    EXPECT_NE(StrokeFont::Glyph('I').size(), StrokeFont::Glyph('O').size());
}

} // namespace
