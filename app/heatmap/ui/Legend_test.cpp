#include "app/heatmap/ui/CLegendCtrl.h"
#include "app/heatmap/ui/CLegendSlider.h"
#include "app/heatmap/ui/LegendHandle.h"

#include "app/heatmap/MapSettings.h"
#include "app/shell/base/CConfig.h"

#include <gtest/gtest.h>

#include <QColorDialog>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

void Drag(QWidget& widget, QPoint from, QPoint to) {
    QTest::mousePress(&widget, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(&widget, &move);
    QTest::mouseRelease(&widget, Qt::LeftButton, {}, to);
}

struct LegendSlider : testing::Test {
    void SetUp() override {
        slider.resize(600, 28);
        slider.setRangeAndSpan(-95, -20);
        slider.setHandleMovementMode(CLegendSlider::RangeBound);
        slider.setUpperPosition(-60);
        slider.setLowerPosition(-80);
    }
    void DragTo(CLegendSlider::SpanHandle handle, int value) {
        CLegendSlider ruler;
        ruler.resize(slider.size());
        ruler.setRangeAndSpan(-95, -20);
        ruler.setLowerValue(value);
        Drag(slider, slider.handleRect(handle).center(), ruler.handleRect(CLegendSlider::LowerHandle).center());
    }
    std::pair<int, int> Span() const { return {slider.lowerValue(), slider.upperValue()}; }

    CLegendSlider slider;
};

struct LegendControl : testing::Test {
    void SetUp() override {
        legend.resize(770, legend.height());
        legend.SetRange(-95, -20);
        legend.AddTick(-60);
        legend.AddTick(-80);
        levels.SetContourLevels(-95, -20, -80, -60, ConfiguredLegendStyle(), 15);
        legend.contourColors = ConfiguredLegendStyle().colors;
        legend.SetLevels(levels);
        legend.SetChangeCallback([this] { ++changes; });
    }
    void TearDown() override { CConfig::Clear(); }
    void Choose(const QString& text, int x = 0) {
        QMenu menu;
        legend.BuildContextMenu(menu, x);
        const QList<QAction*> actions = menu.actions();
        (*std::ranges::find(actions, text, &QAction::text))->trigger();
    }

    ContourLevels levels;
    CLegendCtrl legend;
    int changes = 0;
};

} // namespace

TEST_F(LegendSlider, ADragStopsShortOfTheOtherHandleOrAtASetMiddle) {
    DragTo(CLegendSlider::UpperHandle, -70);
    EXPECT_EQ(Span(), std::pair(-80, -70));
    DragTo(CLegendSlider::UpperHandle, -90);
    EXPECT_EQ(Span(), std::pair(-80, -79));

    slider.setSpan(-80, -40);
    slider.setValue(-50);
    DragTo(CLegendSlider::UpperHandle, -70);
    EXPECT_EQ(Span(), std::pair(-80, -50));
}

TEST_F(LegendSlider, FreeHandlesChangePlacesAndCommitOnReleaseWithoutTracking) {
    slider.setHandleMovementMode(CLegendSlider::FreeMovement);
    DragTo(CLegendSlider::LowerHandle, -30);
    EXPECT_EQ(Span(), std::pair(-60, -30));
    slider.setTracking(false);
    const QSignalSpy spans(&slider, &CLegendSlider::spanChanged);
    DragTo(CLegendSlider::UpperHandle, -90);
    EXPECT_EQ(Span(), std::pair(-90, -60));
    EXPECT_EQ(spans.size(), 1);
}

TEST_F(LegendSlider, AHandleDraggedWithoutTrackingKeepsItsPlaceWhileTheSpanStays) {
    slider.setTracking(false);
    CLegendSlider ruler;
    ruler.resize(slider.size());
    ruler.setRangeAndSpan(-95, -20);
    ruler.setLowerValue(-70);
    QTest::mousePress(&slider, Qt::LeftButton, {}, slider.handleRect(CLegendSlider::LowerHandle).center());
    QMouseEvent move(QEvent::MouseMove, ruler.handleRect(CLegendSlider::LowerHandle).center(), Qt::NoButton,
                     Qt::LeftButton, {});
    QApplication::sendEvent(&slider, &move);
    EXPECT_EQ(std::pair(slider.lowerPosition(), slider.lowerValue()), std::pair(-70, -80));

    const QSignalSpy spans(&slider, &CLegendSlider::spanChanged);
    slider.setUpperValue(-60);
    EXPECT_EQ(slider.lowerPosition(), -70);
    EXPECT_EQ(spans.size(), 0);
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, ruler.handleRect(CLegendSlider::LowerHandle).center());
    EXPECT_EQ(Span(), std::pair(-70, -60));
}

TEST_F(LegendSlider, KeysAndWheelMoveTheFocusedHandleWithinBounds) {
    QWheelEvent wheel({}, {}, {}, {0, 120}, Qt::NoButton, {}, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&slider, &wheel);
    EXPECT_EQ(Span(), std::pair(-81, -60));
    for (int press = 0; press < 30; ++press)
        QTest::keyClick(&slider, Qt::Key_Right);
    EXPECT_EQ(Span(), std::pair(-61, -60));
    QTest::keyClick(&slider, Qt::Key_Home);
    QTest::keyClick(&slider, Qt::Key_End);
    EXPECT_EQ(Span(), std::pair(-95, -20));
}

