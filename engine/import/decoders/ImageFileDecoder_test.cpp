#include "engine/import/TestFiles_test.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>

#include <jpeglib.h>

namespace {

/// A baseline JPEG of RGB pixels, at a quality of 90.
Bytes MakeJpeg(int width, int height, const Bytes& rgb) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = 3;
    compressor.in_color_space = JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 90, TRUE);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(&rgb[std::size_t(compressor.next_scanline) * std::size_t(width) * 3]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

/// A 64 x 48 drawing: a white page with a dark frame and a red cross.
Bytes SampleJpeg() {
    Bytes rgb;
    for (int row = 0; row < 48; ++row) {
        for (int column = 0; column < 64; ++column) {
            const bool frame = row < 3 || row >= 45 || column < 3 || column >= 61;
            const bool cross = row == 24 || column == 32;
            rgb.insert(rgb.end(), {static_cast<unsigned char>(frame ? 20 : 255),
                                   static_cast<unsigned char>(frame || cross ? 20 : 255),
                                   static_cast<unsigned char>(frame || cross ? 20 : 255)});
        }
    }
    return MakeJpeg(64, 48, rgb);
}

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

TEST(ImageFileDecoder, ReadsAJpeg) {
    const ScratchFolder folder;
    const std::string path = folder.File("plan.jpg");
    Bytes rgb;
    for (int pixel = 0; pixel < 16 * 8; ++pixel)
        rgb.insert(rgb.end(), {200, 40, 40});
    WriteFile(path, MakeJpeg(16, 8, rgb));
    DecodedImage image;
    ASSERT_TRUE(DecodeImageFile(path, image));
    EXPECT_EQ(image.width, 16);
    EXPECT_EQ(image.height, 8);
    ASSERT_EQ(image.rgb.size(), 16U * 8U * 3U);
    // A flat colour survives the compression to within a few steps.
    EXPECT_NEAR(image.rgb[0], 200, 6);
    EXPECT_NEAR(image.rgb[1], 40, 6);
    EXPECT_NEAR(image.rgb[2], 40, 6);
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

TEST(ImageFileDecoder, RefusesAPngWhoseDataDoesNotMatchItsHeader) {
    const ScratchFolder folder;
    const std::string path = folder.File("image.png");
    const Bytes good = MakePng(2, 2, 3, Bytes(12, 7));
    Bytes badChecksum = good;
    badChecksum[30] ^= 1;
    Bytes moreRows = good;
    moreRows[23] = 3;
    RepairPngChecksums(moreRows);
    Bytes interlaced = good;
    interlaced[28] = 1;
    RepairPngChecksums(interlaced);
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"a wrong checksum", badChecksum},
        {"more rows than the data", moreRows},
        {"interlaced", interlaced},
        {"without its end", Bytes(good.begin(), good.end() - 12)},
    };
    for (const auto& [name, file] : cases) {
        WriteFile(path, file);
        DecodedImage image;
        EXPECT_FALSE(DecodeImageFile(path, image)) << name;
    }
    WriteFile(path, good);
    DecodedImage image;
    EXPECT_TRUE(DecodeImageFile(path, image));
}

/// Changed PNG files with their checksums put right, PNG files of random but consistent layouts, and changed JPEG
/// files.
TEST(ImageFileDecoder, SurvivesMutatedFiles) {
    const ScratchFolder folder;
    const std::string path = folder.File("image.png");
    const Bytes png = ReadFile(SamplePath("plan.png"));
    const Bytes jpeg = SampleJpeg();
    ASSERT_FALSE(png.empty());
    std::mt19937 random(1821);
    const int count = MutationCount(600);
    int decoded[3] = {};
    for (int i = 0; i < count; ++i) {
        Bytes file;
        if (i % 3 == 0) {
            file = Mutate(png, random);
            RepairPngChecksums(file);
        } else {
            file = i % 3 == 1 ? RandomPng(random) : Mutate(jpeg, random);
        }
        WriteFile(path, file);
        DecodedImage image;
        if (DecodeImageFile(path, image)) {
            ++decoded[i % 3];
            ASSERT_EQ(image.rgb.size(), std::size_t(image.width) * std::size_t(image.height) * 3);
        }
    }
    EXPECT_GT(decoded[0], 0);
    EXPECT_GT(decoded[1], 0);
    EXPECT_GT(decoded[2], 0);
}

} // namespace
