#include "app/document/file/ReducedPlan.h"

#include "tests/support/TestEnvironment.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <vector>

namespace {

QByteArray Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format, 100));
    return bytes;
}

void AppendPng(png_structp png, png_bytep data, png_size_t count) {
    static_cast<QByteArray*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), int(count));
}

/// Qt writes no interlaced PNG, so this one is made by hand.
QByteArray InterlacedGreyPng(const QImage& image) {
    QByteArray bytes;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &bytes, AppendPng, nullptr);
    png_set_IHDR(png, info, png_uint_32(image.width()), png_uint_32(image.height()), 8, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height(); ++y)
        rows.push_back(const_cast<png_bytep>(image.constScanLine(y)));
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return bytes;
}

/// Columns in blocks of 3 and rows in blocks of 2; each block holds 10, 20, ... with one odd pixel.
QImage GreyBlocks() {
    QImage image(9, 4, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.scanLine(y)[x] =
                static_cast<uchar>(10 * (1 + x / 3 + 3 * (y / 2)) + (x % 3 == 0 && y % 2 == 0 ? 6 : 0));
    return image;
}

TEST(ReducedPlan, EachPixelIsTheMeanOfTheBlockThatItCovers) {
    // The block means: 10 + 6/6 = 11, 21, 31 in the first row of blocks, 41, 51, 61 in the second.
    const int means[2][3] = {{11, 21, 31}, {41, 51, 61}};
    for (const char* format : {"png", "interlaced"}) {
        SCOPED_TRACE(format);
        const QByteArray encoded =
            QByteArray(format) == "png" ? Encoded(GreyBlocks(), "png") : InterlacedGreyPng(GreyBlocks());
        QString fault;
        const QImage reduced = DecodeReducedPlan(encoded, QSize(3, 2), fault);
        ASSERT_FALSE(reduced.isNull()) << fault.toStdString();
        EXPECT_EQ(reduced.format(), QImage::Format_Grayscale8);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) {
                // An interlaced plan gives only its odd rows, which lack the odd pixels.
                const int expected = QByteArray(format) == "png" ? means[y][x] : means[y][x] / 10 * 10;
                EXPECT_EQ(reduced.constScanLine(y)[x], expected) << x << ", " << y;
            }
    }
}

TEST(ReducedPlan, KeepsColourAndTransparencyAndReadsJpegs) {
    QImage colour(40, 20, QImage::Format_ARGB32);
    colour.fill(qRgba(200, 100, 50, 128));
    QString fault;
    const QImage fromPng = DecodeReducedPlan(Encoded(colour, "png"), QSize(10, 5), fault);
    ASSERT_FALSE(fromPng.isNull()) << fault.toStdString();
    EXPECT_EQ(fromPng.size(), QSize(10, 5));
    EXPECT_EQ(fromPng.pixel(9, 4), qRgba(200, 100, 50, 128));

    // A plain colour survives a JPEG's rounding within a step or two, at every scale the decoder takes part in.
    QImage grey(160, 80, QImage::Format_Grayscale8);
    grey.fill(120);
    for (const QSize size : {QSize(100, 50), QSize(40, 20), QSize(20, 10), QSize(7, 3)}) {
        const QImage fromJpeg = DecodeReducedPlan(Encoded(grey, "jpg"), size, fault);
        ASSERT_FALSE(fromJpeg.isNull()) << fault.toStdString();
        EXPECT_EQ(fromJpeg.size(), size);
        EXPECT_EQ(fromJpeg.format(), QImage::Format_Grayscale8);
        EXPECT_NEAR(fromJpeg.constScanLine(size.height() - 1)[size.width() - 1], 120, 2) << size.width();
    }
}

TEST(ReducedPlan, DamagedOrOtherImagesGiveAReason) {
    const QByteArray png = Encoded(GreyBlocks(), "png");
    const QByteArray jpeg = Encoded(GreyBlocks(), "jpg");
    // The JPEG library makes up the rows of a file whose data ends early; the made-up grey would pass for ink.
    QImage ramp(64, 64, QImage::Format_Grayscale8);
    for (int y = 0; y < ramp.height(); ++y)
        for (int x = 0; x < ramp.width(); ++x)
            ramp.scanLine(y)[x] = static_cast<uchar>((x * 37 + y * 11) % 256);
    const QByteArray rampJpeg = Encoded(ramp, "jpg");
    for (const QByteArray& bytes : {png.left(png.size() / 2), jpeg.left(40), rampJpeg.left(rampJpeg.size() * 3 / 4),
                                    Encoded(GreyBlocks(), "bmp")}) {
        QString fault;
        EXPECT_TRUE(DecodeReducedPlan(bytes, QSize(3, 2), fault).isNull());
        EXPECT_FALSE(fault.isEmpty());
    }
}

/// A text chunk that claims 1.8 GB, in a file of fifty bytes, must cost nothing: only the chunks that make pixels are
/// read.
TEST(ReducedPlan, PassesOverChunksThatMakeNoPixels) {
    const QByteArray png = Encoded(GreyBlocks(), "png");
    const QByteArray claimsMuch = png.left(33) + QByteArray::fromHex("6d6d6d6d") + "tEXtmmmm";
    QString fault;
    EXPECT_TRUE(DecodeReducedPlan(claimsMuch, QSize(3, 2), fault).isNull());
    EXPECT_FALSE(fault.isEmpty());
    EXPECT_LT(PeakMemoryMb(), 1000);

    // A text chunk that is whole changes nothing.
    const QByteArray text = QByteArray("Title") + '\0' + "plan";
    QByteArray chunk = QByteArray::fromHex("0000000a") + "tEXt" + text;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData() + 4), 14));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk += char(crc >> shift);
    const QImage reduced = DecodeReducedPlan(png.left(33) + chunk + png.mid(33), QSize(3, 2), fault);
    ASSERT_FALSE(reduced.isNull()) << fault.toStdString();
    EXPECT_EQ(reduced.constScanLine(1)[2], 61);
}

} // namespace
