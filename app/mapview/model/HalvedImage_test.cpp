#include "app/mapview/model/HalvedImage.h"

#include <gtest/gtest.h>

TEST(HalvedImage, EachChannelIsAveragedByItself) {
    // clang-format off
    const QRgb pixels[] = {0xffff0010, 0xffff0020, 0x80402000, 0x00000000, 0xff123456,
                           0xffff0030, 0xff00ff41, 0x00000000, 0x00000000, 0xff123456,
                           0xff123456, 0xff123456, 0xff123456, 0xff123456, 0xff123456};
    // clang-format on
    const QImage half =
        Halved(QImage(reinterpret_cast<const uchar*>(pixels), 5, 3, QImage::Format_ARGB32_Premultiplied));
    ASSERT_TRUE(half.size() == QSize(2, 1));
    const auto* row = reinterpret_cast<const QRgb*>(half.constScanLine(0));
    EXPECT_EQ(row[0], 0xffbf4028);
    EXPECT_EQ(row[1], 0x20100800u);
}