TEST_F(LegendSlider, AnnouncesOnlyChangesAndOnlyOnceAfterAnotherInit) {
    slider.init();
    slider.setRange(0, 100);
    const QSignalSpy spans(&slider, &CLegendSlider::spanChanged);
    slider.setSpan(80, 20);
    slider.setSpan(20, 80);
    slider.setRange(30, 60);
    slider.setRangeAndSpan(10, 90);
    EXPECT_EQ(spans, (QList<QVariantList>{{20, 80}, {30, 60}, {10, 60}, {10, 90}}));
    EXPECT_EQ(std::pair(slider.minLogical(), slider.maxLogical()), std::pair(10, 90));
}

TEST_F(LegendSlider, ZoomedHandlesStayAndTheirArrowsToggle) {
    slider.setZoomed(true);
    slider.setMaxLogical(-60);
    const QSignalSpy toggles(&slider, &CLegendSlider::togglePressed);
    DragTo(CLegendSlider::LowerHandle, -70);
    EXPECT_EQ(Span(), std::pair(-80, -60));
    QTest::mouseClick(&slider, Qt::LeftButton, {}, slider.handleRect(CLegendSlider::UpperHandle).topRight());
    EXPECT_EQ(toggles.size(), 0);
    QTest::mouseClick(&slider, Qt::LeftButton, {},
                      slider.handleRect(CLegendSlider::LowerHandle).topLeft() + QPoint(1, 5));
    EXPECT_EQ(toggles.size(), 1);
}

TEST_F(LegendSlider, TheTrackIsOutlinedInThePaintersOwnColour) {
    QPalette palette = slider.palette();
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    palette.setColor(QPalette::Dark, QColor(0, 255, 0));
    slider.setPalette(palette);
    const QImage image = slider.grab().toImage();
    int outline = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            outline += image.pixel(x, y) == qRgb(255, 0, 0);
            dark += image.pixel(x, y) == qRgb(0, 255, 0);
        }
    }
    // The outline runs along the track on both long sides, which are nearly as long as the slider is wide.
    EXPECT_GT(outline, image.width());
    EXPECT_EQ(dark, 0);
}

TEST_F(LegendControl, MarkersFollowMouseAndKeys) {
    const QPoint marker = legend.MarkerRect(1).center();
    Drag(legend, marker, marker - QPoint(50, 0));
    EXPECT_EQ(legend.Ticks(), (std::vector{-60, -85}));
    for (Qt::Key key : {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Right, Qt::Key_Tab, Qt::Key_PageDown})
        QTest::keyClick(&legend, key);
    EXPECT_EQ(legend.Ticks(), (std::vector{-55, -94}));
    EXPECT_EQ(changes, 6);
}

TEST_F(LegendControl, MarkersAreAsWideAsTheirSevenPointNumbersAreHigh) {
    QFont font("Arial");
    font.setPointSize(7);
    const int width = QFontMetrics(font).height() | 1;
    EXPECT_EQ(legend.MarkerRect(0).size(), QSize(width, 2 * width));
    // The strip is two markers high, and its numbers stand below it.
    EXPECT_GE(legend.height(), 2 * width + QFontMetrics(font).height());
    EXPECT_EQ(legend.font().pointSize(), 7);
}

TEST_F(LegendControl, NumbersBelowTheStripAreRoundAndEndWithTheUnit) {
    // How many numbers fit depends on the font; they must be whole multiples of 5 or 10, apart, and inside the legend.
    const auto check = [&](const QString& unit, int low, int high) {
        legend.SetUnit(unit);
        const std::vector<LegendNumber> numbers = legend.Numbers();
        std::vector<int> values;
        EXPECT_GE(numbers.size(), 6u);
        if (numbers.size() < 2)
            return values;
        EXPECT_EQ(numbers.back().text, unit);
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const auto& [box, text, tickX] = numbers[i];
            EXPECT_GE(box.top(), legend.MarkerRect(0).bottom()) << text.toStdString();
            EXPECT_TRUE(QRect(QPoint(), legend.size()).contains(box)) << text.toStdString();
            if (i > 0) {
                EXPECT_GE(box.left(), numbers[i - 1].box.right()) << text.toStdString();
            }
            if (i + 1 < numbers.size()) {
                bool isNumber = false;
                values.push_back(text.toInt(&isNumber));
                EXPECT_TRUE(isNumber && values.back() % 5 == 0) << text.toStdString();
            }
        }
        EXPECT_GE(values.front(), low);
        EXPECT_LE(values.back(), high);
        return values;
    };
    check("dBm", -95, -20);

    legend.SetRange(-30, 30);
    levels.SetContourLevels(-30, 30, -10, 10, ConfiguredLegendStyle(), 20);
    legend.SetLevels(levels);
    const std::vector<int> differences = check("dB", -30, 30);
    EXPECT_TRUE(std::ranges::find(differences, 0) != differences.end());
}

