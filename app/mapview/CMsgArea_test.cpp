#include "app/mapview/CMsgArea.h"

#include <gtest/gtest.h>

namespace {

std::vector<int> OpeningHeights(CMsgArea& strip) {
    std::vector<int> heights;
    for (int step = 0; step < 12; ++step) {
        strip.OnShowTimer();
        heights.push_back(strip.height());
    }
    return heights;
}

/// The rows of the strip in which any pixel is much darker than the yellow ground.
std::pair<int, int> InkedRows(CMsgArea& strip) {
    const QImage picture = strip.grab().toImage();
    int top = picture.height();
    int bottom = -1;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (qGray(picture.pixel(x, y)) < 120) {
                top = std::min(top, y);
                bottom = y;
            }
        }
    }
    return {top, bottom};
}

} // namespace

TEST(MessageStrip, OpensInTenStepsAndClosesAtOnce) {
    CMsgArea strip(15, nullptr);
    strip.resize(300, 0);
    EXPECT_EQ(strip.height(), 0);
    strip.Show("Walk in straight line. Click where you turn.");
    EXPECT_EQ(OpeningHeights(strip), std::vector({1, 3, 4, 6, 7, 9, 10, 12, 13, 15, 15, 15}));

    strip.Hide();
    EXPECT_EQ(strip.height(), 0);
    EXPECT_EQ(strip.ShownText(), "");
    strip.Show({});
    EXPECT_EQ(strip.ShownText(), "Walk in straight line. Click where you turn.");
    strip.OnShowTimer();
    strip.Hide();
    strip.OnShowTimer();
    EXPECT_EQ(strip.height(), 0) << "a late tick does not open it again";
}

TEST(MessageStrip, TheTextSitsOnTheLowerEdgeAsTheStripOpens) {
    CMsgArea strip(60, nullptr);
    strip.setFixedWidth(300);
    strip.Show("Waiting on GPS device...");
    for (int step = 0; step < 10; ++step)
        strip.OnShowTimer();
    ASSERT_EQ(strip.height(), 60);
    const auto [top, bottom] = InkedRows(strip);
    EXPECT_GT(top, 30);
    EXPECT_GE(bottom, 50);
}
