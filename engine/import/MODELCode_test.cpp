#include "engine/import/MODELCode.h"
#include "engine/import/ModelChecks_test.h"
#include "engine/import/ThreeDsFiles_test.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace threeds;
using Triple = std::vector<double>;

class MODELCodeTest : public testing::Test {
protected:
    bool Load(const Bytes& file, bool centre = false) {
        WriteFile(path, file);
        return model.loadFile(path, centre);
    }

    Triple Point(int key) const {
        double x = 0, y = 0, z = 0;
        EXPECT_TRUE(model.getPointCoord(key, x, y, z)) << key;
        return {x, y, z};
    }

    Triple Normal(int key) const {
        double x = 0, y = 0, z = 0;
        EXPECT_TRUE(model.getNormalCoord(key, x, y, z)) << key;
        return {x, y, z};
    }

    std::vector<std::array<int, 3>> Triangles(std::size_t object) const {
        std::vector<std::array<int, 3>> found;
        for (const auto& [key, made] : model.objects.at(object)->triangles)
            found.push_back(made.vertex);
        return found;
    }

    /// The parts of TwoObjects, in file order.
    static std::vector<Bytes> TwoObjectsParts() {
        return {
            Object("first", Cat({Vertices({{1, 2, 3}, {4, 5, 6}, {7, 8, 10}}), Faces({{0, 1, 2}})})),
            Chunk(0x4000, Cat({Name("lamp"), Chunk(0x4600, F32(1))})),
            Object("second",
                   Cat({Vertices({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), Faces({{0, 1, 2}, {0, 2, 3}})})),
            Chunk(0xAFFF, Cat({Chunk(0xA000, Name("brick")), Chunk(0xA020, Chunk(0x0011, {200, 80, 40}))})),
        };
    }

    /// Objects of 3 and 4 vertices, a light between them and a material after them.
    static Bytes TwoObjects() {
        const std::vector<Bytes> parts = TwoObjectsParts();
        return File(Cat({parts[0], parts[1], parts[2], parts[3]}));
    }

    ScratchFolder folder;
    std::string path = folder.File("model.3ds");
    MODELCode model;
};

TEST_F(MODELCodeTest, ObjectsShareOnePointTableWithYAndZSwapped) {
    ASSERT_TRUE(Load(TwoObjects()));
    ASSERT_EQ(model.countComponents(), 2); // the light has no vertices
    EXPECT_EQ(model.getPointCoordCount(), 7);
    EXPECT_EQ(Point(0), (Triple{1, 3, 2}));
    EXPECT_EQ(Point(3), (Triple{0, 0, 0}));
    EXPECT_EQ(Point(5), (Triple{1, 0, 1}));
    // Corners reversed, and offset by the earlier objects' vertices.
    EXPECT_EQ(Triangles(0), (std::vector<std::array<int, 3>>{{2, 1, 0}}));
    EXPECT_EQ(Triangles(1), (std::vector<std::array<int, 3>>{{5, 4, 3}, {6, 5, 3}}));
    EXPECT_EQ(model.objects[1]->triangles.at(0).first, 0);
    EXPECT_EQ(model.objects[1]->triangles.at(1).second.normal, (std::array<int, 3>{2, 2, 2}));
    // The second object lies in the file's z = 0 plane, counter-clockwise from above: its normal is the engine's up.
    EXPECT_EQ(Normal(1), (Triple{0, 1, 0}));
    EXPECT_EQ(Normal(2), (Triple{0, 1, 0}));
    double box[6] = {};
    model.checkLimits(box[0], box[1], box[2], box[3], box[4], box[5], true);
    EXPECT_EQ(Triple(box, box + 6), (Triple{0, 7, 0, 10, 0, 8}));
}

TEST_F(MODELCodeTest, CentresOnItsBox) {
    ASSERT_TRUE(Load(TwoObjects(), true));
    EXPECT_EQ(Point(0), (Triple{1 - 3.5, 3 - 5, 2 - 4}));
    double box[6] = {};
    model.checkLimits(box[0], box[1], box[2], box[3], box[4], box[5], true);
    EXPECT_EQ(Triple(box, box + 6), (Triple{-3.5, 3.5, -5, 5, -4, 4}));
}

TEST_F(MODELCodeTest, LeavesOutFacesBeyondTheVerticesAndGivesFlatOnesNoDirection) {
    ASSERT_TRUE(Load(File(Object("thin", Cat({Vertices({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}),
                                              Faces({{0, 1, 2}, {0, 1, 65535}, {3, 1, 2}, {0, 2, 1}})})))));
    EXPECT_EQ(Triangles(0), (std::vector<std::array<int, 3>>{{2, 1, 0}, {1, 2, 0}}));
    EXPECT_EQ(Normal(0), (Triple{0, 0, 0}));
    EXPECT_EQ(model.objects[0]->triangles.at(1).first, 3);
}

TEST_F(MODELCodeTest, RefusesFilesThatAreNotWhole) {
    const Bytes whole = TwoObjects();
    Bytes notMain = whole;
    notMain[0] = 0x4C;
    Bytes oldVersion = whole;
    oldVersion[28] = 2;
    Bytes zeroLength = whole;
    std::fill_n(zeroLength.begin() + 34, 4, 0); // the first object's length
    const Bytes countTooLarge =
        File(Object("big", Cat({Chunk(0x4110, Cat({U16(4), F32(0), F32(0), F32(0)})), Faces({{0, 0, 0}})})));
    const Bytes beyondParent = File(Chunk(0x4000, Cat({Name("a"), Chunk(0x4100, {}), U16(0x4110), U32(999)})));
    const Bytes noName = File(Chunk(0x4000, Bytes(20, 'a')));
    const Bytes notANumber = File(Object("nan", Vertices({{0, 0, 0},
                                                          {std::numeric_limits<float>::quiet_NaN(), 0, 0},
                                                          {1, std::numeric_limits<float>::infinity(), 0}})));
    const struct {
        const char* name;
        Bytes file;
        int objects;
    } cases[] = {
        {"not a main chunk", notMain, 0},
        {"an old version", oldVersion, 0},
        {"a chunk length of 0", zeroLength, 0},
        {"a count that does not fit", countTooLarge, 0},
        {"a chunk beyond its parent", beyondParent, 0},
        {"a name without its end", noName, 0},
        {"a vertex that is no number", notANumber, 0},
        {"text", {'v', ' ', '1', '\n'}, 0},
    };
    for (const auto& [name, file, objects] : cases) {
        EXPECT_FALSE(Load(file)) << name;
        EXPECT_EQ(model.countComponents(), objects) << name;
    }
    EXPECT_FALSE(model.loadFile(folder.File("missing.3ds"), false));
    EXPECT_EQ(model.getPointCoordCount(), 0);
}

TEST_F(MODELCodeTest, AFileCutInItsMaterialKeepsBothObjects) {
    const Bytes whole = TwoObjects();
    EXPECT_FALSE(Load(Bytes(whole.begin(), whole.end() - 4)));
    ASSERT_EQ(model.countComponents(), 2);
    EXPECT_EQ(model.getPointCoordCount(), 7);
    EXPECT_EQ(Point(4), (Triple{1, 0, 0}));
    EXPECT_EQ(Triangles(0), (std::vector<std::array<int, 3>>{{2, 1, 0}}));
    EXPECT_EQ(Triangles(1), (std::vector<std::array<int, 3>>{{5, 4, 3}, {6, 5, 3}}));
}

/// Cut anywhere, a file keeps the objects that end before the cut and nothing of the one the cut falls in.
TEST_F(MODELCodeTest, EveryTruncationKeepsTheObjectsBeforeIt) {
    const Bytes whole = TwoObjects();
    const std::vector<Bytes> parts = TwoObjectsParts();
    const std::size_t firstEnd = whole.size() - parts[3].size() - parts[2].size() - parts[1].size();
    const std::size_t secondEnd = whole.size() - parts[3].size();
    ASSERT_TRUE(Load(whole));
    for (std::size_t length = 0; length < whole.size(); ++length) {
        EXPECT_FALSE(Load(Bytes(whole.begin(), whole.begin() + std::ptrdiff_t(length)))) << length;
        const int objects = (length >= firstEnd) + (length >= secondEnd);
        ASSERT_EQ(model.countComponents(), objects) << length;
        EXPECT_EQ(model.getPointCoordCount(), (length >= firstEnd ? 3 : 0) + (length >= secondEnd ? 4 : 0)) << length;
        EXPECT_EQ(model.getAllTriangleCoordCount(), 3 * ((length >= firstEnd) + 2 * (length >= secondEnd))) << length;
        ASSERT_TRUE(CornersExist(model)) << length;
    }
}

/// A million chunks each holding the next, as a mesh's triangle list or a material's texture map: a file of 6 MB that
/// no modelling program writes, read without running out of stack.
TEST_F(MODELCodeTest, RefusesChunksNestedBeyondAnyModel) {
    const std::size_t depth = 1000000;
    for (const unsigned id : {0x4100U, 0xA200U}) {
        Bytes nested;
        nested.reserve(6 * depth);
        for (std::size_t level = 0; level < depth; ++level)
            for (const Bytes& part : {U16(id), U32(std::uint32_t(6 * (depth - level)))})
                nested.insert(nested.end(), part.begin(), part.end());
        const Bytes file =
            id == 0x4100U ? File(Chunk(0x4000, Cat({Name("deep"), nested}))) : File(Chunk(0xAFFF, nested));
        EXPECT_FALSE(Load(file)) << id;
        EXPECT_EQ(model.countComponents(), 0) << id;
    }
    // A few levels, as real files have, still load.
    ASSERT_TRUE(Load(File(Object("shallow", Chunk(0x4100, Chunk(0x4100, Vertices({{0, 0, 0}})))))));
    EXPECT_EQ(model.getPointCoordCount(), 1);
}

TEST_F(MODELCodeTest, ReadsTheSampleHouse) {
    ASSERT_TRUE(model.loadFile(SamplePath("building.3ds"), false));
    ASSERT_EQ(model.countComponents(), 2);
    EXPECT_EQ(model.getPointCoordCount(), 8 + 6);
    EXPECT_EQ(model.getAllTriangleCoordCount(), 3 * (10 + 8));
    double box[6] = {};
    model.checkLimits(box[0], box[1], box[2], box[3], box[4], box[5], true);
    EXPECT_EQ(Triple(box, box + 6), (Triple{0, 10, 0, 5, 0, 8}));
}

TEST_F(MODELCodeTest, SurvivesMutatedFiles) {
    const Bytes seed = ReadFile(SamplePath("building.3ds"));
    ASSERT_FALSE(seed.empty());
    std::mt19937 random(3);
    const int count = MutationCount(300);
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        loaded += Load(Mutate(seed, random), i % 2 == 0);
        ASSERT_TRUE(CornersExist(model));
        ASSERT_TRUE(PointsFinite(model));
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
