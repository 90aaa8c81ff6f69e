#include "engine/import/TestFiles_test.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

TEST(ImageFileDecoder, GivesThreeBytesAPixelRowsFromTheTop) {
    const ScratchFolder folder;
    const std::string path = folder.File("two.png");
    WriteFile(path, MakePng(2, 2, 1, {0, 10, 20, 30}));
    DecodedImage image;
    ASSERT_TRUE(DecodeImageFile(path, image));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgb, (Bytes{0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30}));
}

TEST(ImageFileDecoder, RefusesOtherFormatsAndOversizedHeaders) {
    const ScratchFolder folder;
    Bytes tooWide = MakePng(1, 1, 3, {1, 2, 3});
    tooWide[16] = 0x01; // width 16777217
    Bytes wrongSize = MakePng(2, 1, 3, {1, 2, 3, 4, 5, 6});
    wrongSize[23] = 5; // a header saying more rows than the data holds
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"a bitmap", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0, 0x28, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}},
        {"too wide", tooWide},
        {"cut short", Bytes(tooWide.begin(), tooWide.begin() + 20)},
        {"wrong size", wrongSize},
        {"a JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9}},
    };
    for (const auto& [name, file] : cases) {
        const std::string path = folder.File("image.png");
        WriteFile(path, file);
        DecodedImage image;
        image.width = 3;
        EXPECT_FALSE(DecodeImageFile(path, image)) << name;
        EXPECT_EQ(image.width, 0) << name;
        EXPECT_TRUE(image.rgb.empty()) << name;
    }
    DecodedImage image;
    EXPECT_FALSE(DecodeImageFile(folder.File("missing.png"), image));
}

} // namespace