TEST_F(LegendControl, PaintsTheLevelsFromEdgeToEdge) {
    const QImage strip = legend.grab().toImage();
    EXPECT_EQ(strip.pixel(0, 3), ToQRgb(levels.levelColors.front()));
    EXPECT_EQ(strip.pixel(385, 3), ToQRgb(levels.levelColors[7]));
    EXPECT_EQ(strip.pixel(769, 3), ToQRgb(levels.levelColors.back()));
}

TEST(LegendHandle, APointerIsRaisedAndShowsItsValueBelowItsTop) {
    // A marker 15 pixels wide and 30 high at (5, 4): its body reaches row 26, its tip is (12, 33). The shades are
    // those of a raised button: FFFFFF, F1EFE2, ECE9D8 (face), ACA899 and 716F64 from the lit edge to the dark one.
    const QRgb strip = qRgb(200, 220, 240);
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    const QRgb light = qRgb(0xF1, 0xEF, 0xE2);
    const QRgb face = qRgb(0xEC, 0xE9, 0xD8);
    const QRgb shadow = qRgb(0xAC, 0xA8, 0x99);
    const QRgb dark = qRgb(0x71, 0x6F, 0x64);
    QFont font;
    font.setPixelSize(6);
    const auto paint = [&](bool focused) {
        QImage image(30, 40, QImage::Format_ARGB32);
        image.fill(strip);
        QPainter painter(&image);
        painter.setFont(font);
        LegendHandle{-80, LegendHandle::Shape::Pointer, focused}.Paint(painter, QRect(5, 4, 15, 30), QPalette());
        return image;
    };

    const QImage image = paint(false);
    struct Expected {
        QPoint pixel;
        QRgb color;
    };
    for (const auto& [pixel, color] : std::vector<Expected>{{{5, 4}, white},
                                                            {{18, 4}, white},
                                                            {{19, 4}, dark},
                                                            {{6, 5}, light},
                                                            {{5, 10}, white},
                                                            {{6, 10}, light},
                                                            {{7, 6}, face},
                                                            {{17, 10}, face},
                                                            {{12, 24}, face},
                                                            {{18, 10}, shadow},
                                                            {{19, 10}, dark},
                                                            {{8, 29}, white},
                                                            {{8, 28}, light},
                                                            {{12, 28}, face},
                                                            {{16, 29}, dark},
                                                            {{12, 33}, dark},
                                                            {{5, 33}, strip},
                                                            {{19, 33}, strip},
                                                            {{20, 10}, strip}})
        EXPECT_EQ(image.pixel(pixel), color) << pixel.x() << ", " << pixel.y();

    // The number reads upwards from a tenth of the height below the top, row 7, over the length of its text.
    std::set<int> inkRows;
    for (int y = 4; y <= 26; ++y) {
        for (int x = 7; x <= 17; ++x) {
            if (qGray(image.pixel(x, y)) < 160)
                inkRows.insert(y);
        }
    }
    ASSERT_FALSE(inkRows.empty());
    EXPECT_GE(*inkRows.begin(), 7);
    EXPECT_LT(*inkRows.rbegin(), 7 + QFontMetrics(font).horizontalAdvance("-80"));

    const QImage focused = paint(true);
    EXPECT_EQ(focused.pixel(17, 10), dark);
    EXPECT_EQ(focused.pixel(6, 10), dark);
    EXPECT_EQ(focused.pixel(12, 30), dark);
    EXPECT_EQ(focused.pixel(5, 10), white);
}

TEST_F(LegendControl, EditColorChangesTheBandUnderThePointer) {
    for (auto [x, band] :
         {std::pair{legend.MarkerRect(1).center().x() - 2, 0}, {legend.MarkerRect(1).center().x() + 2, 1}}) {
        const QColor chosen(1, 2, 3 + band);
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            dialog->setCurrentColor(chosen);
            dialog->accept();
        });
        Choose("&Edit Color...", x);
        EXPECT_EQ(legend.contourColors[band], ToColorRef(chosen.rgb()));
    }
    EXPECT_TRUE(CConfig::GetLegendBaseColors().startsWith("163, 84, 6 |84, 160, 131 |"));
}

TEST_F(LegendControl, TheMenuChangesStyleAndDefaults) {
    Choose("Use &Distinct Colors");
    EXPECT_EQ(FormatLegendColors(legend.contourColors), "6D4704,209090,000080");
    legend.ownColors = "010203,040506,070809";
    const auto confirm = [] {
        QTimer::singleShot(
            0, [] { qobject_cast<QMessageBox*>(QApplication::activeModalWidget())->button(QMessageBox::Ok)->click(); });
    };
    confirm();
    Choose("&Set Colors As Legend Default...");
    EXPECT_EQ(CConfig::GetLegendColors(), "010203,040506,070809");
    EXPECT_TRUE(legend.ownColors.isEmpty());
    confirm();
    Choose("&Reset Legend Colors...");
    EXPECT_EQ(CConfig::GetLegendColors(), "6D4704,209090,000080");
}
