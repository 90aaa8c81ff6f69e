#include "engine/base/ErrorLog_test.h"
#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Transformation.h"
#include "engine/import/Importer.h"
#include "engine/import/OBJCode.h"
#include "engine/import/TestFiles_test.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

class ImporterTest : public testing::Test {
protected:
    void SetUp() override { InstallImageDecoder(DecodeImageFile); }

    std::string WriteImage(const std::string& name, int width = 3, int height = 2) {
        const std::string path = folder.File(name);
        WriteFile(path, MakePng(width, height, 3, Bytes(std::size_t(width * height * 3), 200)));
        return path;
    }

    ScratchFolder folder;
};

TEST_F(ImporterTest, AMissingImageFailsEveryTime) {
    Importer importer;
    const std::string path = folder.File("plan.png");
    EXPECT_FALSE(importer.loadFile(path, IMPORT_ANY, true));
    EXPECT_FALSE(importer.loadFile(path, IMPORT_ANY, true));
    EXPECT_FALSE(importer.gotImage());
    Coordinates first(3), second(3);
    const Coordinates position(0, 0, 0);
    EXPECT_FALSE(importer.detectEndPoints(&position, first, second));

    // Once the file is there, the same name is tried again.
    WriteImage("plan.png");
    EXPECT_TRUE(importer.loadFile(path, IMPORT_ANY, true));
    EXPECT_TRUE(importer.gotImage());

    Importer fresh;
    const std::string empty;
    EXPECT_FALSE(fresh.loadFile(empty, IMPORT_ANY, true));
    EXPECT_FALSE(fresh.loadFile(empty, IMPORT_ANY, true));
    EXPECT_FALSE(fresh.gotImage());
}

TEST_F(ImporterTest, ALoadedNameIsNotReadAgain) {
    const std::string path = WriteImage("plan.png");
    Importer importer;
    ASSERT_TRUE(importer.loadFile(path, IMPORT_ANY, false));
    std::filesystem::remove(path);
    EXPECT_TRUE(importer.loadFile(path, IMPORT_IMAGE, false));
    EXPECT_EQ(importer.getPointCoordCount(), 6);

    Importer asModel;
    EXPECT_FALSE(asModel.loadFile(WriteImage("other.png"), IMPORT_MODEL, false));
    EXPECT_FALSE(asModel.gotImage());
}

TEST_F(ImporterTest, OnlyImageNamesLoad) {
    const struct {
        const char* name;
        bool loads;
    } cases[] = {
        {"plan.png", true},  {"plan.PNG.bak", true}, {"plan.jpg.png", true}, {"plan.JPEG", true},
        {"plan.gif", false}, {"plan.bmp", false},    {"plan.Png", false},    {"png", false},
    };
    for (const auto& [name, loads] : cases) {
        // Every file holds a PNG: only the name decides.
        Importer importer;
        EXPECT_EQ(importer.loadFile(WriteImage(name), IMPORT_ANY, false), loads) << name;
        EXPECT_EQ(Importer::isModel(name, IMPORT_IMAGE), loads) << name;
        EXPECT_FALSE(Importer::isModel(name, IMPORT_ANY)) << name;
        EXPECT_FALSE(Importer::isModel(name, IMPORT_MODEL)) << name;
    }
}

TEST_F(ImporterTest, WithoutADecoderAnImageFailsWithAReason) {
    const std::string path = WriteImage("plan.png");
    InstallImageDecoder(nullptr);
    const CapturedErrors errors;
    Importer importer;
    EXPECT_FALSE(importer.loadFile(path, IMPORT_ANY, false));
    EXPECT_FALSE(importer.gotImage());
    EXPECT_NE(errors.Text().find("no image decoder"), std::string::npos) << errors.Text();
    EXPECT_NE(errors.Text().find("plan.png"), std::string::npos) << errors.Text();
}

