#include "engine/import/TestFiles_test.h"
#include "engine/import/decoders/ImageFileDecoder.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>

#include <jpeglib.h>
#include <png.h>

namespace {

/// A JPEG of grey (1) or RGB (3) pixels at a quality of 90, baseline or progressive.
Bytes MakeJpeg(int width, int height, const Bytes& pixels, int components = 3, bool progressive = false) {
    jpeg_compress_struct compressor{};
    jpeg_error_mgr errors{};
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = JDIMENSION(width);
    compressor.image_height = JDIMENSION(height);
    compressor.input_components = components;
    compressor.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&compressor);
    jpeg_set_quality(&compressor, 90, TRUE);
    if (progressive)
        jpeg_simple_progression(&compressor);
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<unsigned char*>(
            &pixels[std::size_t(compressor.next_scanline) * std::size_t(width) * std::size_t(components)]);
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    Bytes out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

/// The layouts of a PNG that the test files come in, written by the reference library of the format.
struct PngLayout {
    int colourType = PNG_COLOR_TYPE_RGB;
    int depth = 8;
    bool interlaced = false;
    std::vector<png_color> palette;
    Bytes paletteAlpha; ///< A tRNS chunk for a palette.
};

PngLayout Layout(int colourType, int depth, bool interlaced = false, std::vector<png_color> palette = {},
                 Bytes paletteAlpha = {}) {
    PngLayout layout;
    layout.colourType = colourType;
    layout.depth = depth;
    layout.interlaced = interlaced;
    layout.palette = std::move(palette);
    layout.paletteAlpha = std::move(paletteAlpha);
    return layout;
}

void AppendTo(png_structp png, png_bytep data, std::size_t length) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

/// `rows` holds the packed bytes of each row, without filter bytes.
Bytes WritePng(int width, int height, const PngLayout& layout, const Bytes& rows) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendTo, nullptr);
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), layout.depth, layout.colourType,
                 layout.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!layout.palette.empty())
        png_set_PLTE(png, info, layout.palette.data(), int(layout.palette.size()));
    if (!layout.paletteAlpha.empty())
        png_set_tRNS(png, info, layout.paletteAlpha.data(), int(layout.paletteAlpha.size()), nullptr);
    png_write_info(png, info);
    std::vector<png_bytep> pointers;
    const std::size_t rowBytes = rows.size() / std::size_t(height);
    for (int row = 0; row < height; ++row)
        pointers.push_back(const_cast<png_bytep>(&rows[std::size_t(row) * rowBytes]));
    png_write_image(png, pointers.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// A 64 x 48 drawing: a white page with a dark frame and a red cross.
Bytes SampleRgb() {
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
    return rgb;
}

Bytes SampleJpeg() {
    return MakeJpeg(64, 48, SampleRgb());
}

class ImageFileDecoderTest : public testing::Test {
protected:
    /// Decodes the bytes from a file; the problem stays empty on success.
    bool Decode(const Bytes& file, DecodedImage& image, std::string& problem) {
        WriteFile(path, file);
        const bool decoded = DecodeImageFile(path, image, problem);
        if (decoded) {
            EXPECT_TRUE(problem.empty()) << problem;
            EXPECT_EQ(image.rgb.size(), std::size_t(image.width) * std::size_t(image.height) * 3);
        }
        return decoded;
    }

    ScratchFolder folder;
    std::string path = folder.File("image.png");
};

TEST_F(ImageFileDecoderTest, GivesThreeBytesAPixelRowsFromTheTop) {
    DecodedImage image;
    std::string problem;
    ASSERT_TRUE(Decode(MakePng(2, 2, 1, {0, 10, 20, 30}), image, problem));
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 2);
    EXPECT_EQ(image.rgb, (Bytes{0, 0, 0, 10, 10, 10, 20, 20, 20, 30, 30, 30}));
}

