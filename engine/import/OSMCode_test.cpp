#include "engine/import/HGTCode.h"
#include "engine/import/ModelChecks_test.h"
#include "engine/import/OSMCode.h"
#include "engine/import/TestFiles_test.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <numbers>
#include <sstream>

namespace {

using namespace osm;
using Vector = std::array<double, 3>;

Vector Sub(const Vector& a, const Vector& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

Vector Cross(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Norm(const Vector& a) {
    return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
}

/// A courtyard building: a U of 30 m by 20 m open to the north, its yard 10 m by 12 m; 480 square metres of roof.
const std::vector<Node> courtyard = {{"1", 0, 20},  {"2", 10, 20}, {"3", 10, 8}, {"4", 20, 8},
                                     {"5", 20, 20}, {"6", 30, 20}, {"7", 30, 0}, {"8", 0, 0}};

/// What is written to standard output while it lives.
class CapturedOutput {
public:
    CapturedOutput() : previous(std::cout.rdbuf(text.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(previous); }
    CapturedOutput(const CapturedOutput&) = delete;
    CapturedOutput& operator=(const CapturedOutput&) = delete;
    std::string Text() const { return text.str(); }

private:
    std::ostringstream text;
    std::streambuf* previous;
};

class OSMCodeTest : public testing::Test {
protected:
    bool Load(const std::string& contents, bool centre = false) {
        WriteFile(path, Document(contents));
        return model.loadFile(path, centre);
    }

    static std::string Nodes(const std::vector<Node>& nodes) {
        std::string text;
        for (const Node& node : nodes)
            text += NodeXml(node);
        return text;
    }

    Vector Point(int key) const {
        const point* found = model.points.find(key);
        EXPECT_NE(found, nullptr) << key;
        return found ? Vector{found->x, found->y, found->z} : Vector{};
    }

    std::vector<triangle> Triangles(std::size_t object) const {
        std::vector<triangle> found;
        for (const auto& [key, made] : model.objects.at(object)->triangles)
            found.push_back(made);
        return found;
    }

    /// Of the triangles from `first` on.
    double Area(std::size_t object, std::size_t first) const {
        const std::vector<triangle> all = Triangles(object);
        double area = 0;
        for (std::size_t t = first; t < all.size(); ++t) {
            const Vector a = Point(all[t].vertex[0]), b = Point(all[t].vertex[1]), c = Point(all[t].vertex[2]);
            area += Norm(Cross(Sub(b, a), Sub(c, a))) / 2;
        }
        return area;
    }

    std::vector<BlockData*> Blocks(const std::string& contents, HGTCode* terrain = nullptr) {
        WriteFile(path, Document(contents));
        model.setHeightModel(terrain);
        std::vector<BlockData*> blocks;
        model.getBlockData(path, &blocks);
        for (BlockData* block : blocks)
            owned.emplace_back(block);
        return blocks;
    }

    ScratchFolder folder;
    std::string path = folder.File("map.osm");
    OSMCode model;
    std::vector<std::unique_ptr<BlockData>> owned;
};

TEST_F(OSMCodeTest, ANodeLiesOnTheSphere) {
    ASSERT_TRUE(Load("  <node id=\"5\" lat=\"45\" lon=\"7\"/>\n"));
    const Vector at = Point(0);
    EXPECT_NEAR(at[0], 4471397.89, 0.005);
    EXPECT_NEAR(at[1], 549018.63, 0.005);
    EXPECT_NEAR(at[2], 4504977.30, 0.005);
    EXPECT_DOUBLE_EQ(model.latitudeMin, std::numbers::pi / 4);
    EXPECT_EQ(model.countComponents(), 1); // no building, one empty object
}

TEST_F(OSMCodeTest, ACourtyardIsRoofedOnlyOverItsBuilding) {
    std::vector<std::string> ids = {"1", "2", "3", "4", "5", "6", "7", "8"};
    for (int direction = 0; direction < 2; ++direction) {
        ASSERT_TRUE(Load(Nodes(courtyard) + WayXml("100", ids, {"building=yes"}))) << direction;
        ASSERT_EQ(model.countComponents(), 2);
        const std::vector<triangle> all = Triangles(0);
        ASSERT_EQ(all.size(), 16U + 6U) << direction;
        EXPECT_NEAR(Area(0, 16), 480.0, 0.5) << direction;
        // Every roof triangle faces down, toward the centre of the earth.
        for (std::size_t t = 16; t < all.size(); ++t) {
            const Vector a = Point(all[t].vertex[0]), b = Point(all[t].vertex[1]), c = Point(all[t].vertex[2]);
            const Vector normal = Cross(Sub(b, a), Sub(c, a));
            EXPECT_LT(normal[0] * a[0] + normal[1] * a[1] + normal[2] * a[2], 0) << direction << " " << t;
        }
        std::ranges::reverse(ids);
    }
}

TEST_F(OSMCodeTest, BuildingsOfFewCorners) {
    const std::vector<Node> square = {{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}, {"d", 0, 10}};
    const struct {
        const char* name;
        std::vector<std::string> nodes;
        std::size_t walls, roof;
    } cases[] = {
        {"square", {"a", "b", "c", "d", "a"}, 8, 2},
        {"open square", {"a", "b", "c", "d"}, 8, 2},
        {"triangle", {"a", "b", "c"}, 6, 1},
        {"two nodes", {"a", "b"}, 4, 0},
        {"one node", {"a"}, 0, 0},
        {"one node twice", {"a", "a"}, 0, 0},
    };
    for (const auto& [name, nodes, walls, roof] : cases) {
        ASSERT_TRUE(Load(Nodes(square) + WayXml("7", nodes, {"building=house"}))) << name;
        ASSERT_EQ(model.countComponents(), 2) << name;
        EXPECT_EQ(Triangles(0).size(), walls + roof) << name;
        EXPECT_TRUE(model.objects[1]->triangles.empty());
    }
    ASSERT_TRUE(Load(Nodes(square) + WayXml("7", {"a", "b", "c", "d"}, {"building=yes"})));
    // Roof points follow the ground points; the fifth closes the ring on the first.
    EXPECT_EQ(model.getPointCoordCount(), 4 + 5);
    EXPECT_EQ(Point(8), Point(4));
    EXPECT_NEAR(Area(0, 8), 100.0, 0.01);
}

TEST_F(OSMCodeTest, AWallRisesFromItsMinimumHeightAlongTheVertical) {
    const std::vector<Node> square = {{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}};
    ASSERT_TRUE(Load(Nodes(square) + WayXml("7", {"a", "b", "c"}, {"building=yes", "height=10", "min_height=4"}) +
                     WayXml("8", {"a", "b", "c"}, {"building=yes", "height=3", "min_height=3"})));
    const Vector ground = Point(0), roof = Point(3);
    const Vector rise = Sub(roof, ground);
    EXPECT_NEAR(Norm(rise), 6.0, 1e-6);
    EXPECT_NEAR(Norm(Cross(rise, ground)) / Norm(ground), 0.0, 1e-6);
    EXPECT_GT(Norm(roof), Norm(ground));
    // The second building has no height above its bottom: an empty object, then the last one.
    ASSERT_EQ(model.countComponents(), 3);
    EXPECT_EQ(Triangles(0).size(), 7U);
    EXPECT_TRUE(Triangles(1).empty());

    // Heights no building has are read as none, and the building takes its default of 4 m.
    ASSERT_TRUE(Load(
        Nodes(square) + WayXml("7", {"a", "b", "c"}, {"building=yes", "height=1e308", "min_height=-1e308"}), true));
    EXPECT_TRUE(PointsFinite(model));
    EXPECT_NEAR(Norm(Sub(Point(3), Point(0))), 4.0, 1e-6);
}

TEST_F(OSMCodeTest, ThreeBuildingsNumberTheirTrianglesOnFromEachOther) {
    std::string map = Nodes({{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}, {"d", 50, 0}, {"e", 60, 0}, {"f", 60, 10}});
    map += WayXml("1", {"a", "b", "c"}, {"building=yes"}) + WayXml("2", {"d", "e", "f"}, {"building=yes"}) +
           WayXml("3", {"a", "d"}, {"building=yes"}) + WayXml("4", {"a", "b", "c"}, {"highway=primary"});
    ASSERT_TRUE(Load(map));
    ASSERT_EQ(model.countComponents(), 4);
    EXPECT_EQ(model.objects[1]->triangles.at(0).first, 7);
    EXPECT_EQ(model.objects[2]->triangles.at(0).first, 14);
    EXPECT_EQ(model.objects[2]->triangles.at(0).second.normal[0], 14);
    EXPECT_TRUE(model.objects[3]->triangles.empty());
    EXPECT_EQ(model.getAllTriangleCoordCount(), 3 * (7 + 7 + 4));
}

TEST_F(OSMCodeTest, TagsGiveKindsAndHeights) {
    const std::string nodes = Nodes({{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}});
    const struct {
        std::vector<std::string> tags;
        bool kept;
        int kind;
        double heightM;
    } cases[] = {
        {{"building=church"}, true, BlockData::building, 12.0},
        {{"building=church", "building:levels=3"}, true, BlockData::building, 12.0},
        {{"building=church", "building:levels=5", "height=7.5"}, true, BlockData::building, 7.5},
        {{"building:part=industrial", "height=7.5 m"}, true, BlockData::building, 7.5},
        {{"building=shed"}, true, BlockData::building, 6.0},
        {{"building:levels=2.7", "building=yes"}, true, BlockData::building, 8.0},
        {{"building=yes", "building:levels=1e300"}, true, BlockData::building, 4000.0},
        {{"building=yes", "height=1e308", "min_height=-1e308"}, true, BlockData::building, 4.0},
        {{"building="}, false, 0, 0},
        {{"highway=residential", "natural=water"}, true, BlockData::water, 0.1},
        {{"building=yes", "leisure=garden"}, true, BlockData::garden, 0.1},
        {{"building=yes", "leisure=garden", "height=3"}, true, BlockData::garden, 3.0},
        {{"landuse=grass"}, true, BlockData::garden, 0.1},
        {{"natural=wood", "natural=water"}, true, BlockData::wood, 0.1},
        {{"highway=footway"}, true, BlockData::road, 0.1},
        // Land use on a building does not flatten it.
        {{"building=yes", "landuse=residential"}, true, BlockData::building, 4.0},
        {{"natural=tree", "building=house", "building:levels=2"}, true, BlockData::building, 8.0},
        {{"building=yes", "height=7.5", "landuse=residential"}, true, BlockData::building, 7.5},
        {{"landuse=residential"}, false, 0, 0},
    };
    for (const auto& [tags, kept, kind, heightM] : cases) {
        const std::vector<BlockData*> blocks = Blocks(nodes + WayXml("9", {"a", "b", "c"}, tags));
        ASSERT_EQ(blocks.size(), kept ? 1U : 0U) << tags.front();
        if (!kept)
            continue;
        EXPECT_EQ(blocks[0]->kind, kind) << tags.front();
        EXPECT_DOUBLE_EQ(blocks[0]->heightM, heightM) << tags.front();
        EXPECT_EQ(blocks[0]->corners.size(), 4U * 3U);
    }
}

TEST_F(OSMCodeTest, WaysListEachKnownNodeOnceAndCloseTheRing) {
    const std::string nodes = Nodes({{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}, {"d", 0, 10}});
    const struct {
        std::vector<std::string> refs;
        std::vector<int> corners;
    } cases[] = {
        {{"a", "b", "c", "d", "a"}, {0, 1, 2, 3, 0}},
        {{"a", "b", "c"}, {0, 1, 2, 0}},
        {{"c"}, {2}},
        {{"a", "b", "a", "b"}, {0, 1, 0}},
        // A way whose id is a node's (this one is "a") does not take that node's place.
        {{"b", "a", "c"}, {1, 0, 2, 1}},
    };
    for (const auto& [refs, corners] : cases) {
        const std::vector<BlockData*> blocks = Blocks(nodes + WayXml("a", refs, {"landuse=grass"}));
        ASSERT_EQ(blocks.size(), 1U);
        std::vector<int> found;
        for (std::size_t at = 0; at < blocks[0]->corners.size(); at += 3) {
            const Vector corner = {blocks[0]->corners[at], blocks[0]->corners[at + 1], blocks[0]->corners[at + 2]};
            for (int key = 0; key < 4; ++key)
                if (Norm(Sub(corner, Point(key))) < 1e-6)
                    found.push_back(key);
        }
        EXPECT_EQ(found, corners) << refs.front();
    }
}

TEST_F(OSMCodeTest, NodesThatRepeatAnIdOrLackOneKeepTheirOwnPoints) {
    const std::string map =
        "  <node id=\"1\" lat=\"45\" lon=\"7\"/>\n  <node lat=\"45.001\" lon=\"7\"/>\n"
        "  <node id=\"1\" lat=\"45\" lon=\"7.001\"/>\n"
        "  <node id=\"2\" lat=\"91\" lon=\"7\"/>\n  <node id=\"3\" lat=\"45\" lon=\"nan\"/>\n"
        "  <node id=\"4\" lat=\"45,5\" lon=\"7\"/>\n  <node id=\"5\" lat=\"45.0005\" lon=\"7.0005\"/>\n" +
        WayXml("1", {"1", "5"}, {"building=yes"}) + WayXml("2", {"1", "3", "5"}, {"building=yes"});
    ASSERT_TRUE(Load(map));
    // Four placed nodes (the fourth to sixth are refused), then the roof of the ring 1, 5, 1. The second way names a
    // refused node and is left out.
    EXPECT_NE(Point(0), Point(1));
    EXPECT_NE(Point(0), Point(2));
    EXPECT_EQ(model.getPointCoordCount(), 4 + 3);
    ASSERT_EQ(model.countComponents(), 2);
    const std::vector<triangle> all = Triangles(0);
    ASSERT_EQ(all.size(), 4U);
    EXPECT_EQ(all[0].vertex, (std::array<int, 3>{3, 2, 4}));
}

/// An extract cut out of a larger map holds ways whose nodes lie partly outside it; those ways are left out whole.
TEST_F(OSMCodeTest, WaysCutOffAtTheEdgeOfTheExtractAreLeftOut) {
    const std::string map =
        Nodes({{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}, {"d", 0, 10}}) +
        WayXml("1", {"a", "b", "c", "d"}, {"building=yes"}) + WayXml("2", {"a", "x", "b", "y", "c"}, {"building=yes"}) +
        WayXml("3", {"c", "d", "z"}, {"building=house"}) + WayXml("4", {"a", "b", "w"}, {"landuse=grass"});
    {
        const CapturedOutput output;
        ASSERT_TRUE(Load(map));
        EXPECT_NE(output.Text().find("Skipped 2 ways of " + path + " that name nodes the file does not hold\n"),
                  std::string::npos)
            << output.Text();
    }
    // The whole square, and the last, empty object.
    ASSERT_EQ(model.countComponents(), 2);
    EXPECT_EQ(Triangles(0).size(), 8U + 2U);
    {
        const CapturedOutput output;
        const std::vector<BlockData*> blocks = Blocks(map);
        EXPECT_EQ(blocks.size(), 1U);
        EXPECT_NE(output.Text().find("Skipped 3 ways of " + path), std::string::npos) << output.Text();
    }
    // A whole map says nothing of the kind.
    const CapturedOutput output;
    ASSERT_TRUE(
        Load(Nodes({{"a", 0, 0}, {"b", 10, 0}, {"c", 10, 10}}) + WayXml("1", {"a", "b", "c"}, {"building=yes"})));
    EXPECT_EQ(output.Text().find("Skipped"), std::string::npos) << output.Text();
}

/// A bow tie: the outline a, b, c, d of the square's corners crosses itself between b, c and d, a. Its roof would
/// cover the whole square, twice the outline.
TEST_F(OSMCodeTest, AnOutlineThatCrossesItselfIsLeftOut) {
    const std::string nodes = Nodes({{"a", 0, 0},
                                     {"b", 10, 0},
                                     {"c", 0, 10},
                                     {"d", 10, 10},
                                     {"e", 30, 0},
                                     {"f", 40, 0},
                                     {"g", 40, 10},
                                     {"h", 35, 5},
                                     {"i", 30, 10}});
    const CapturedOutput output;
    ASSERT_TRUE(Load(nodes + WayXml("1", {"a", "b", "c", "d"}, {"building=yes"}) +
                     WayXml("2", {"e", "f", "g", "h", "i"}, {"building=yes"})));
    EXPECT_NE(output.Text().find("Skipped 1 building of " + path + " whose outline crosses itself\n"),
              std::string::npos)
        << output.Text();
    // The second building, a square with a notch in its top that reaches in to its middle, is roofed over its own
    // 100 - 25 square metres.
    ASSERT_EQ(model.countComponents(), 2);
    EXPECT_EQ(Triangles(0).size(), 10U + 3U);
    EXPECT_NEAR(Area(0, 10), 75.0, 0.01);
}

TEST_F(OSMCodeTest, BlocksStandOnTheTerrain) {
    const std::vector<Node> corners = {{"a", 0, 0}, {"b", 200, 0}, {"c", 200, 200}, {"d", 0, 200}};
    std::vector<Node> building = corners;
    for (Node& node : building)
        node.id = "house-" + node.id;
    const std::string map = Nodes(corners) + Nodes(building) + WayXml("1", {"a", "b", "c"}, {"leisure=garden"}) +
                            WayXml("2", {"house-a", "house-b", "house-c", "house-d"}, {"building=yes"});
    std::vector<BlockData*> flat = Blocks(map);
    ASSERT_EQ(flat.size(), 2U);
    for (const BlockData* block : flat)
        for (std::size_t at = 0; at < block->corners.size(); at += 3)
            EXPECT_NEAR(Norm({block->corners[at], block->corners[at + 1], block->corners[at + 2]}), 6371000, 1e-6);

    // Heights rise by a metre a sample eastwards and northwards: 100 m + column + (1200 - row).
    HGTCode terrain;
    const std::string tile = folder.File("N45E007.hgt");
    WriteFile(tile, MakeTile([](int row, int column) { return 100 + column + (1200 - row); }));
    terrain.setGPSLimits(6.99, 7.02, 44.99, 45.02);
    ASSERT_TRUE(terrain.loadFile(tile, false));
    std::vector<BlockData*> hilly = Blocks(map, &terrain);
    ASSERT_EQ(hilly.size(), 2U);
    const auto heightOf = [](const BlockData& block, std::size_t corner) {
        return Norm({block.corners[3 * corner], block.corners[3 * corner + 1], block.corners[3 * corner + 2]}) -
               6371000;
    };
    // Row i lies at 45 + (1200 - i) / 1200 degrees, column j at 7 + j / 1200, and a corner takes the nearest sample.
    // Latitude 45 is the last row; 200 m north is 2.16 spacings, so row 1198; 200 m east is 3.05, so column 3.
    const double garden[] = {100, 103, 105, 100};
    for (std::size_t corner = 0; corner < 4; ++corner)
        EXPECT_NEAR(heightOf(*hilly[0], corner), garden[corner], 1e-3) << corner;
    // The building's corners (100, 103, 105 and 102 m of ground) all stand on the highest.
    for (std::size_t corner = 0; corner < 5; ++corner)
        EXPECT_NEAR(heightOf(*hilly[1], corner), 105, 1e-3) << corner;
}

TEST_F(OSMCodeTest, RefusesWhatIsNoMap) {
    std::string deep = "<osm>";
    for (int i = 0; i < 5000; ++i)
        deep += "<a>";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"no root", "<?xml version=\"1.0\"?>\n<!-- nothing -->\n"},
        {"cut short", "<osm version=\"0.6\">\n  <node id=\"1\" lat=\"45\" lon=\"7\"/>\n  <way id="},
        {"not closed", "<osm>\n  <node id=\"1\" lat=\"45\" lon=\"7\"/>\n"},
        {"binary", "\x89PNG\r\n\x1A\n"},
        {"nested without end", deep},
    };
    for (const auto& [name, text] : cases) {
        WriteFile(path, std::string_view(text));
        EXPECT_FALSE(model.loadFile(path, false)) << name;
        std::vector<BlockData*> blocks;
        EXPECT_FALSE(model.getBlockData(path, &blocks)) << name;
        EXPECT_TRUE(blocks.empty());
    }
    EXPECT_FALSE(model.loadFile(folder.File("missing.osm"), false));
}

TEST_F(OSMCodeTest, CentringMovesTheLimitsToo) {
    ASSERT_TRUE(
        Load(Nodes(courtyard) + WayXml("100", {"1", "2", "3", "4", "5", "6", "7", "8"}, {"building=yes"}), true));
    EXPECT_NEAR(model.xMin, -model.xMax, 1e-6);
    EXPECT_NEAR(model.yMin, -model.yMax, 1e-6);
    EXPECT_NEAR(model.zMin, -model.zMax, 1e-6);
    EXPECT_GT(model.xMax, 1.0);
    for (const auto& [key, corner] : model.points)
        EXPECT_LT(Norm({corner.x, corner.y, corner.z}), 40.0) << key;
}

TEST_F(OSMCodeTest, ReadsTheSampleStreets) {
    ASSERT_TRUE(model.loadFile(SamplePath("streets.osm"), false));
    // The courtyard block, the houses and the shop; roads, gardens and the pond make no building.
    EXPECT_EQ(model.countComponents(), 6 + 1);
    std::vector<BlockData*> blocks;
    ASSERT_TRUE(model.getBlockData(SamplePath("streets.osm"), &blocks));
    for (BlockData* block : blocks)
        owned.emplace_back(block);
    EXPECT_EQ(blocks.size(), 6U + 3U + 2U + 1U + 1U);
}

TEST_F(OSMCodeTest, SurvivesMutatedFiles) {
    const Bytes seed = ReadFile(SamplePath("streets.osm"));
    ASSERT_FALSE(seed.empty());
    std::mt19937 random(105);
    const int count = MutationCount(300);
    int loaded = 0;
    for (int i = 0; i < count; ++i) {
        WriteFile(path, Mutate(seed, random));
        if (i % 2 == 0) {
            loaded += model.loadFile(path, i % 4 == 0);
            ASSERT_TRUE(CornersExist(model));
            ASSERT_TRUE(PointsFinite(model));
        } else {
            std::vector<BlockData*> blocks;
            loaded += model.getBlockData(path, &blocks);
            for (BlockData* block : blocks) {
                EXPECT_EQ(block->corners.size() % 3, 0U);
                delete block;
            }
        }
    }
    EXPECT_GT(loaded, 0);
}

} // namespace
