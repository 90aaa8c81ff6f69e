#include "app/mapview/QDRuler.h"

#include <gtest/gtest.h>

namespace {

using Labels = std::vector<std::pair<qint64, int>>;

/// Each label's value and pixel.
Labels LabelsOf(QDRuler::RulerType type, const QRectF& world, double scale, int offset) {
    QDRuler ruler(type);
    ruler.resize(400, 400);
    ruler.setWorld(world);
    ruler.setScale(scale);
    ruler.setOffset(offset);
    Labels labels;
    for (const QDRuler::Tick& tick : ruler.Ticks()) {
        if (tick.labelled)
            labels.emplace_back(tick.value, tick.pixel);
    }
    return labels;
}

} // namespace

TEST(QDRuler, SpacesItsLabelsByTheScale) {
    const auto across = [](double left, double width, double scale) {
        return LabelsOf(QDRuler::Horizontal, {left, 0, width, 1}, scale, 0);
    };
    EXPECT_EQ(across(0, 150, 2), (Labels{{0, 0}, {100, 200}}));
    EXPECT_EQ(across(0, 50, 5), (Labels{{0, 0}, {20, 100}, {40, 200}}));
    EXPECT_EQ(across(-25, 20, 8), (Labels{{-20, 40}, {-10, 120}, {0, 200}}));
    EXPECT_EQ(across(25, 20, 8), (Labels{{30, 40}, {40, 120}}));
    EXPECT_EQ(across(0, 2, 60), (Labels{{0, 0}, {1, 60}, {2, 120}}));
    EXPECT_EQ(across(0, 100, 0), Labels());
    EXPECT_EQ(across(0, 100, -3), Labels());
}

TEST(QDRuler, CountsUpwardAndSkipsWhatIsOutOfSight) {
    EXPECT_EQ(LabelsOf(QDRuler::Vertical, {0, -25, 10, 25}, 8, 300), (Labels{{0, 300}, {10, 220}, {20, 140}}));
    const Labels far = LabelsOf(QDRuler::Horizontal, {0, 0, 1e6, 1}, 100, -50'000'000);
    ASSERT_LT(far.size(), 10u);
    EXPECT_EQ(far[1], Labels::value_type(500'000, 0));
}