/// Every kind of file a floor plan comes as: the first pixel of each, and for the lossy ones a flat colour that
/// survives the compression to within a few steps. Transparent pixels lie on white paper: a pixel of colour c and
/// alpha a becomes c a / 255 + 255 (1 - a / 255).
TEST_F(ImageFileDecoderTest, ReadsEveryKindOfPlan) {
    Bytes flatRed, flatGrey;
    for (int pixel = 0; pixel < 16 * 8; ++pixel) {
        flatRed.insert(flatRed.end(), {200, 40, 40});
        flatGrey.push_back(90);
    }
    const std::vector<png_color> palette = {{0, 0, 0}, {255, 0, 0}, {10, 20, 30}};
    const struct {
        const char* name;
        Bytes file;
        int width, height;
        Bytes first;
        int tolerance;
    } cases[] = {
        {"baseline JPEG", MakeJpeg(16, 8, flatRed), 16, 8, {200, 40, 40}, 6},
        {"progressive JPEG", MakeJpeg(16, 8, flatRed, 3, true), 16, 8, {200, 40, 40}, 6},
        {"grey JPEG", MakeJpeg(16, 8, flatGrey, 1), 16, 8, {90, 90, 90}, 3},
        {"progressive grey JPEG", MakeJpeg(16, 8, flatGrey, 1, true), 16, 8, {90, 90, 90}, 3},
        {"RGB PNG", WritePng(2, 1, PngLayout(), {1, 2, 3, 4, 5, 6}), 2, 1, {1, 2, 3}, 0},
        {"interlaced PNG",
         WritePng(3, 3, Layout(PNG_COLOR_TYPE_GRAY, 8, true), {9, 8, 7, 6, 5, 4, 3, 2, 1}),
         3,
         3,
         {9, 9, 9},
         0},
        {"16-bit PNG",
         WritePng(1, 1, Layout(PNG_COLOR_TYPE_RGB, 16), {0x12, 0x34, 0xFF, 0xFF, 0, 0}),
         1,
         1,
         {0x12, 255, 0},
         0},
        {"1-bit grey PNG", WritePng(3, 1, Layout(PNG_COLOR_TYPE_GRAY, 1), {0b01000000}), 3, 1, {0, 0, 0}, 0},
        {"palette PNG",
         WritePng(2, 1, Layout(PNG_COLOR_TYPE_PALETTE, 8, false, palette, {}), {2, 1}),
         2,
         1,
         {10, 20, 30},
         0},
        // Entry 0 wholly transparent, entry 1 half.
        {"palette PNG with transparency",
         WritePng(2, 1, Layout(PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}), {0, 1}),
         2,
         1,
         {255, 255, 255},
         0},
        {"RGBA PNG", WritePng(1, 1, Layout(PNG_COLOR_TYPE_RGBA, 8), {0, 0, 0, 0}), 1, 1, {255, 255, 255}, 0},
        {"half transparent RGBA PNG",
         WritePng(1, 1, Layout(PNG_COLOR_TYPE_RGBA, 8), {0, 100, 255, 128}),
         1,
         1,
         {127, 177, 255},
         0},
        {"grey and alpha PNG", WritePng(1, 1, Layout(PNG_COLOR_TYPE_GRAY_ALPHA, 8), {51, 255}), 1, 1, {51, 51, 51}, 0},
    };
    for (const auto& [name, file, width, height, first, tolerance] : cases) {
        DecodedImage image;
        std::string problem;
        ASSERT_TRUE(Decode(file, image, problem)) << name << ": " << problem;
        EXPECT_EQ(image.width, width) << name;
        EXPECT_EQ(image.height, height) << name;
        for (std::size_t channel = 0; channel < 3; ++channel)
            EXPECT_NEAR(image.rgb[channel], first[channel], tolerance) << name << " " << channel;
    }

    // The second pixels of the palette files: red, and red half on white.
    DecodedImage image;
    std::string problem;
    ASSERT_TRUE(
        Decode(WritePng(2, 1, Layout(PNG_COLOR_TYPE_PALETTE, 8, false, palette, {0, 128}), {0, 1}), image, problem));
    EXPECT_EQ(Bytes(image.rgb.begin() + 3, image.rgb.end()), (Bytes{255, 127, 127}));
    // The interlaced image, whole.
    ASSERT_TRUE(
        Decode(WritePng(3, 3, Layout(PNG_COLOR_TYPE_GRAY, 8, true), {9, 8, 7, 6, 5, 4, 3, 2, 1}), image, problem));
    for (std::size_t pixel = 0; pixel < 9; ++pixel)
        EXPECT_EQ(image.rgb[3 * pixel], 9 - pixel) << pixel;
}