TEST_F(ImporterTest, TheImageIsDrawnAsQuadrilateralsWhileShown) {
    Importer importer;
    ASSERT_TRUE(importer.loadFile(WriteImage("plan.png", 3, 2), IMPORT_ANY, false));
    ASSERT_TRUE(importer.setSize(3.0));
    ObjectRenderData record;
    ASSERT_TRUE(importer.ToRenderData(&record));
    EXPECT_EQ(record.pointCount, 6);
    EXPECT_EQ(record.type, RenderType::Quads);
    EXPECT_TRUE(record.filled);
    EXPECT_TRUE(record.mouseSensitive);
    EXPECT_EQ(record.indexData, (std::vector<unsigned>{0, 3, 4, 1, 1, 4, 5, 2}));
    // Pixel (2, 1) of a 3 x 2 image of size 3: x = 3 * (2 - 1) / 3, y = -3 * (1 - 1) / 3.
    const std::size_t stride = 6;
    EXPECT_FLOAT_EQ(record.vertexData[5 * stride + 3], 1.0F);
    EXPECT_FLOAT_EQ(record.vertexData[5 * stride + 4], 0.0F);
    EXPECT_FLOAT_EQ(record.vertexData[5 * stride + 0], 200 / 255.0F);

    ObjectRenderList records;
    EXPECT_TRUE(importer.ToRenderData(&records));
    EXPECT_EQ(records.size(), 1U);
    importer.show = false;
    ObjectRenderData hidden;
    EXPECT_FALSE(importer.ToRenderData(&hidden));
    EXPECT_EQ(hidden.pointCount, -1);
    records.clear();
    EXPECT_FALSE(importer.ToRenderData(&records));
    EXPECT_TRUE(records.empty());
}

TEST_F(ImporterTest, FindsLineEndsInTheImageAtItsSize) {
    const std::string path = folder.File("plan.png");
    WriteFile(path, MakeDrawing(40, 30, [](int column, int row) { return row == 10 && column >= 10 && column < 30; }));
    Importer importer;
    ASSERT_TRUE(importer.loadFile(path, IMPORT_ANY, false));
    ASSERT_TRUE(importer.setSize(4.0)); // ten pixels a unit
    const Coordinates click(-0.45, 0.45, 0.0);
    Coordinates first(3), second(3);
    ASSERT_TRUE(importer.detectEndPoints(&click, first, second));
    EXPECT_DOUBLE_EQ(*first.Get(0), -1.1);
    EXPECT_DOUBLE_EQ(*first.Get(1), 0.5);
    EXPECT_DOUBLE_EQ(*second.Get(0), 1.0);
    EXPECT_DOUBLE_EQ(*second.Get(1), 0.5);
}

TEST_F(ImporterTest, ADirectoryLoadsItsImagesWithoutFollowingLinks) {
    namespace fs = std::filesystem;
    const fs::path root = folder.Path() / "plans";
    fs::create_directories(root / "upper" / "deeper");
    const std::string images[] = {"plans/a.png", "plans/upper/b.png", "plans/upper/deeper/c.jpg.png", "plans/z.png"};
    for (const std::string& image : images)
        WriteImage(image);
    WriteFile((root / "notes.txt").string(), std::string_view("walls"));
    WriteFile((root / "broken.png").string(), std::string_view("not an image"));
    fs::create_directory_symlink(root, root / "upper" / "loop");
    fs::create_symlink(root / "a.png", root / "link.png");

    Importer walker;
    std::vector<Importer*> loaded;
    ASSERT_TRUE(walker.loadDirectory(root.string(), loaded, IMPORT_ANY));
    std::vector<std::string> names;
    for (Importer* importer : loaded) {
        EXPECT_TRUE(importer->gotImage());
        names.push_back(importer->fileName().substr(folder.Path().string().size() + 1));
        delete importer;
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"plans/a.png", "plans/link.png", "plans/upper/b.png",
                                               "plans/upper/deeper/c.jpg.png", "plans/z.png"}));

    // The folder walked answers at once; a missing one fails every time, and is walked once it is there.
    std::vector<Importer*> none;
    EXPECT_TRUE(walker.loadDirectory(root.string(), none, IMPORT_ANY));
    EXPECT_TRUE(none.empty());
    Importer other;
    const std::string later = (root / "later").string();
    EXPECT_FALSE(other.loadDirectory(later, none, IMPORT_ANY));
    EXPECT_FALSE(other.loadDirectory(later, none, IMPORT_ANY));
    EXPECT_TRUE(none.empty());
    fs::create_directory(later);
    WriteImage("plans/later/d.png");
    EXPECT_TRUE(other.loadDirectory(later, none, IMPORT_ANY));
    ASSERT_EQ(none.size(), 1U);
    delete none.front();
}