/// Each refusal says why. A baseline plan cut short, with or without a marker after the cut, is refused at once
/// rather than filled with grey that reads as ink.
TEST_F(ImageFileDecoderTest, RefusesWithAReason) {
    const Bytes jpeg = SampleJpeg();
    // Cut halfway through the image data, which follows the scan's header.
    std::size_t scan = 2;
    while (scan + 1 < jpeg.size() && !(jpeg[scan] == 0xFF && jpeg[scan + 1] == 0xDA))
        ++scan;
    ASSERT_LT(scan + 200, jpeg.size());
    const Bytes halfJpeg(jpeg.begin(), jpeg.begin() + std::ptrdiff_t(scan + (jpeg.size() - scan) / 2));
    Bytes cutWithMarker = halfJpeg;
    cutWithMarker.insert(cutWithMarker.end(), {0xFF, 0xE3});
    Bytes cutWithEnd = halfJpeg;
    cutWithEnd.insert(cutWithEnd.end(), {0xFF, 0xD9});
    const Bytes png = MakePng(2, 2, 3, Bytes(12, 7));
    Bytes badChecksum = png;
    badChecksum[30] ^= 1;
    Bytes tooWide = MakePng(1, 1, 3, {1, 2, 3});
    tooWide[17] = 0x01; // width 65537
    RepairPngChecksums(tooWide);
    Bytes wideJpeg = jpeg;
    for (std::size_t at = 2; at + 9 < wideJpeg.size(); ++at) {
        if (wideJpeg[at] == 0xFF && wideJpeg[at + 1] == 0xC0) {
            wideJpeg[at + 7] = 0x50; // width 20480
            wideJpeg[at + 8] = 0x00;
            break;
        }
    }
    const struct {
        const char* name;
        Bytes file;
        const char* problem;
    } cases[] = {
        {"empty", {}, "neither a PNG nor a JPEG"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither a PNG nor a JPEG"},
        {"a bitmap", {'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}, "neither a PNG nor a JPEG"},
        {"a PNG cut short", Bytes(png.begin(), png.begin() + 40), "PNG: "},
        {"a PNG without its data", Bytes(png.begin(), png.begin() + 33), "PNG: "},
        {"a wrong checksum", badChecksum, "PNG: "},
        {"a PNG too wide", tooWide, "65537 x 1 pixels are more than the 16384"},
        {"a JPEG too wide", wideJpeg, "20480 x 48 pixels are more than the 16384"},
        {"a JPEG without a frame", {0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x02, 0xFF, 0xD9}, "JPEG: "},
        {"a JPEG cut in half", halfJpeg, "JPEG: Premature end of JPEG file"},
        {"a JPEG cut in half and a marker", cutWithMarker, "JPEG: Corrupt JPEG data: premature end of data segment"},
        {"a JPEG cut in half and its end", cutWithEnd, "JPEG: Corrupt JPEG data: premature end of data segment"},
    };
    for (const auto& [name, file, expected] : cases) {
        DecodedImage image;
        image.width = 3;
        std::string problem;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(Decode(file, image, problem)) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << name;
        EXPECT_NE(problem.find(expected), std::string::npos) << name << ": " << problem;
        EXPECT_EQ(image.width, 0) << name;
        EXPECT_TRUE(image.rgb.empty()) << name;
    }
    DecodedImage image;
    std::string problem;
    EXPECT_FALSE(DecodeImageFile(folder.File("missing.png"), image, problem));
    EXPECT_EQ(problem, "the file cannot be opened");
}

/// Chunks that do not make pixels are passed over: a text chunk that claims 1.8 GB in a file of a hundred bytes costs
/// nothing, and a gamma or a background changes no pixel.
TEST_F(ImageFileDecoderTest, PassesOverChunksThatMakeNoPixels) {
    const Bytes png = MakePng(1, 1, 3, {10, 20, 30});
    const Bytes header(png.begin(), png.begin() + 33), rest(png.begin() + 33, png.end());
    Bytes claimsMuch = header;
    png::PutBigEndian(claimsMuch, 0x6D6D6D6D);
    claimsMuch.insert(claimsMuch.end(), {'z', 'T', 'X', 't', 'm', 'm', 'm', 'm'});
    DecodedImage image;
    std::string problem;
    EXPECT_FALSE(Decode(claimsMuch, image, problem));
    EXPECT_NE(problem.find("the file ends before its image data does"), std::string::npos) << problem;
    EXPECT_LT(PeakMemoryMb(), 1000);

    Bytes described = header;
    png::PutChunk(described, "gAMA", {0, 0, 0x27, 0x10}); // 0.1
    png::PutChunk(described, "bKGD", {0, 0, 0, 0, 0, 0});
    png::PutChunk(described, "tEXt", {'T', 'i', 't', 'l', 'e', 0, 'p', 'l', 'a', 'n'});
    described.insert(described.end(), rest.begin(), rest.end());
    ASSERT_TRUE(Decode(described, image, problem)) << problem;
    EXPECT_EQ(image.rgb, (Bytes{10, 20, 30}));
}

TEST_F(ImageFileDecoderTest, TakesASmallerSideLimitOfTheCaller) {
    const Bytes file = MakePng(40, 2, 1, Bytes(80, 0));
    DecodedImage image;
    std::string problem;
    EXPECT_TRUE(DecodeImageBytes(file.data(), file.size(), image, problem, 40));
    EXPECT_FALSE(DecodeImageBytes(file.data(), file.size(), image, problem, 39));
    EXPECT_NE(problem.find("more than the 39 a side"), std::string::npos) << problem;
    EXPECT_TRUE(DecodeImageBytes(file.data(), file.size(), image, problem, 1 << 30));
}

/// Changed PNG files with their checksums put right, PNG files of random but consistent layouts, and changed baseline
/// and progressive JPEG files.
TEST_F(ImageFileDecoderTest, SurvivesMutatedFiles) {
    const Bytes png = ReadFile(SamplePath("plan.png"));
    const Bytes jpegs[] = {SampleJpeg(), MakeJpeg(64, 48, SampleRgb(), 3, true)};
    ASSERT_FALSE(png.empty());
    std::mt19937 random(1821);
    const int count = MutationCount(600);
    int decoded[4] = {};
    for (int i = 0; i < count; ++i) {
        Bytes file;
        const int kind = i % 4;
        if (kind == 0) {
            file = Mutate(png, random);
            RepairPngChecksums(file);
        } else {
            file = kind == 1 ? RandomPng(random) : Mutate(jpegs[kind - 2], random);
        }
        DecodedImage image;
        std::string problem;
        if (Decode(file, image, problem))
            ++decoded[kind];
        else
            ASSERT_FALSE(problem.empty());
    }
    for (int kind = 0; kind < 4; ++kind)
        EXPECT_GT(decoded[kind], 0) << kind;
}

} // namespace