/// Where the transformation puts a point, by the up keyword, with a scale of 2 and a raise of 3.
TEST_F(ImporterTest, TheUpDirectionIsTurnedOntoZ) {
    const struct {
        eParamValue up;
        double forwardDegrees;
        Coordinates point;
        double x, y, z;
    } cases[] = {
        // Unset, the forward angle is not used.
        {PV_NONE, 90, {1, 0, 0}, 2, 0, 3},
        {PV_DIRECTION_Z_PLUS, 0, {1, 2, 0}, 2, 4, 3},
        {PV_DIRECTION_Z_PLUS, 90, {1, 0, 0}, 0, 2, 3},
        {PV_DIRECTION_X_PLUS, 0, {1, 0, 0}, 0, 0, 5},
        {PV_DIRECTION_X_MINUS, 0, {-1, 0, 0}, 0, 0, 5},
        {PV_DIRECTION_Y_PLUS, 0, {0, 1, 0}, 0, 0, 5},
        {PV_DIRECTION_Y_MINUS, 0, {0, -1, 0}, 0, 0, 5},
        {PV_DIRECTION_Z_MINUS, 0, {0, 0, -1}, 0, 0, 5},
        // The x axis is turned about (0, -1, 0) by 90 degrees, then about z.
        {PV_DIRECTION_X_PLUS, 90, {0, 0, 1}, 0, -2, 3},
    };
    for (const auto& [up, forwardDegrees, point, x, y, z] : cases) {
        Importer importer;
        importer.SetParameterValue(PN_SCL, 2.0);
        importer.SetParameterValue(PN_RSE, 3.0);
        importer.SetParameterValue(PN_FWRD, forwardDegrees);
        if (up != PV_NONE)
            importer.SetParameterValue(PN_UP, up);
        const std::unique_ptr<Transformation> placed = importer.updateTransformation();
        Coordinates moved(3);
        placed->Transform(point, moved);
        EXPECT_NEAR(*moved.Get(0), x, 1e-12) << up << " " << forwardDegrees;
        EXPECT_NEAR(*moved.Get(1), y, 1e-12) << up << " " << forwardDegrees;
        EXPECT_NEAR(*moved.Get(2), z, 1e-12) << up << " " << forwardDegrees;
    }
}

TEST_F(ImporterTest, MovesTheReadersPointsInPlace) {
    Importer importer;
    importer.SetParameterValue(PN_SCL, 2.0);
    importer.SetParameterValue(PN_RSE, 1.0);
    const std::unique_ptr<Transformation> placed = importer.updateTransformation();

    const std::string mesh = folder.File("two.obj");
    WriteFile(mesh, std::string_view("v 1 2 3\nv -1 0 0.5\n"));
    OBJCode model;
    ASSERT_TRUE(model.loadFile(mesh, false));
    ASSERT_TRUE(Importer::transform(placed.get(), &model));
    double x = 0, y = 0, z = 0;
    ASSERT_TRUE(model.getPointCoord(1, x, y, z));
    EXPECT_EQ(std::vector<double>({x, y, z}), std::vector<double>({-2, 0, 2}));

    BlockData block;
    block.corners = {1, 2, 3, 0, 0, 0};
    std::vector<BlockData*> blocks = {&block};
    ASSERT_TRUE(Importer::transform(placed.get(), &blocks));
    EXPECT_EQ(block.corners, (std::vector<double>{2, 4, 7, 0, 0, 1}));
    EXPECT_FALSE(Importer::transform(placed.get(), static_cast<ModelBase*>(nullptr)));
    EXPECT_FALSE(Importer::transform(placed.get(), static_cast<std::vector<BlockData*>*>(nullptr)));
}

TEST_F(ImporterTest, WithoutAModelTheMeshWalkEndsAtOnce) {
    Importer importer;
    ASSERT_TRUE(importer.loadFile(WriteImage("plan.png"), IMPORT_ANY, false));
    EXPECT_FALSE(importer.got3dModel());
    EXPECT_FALSE(importer.resetPointCounters());
    EXPECT_FALSE(importer.nextObject());
    EXPECT_EQ(importer.getAllTriangleCoordCount(), 0);
    EXPECT_TRUE(importer.Initialize());
    EXPECT_EQ(importer.GetSimObjectID(), SimObject::noId);
    EXPECT_EQ(importer.GetType(), "Importer");
}

} // namespace
