#include "app/heatmap/LegendModel.h"
#include "app/heatmap/MapDrawing.h"
#include "app/heatmap/MapLabels.h"
#include "app/heatmap/MarkerImages.h"
#include "app/heatmap/PictureTools.h"
#include "app/heatmap/SmallSurvey_test.h"

#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

#include <QPainter>

TEST(MapLabels, TextsFollowTheMode) {
    SmallSurvey survey(2, 0, 0);
    survey.accessPoints[1].name = "Lobby";
    survey.accessPoints[1].ssid = "corp";
    survey.accessPoints[1].channel = 11;
    survey.markers.NewEntry(0, 0, kNoAP, "Planned", 5);
    for (auto [ap, mode, text] : {std::tuple{1, "Name", "Lobby"},
                                  {0, "Name", "AP#1"},
                                  {1, "SSID", "corp"},
                                  {1, "AP#", "AP#2"},
                                  {0, "DataRates+APs", "54Mbps: AP#1"},
                                  {1, "Channels", "Ch 11"},
                                  {1, "Channels+APs", "Ch 11: Lobby"},
                                  {kNoAP, "Yes, with labels", "Planned"}})
        EXPECT_EQ(LabelText(survey, {.apIndex = ap, .groupValue = 54, .radioId = 5}, ParseLabelMode(mode)), text);
}

TEST(MapLabels, MoveOutOfEachOthersWay) {
    const auto topsAfter = [](int top, int pictureHeight) {
        std::vector<QRect> labels(3, QRect(0, top, 40, 10));
        SeparateLabels(labels, pictureHeight);
        return std::array{labels[0].top(), labels[1].top(), labels[2].top()};
    };
    EXPECT_EQ(topsAfter(50, 100), (std::array{50, 60, 40}));
    EXPECT_EQ(topsAfter(0, 100), (std::array{0, 10, 20}));
    EXPECT_EQ(topsAfter(50, 62), (std::array{50, 40, 30}));
}

TEST(MapLabels, BoxesFitTheirTextInArialOfAPointSizeByTheResolution) {
    const SmallSurvey survey(1, 0, 0);
    CMapCoords coords;
    coords.SetView(100, 100, 0, 10000);
    const QPoint anchor = coords.MapToWindow(6000, 5000);
    const std::vector<_APLocation> place = {{.x = 6000, .y = 5000, .apIndex = 0}};
    const QRgb background = qRgb(0, 0, 255);
    const QRgb grey = qRgb(0xE0, 0xE0, 0xE0);
    const QRgb black = qRgb(0, 0, 0);

    // Up to 96 dots per inch both styles write in 7.5 points; above, the light style in 7 and the dark one in 6.
    for (auto [dotsPerMetre, style, points] : {std::tuple{3780, LabelStyle::Light, 7.5},
                                               {3780, LabelStyle::Dark, 7.5},
                                               {11811, LabelStyle::Light, 7.0},
                                               {11811, LabelStyle::Dark, 6.0}}) {
        QImage image(120, 100, QImage::Format_ARGB32);
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        image.fill(background);
        QFont font("Arial");
        font.setPointSizeF(points);
        const QFontMetrics metrics(font, &image);
        const QSize text = metrics
                               .boundingRect(QRect(0, 0, metrics.horizontalAdvance("Xxxxxxxxxxxxxxxx"), 0),
                                             Qt::AlignCenter | Qt::TextWordWrap, "AP#1")
                               .size();
        {
            QPainter painter(&image);
            DrawAPMarkerLabels(painter, style, coords, survey, place, image.size(), LabelMode::APNumber);
        }
        // The text's box is centred on the place, in the dark style 14 pixels higher, or higher still where a larger
        // text would otherwise reach down over the 20-pixel marker below it (by two pixels at most, as on a screen).
        // The light box reaches 2 pixels beyond the text on either side and 1 below it; the dark one 1 on the right,
        // and starts 2 below its top.
        const bool dark = style == LabelStyle::Dark;
        const int left = anchor.x() - text.width() / 2;
        const int right = left + text.width() - 1;
        const int clearOfMarker = anchor.y() - kAPMarkerHalfSize + 2 - text.height() + 1;
        const int top =
            dark ? std::min(anchor.y() - text.height() / 2 - 14, clearOfMarker) : anchor.y() - text.height() / 2;
        const int bottom = top + text.height() - 1;
        const int middle = (top + bottom) / 2;
        const QRgb fill = dark ? black : grey;
        const int rightmost = right + (dark ? 1 : 2);
        const int leftmost = left - (dark ? 0 : 2);
        const int lowest = bottom + (dark ? 0 : 1);
        const int highest = top + (dark ? 2 : 0);
        const int inside = rightmost - (dark ? 1 : 5); // clear of the text and of the rounded corner
        for (const auto& [pixel, color] : std::vector<std::pair<QPoint, QRgb>>{{{leftmost, middle}, fill},
                                                                               {{leftmost - 1, middle}, background},
                                                                               {{rightmost, middle}, fill},
                                                                               {{rightmost + 1, middle}, background},
                                                                               {{inside, highest}, fill},
                                                                               {{inside, highest - 1}, background},
                                                                               {{inside, lowest}, fill},
                                                                               {{inside, lowest + 1}, background}})
            EXPECT_EQ(image.pixel(pixel), color) << points << " pt, " << pixel.x() << ", " << pixel.y();
    }
}

TEST(MapLabels, AStrayPlaceFarOutsideTheViewportLeavesNoMark) {
    const SmallSurvey survey(1, 0, 0);
    const std::vector<_APLocation> stray = {{.x = INT_MAX, .y = INT_MIN, .apIndex = 0}};
    CMapCoords coords;
    coords.SetView(0.5, 100, 0, 50);
    QImage image(100, 100, QImage::Format_ARGB32);
    image.fill(0);
    const QImage blank = image.copy();
    QPainter painter(&image);
    DrawAPMarkerLabels(painter, LabelStyle::Light, coords, survey, stray, image.size(), LabelMode::Name, stray);
    EXPECT_TRUE(image == blank);
}

TEST(MapDrawing, TheTrailIsColouredByLevelAndStopsAtBreaks) {
    SmallSurvey survey(1, 10, 10);
    survey.Add(1, 9, {{0, -79}});
    survey.Add(5, 9, {{0, -34}});
    survey.Add(9, 9, {{0, -34}});
    survey.entries.push_back(_DataEntry::Break());
    survey.Add(9, 1, {{0, -34}});
    CMapCoords coords;
    coords.SetView(100, 100, 0, 10000);
    const auto drawn = [&](int content) {
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(0);
        QPainter painter(&image);
        DrawSurveyTrail(painter, coords, survey, content, "0");
        return std::array{image.pixel(30, 10), image.pixel(70, 10), image.pixel(90, 50), image.pixel(90, 90)};
    };
    EXPECT_EQ(drawn(ContentWiFi), (std::array<QRgb, 4>{0xFF04476D, 0xFF400000, 0, 0xFF400000}));
    EXPECT_EQ(drawn(ContentSpectrum), (std::array<QRgb, 4>{}));
}

TEST(MapDrawing, EveryMarkerHasAPicture) {
    using enum APPicture;
    for (APPicture picture : {EstimatedLocation, UnlinkedMarker, LinkedMarker, MovedMarker})
        EXPECT_EQ(APPictureImage(picture, 64).size(), QSize(64, 64));
}

TEST(PictureTools, SmallHelpersGiveKnownAnswers) {
    EXPECT_EQ(HashString("abc"), 807794786u);
    float distance = -1;
    EXPECT_EQ(PointTowards(10, {5, 5}, {5, 5}, &distance), QPoint(5, -5));
    EXPECT_EQ(distance, 0);
    EXPECT_EQ(PointTowards(10, {0, 0}, {-300000, 400000}, &distance), QPoint(-6, 8));
    EXPECT_EQ(distance, 500000);

    QImage image(3, 1, QImage::Format_RGB32);
    image.fill(0xFF102030);
    image.setPixel(0, 0, 0xFFFFFFFF);
    EXPECT_EQ(GetDominantColor(image), 0xFF102030u);
}

TEST(Regions, AreFilledLabelledAndTraced) {
    RegionGrid grid(5, 4);
    for (QPoint cell : {QPoint(1, 0), {2, 0}, {1, 1}, {2, 1}, {3, 2}})
        grid.At(cell.x(), cell.y()) = 7;
    const CellMask all(20, true);
    CellMask visited(20);
    const RegionLabel label = FindRegionLabel({1, 0}, grid, all, visited);
    EXPECT_EQ(std::pair(label.cellCount, label.center), std::pair(5, QPoint(2, 1)));
    EXPECT_EQ(FindRegionLabel({3, 2}, grid, all, visited).cellCount, 0);

    EXPECT_EQ(TraceRegionBoundary({1, 0}, grid, 7),
              (std::vector<QPoint>{{1, 0}, {1, 1}, {1, 2}, {2, 2}, {3, 2}, {3, 1}, {3, 0}, {2, 0}}));

    CellMask spans(20);
    PolygonScanlineSpans(TraceRegionBoundary({1, 0}, grid, 7), 7, grid, spans);
    EXPECT_EQ(spans, (CellMask{0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(LegendModel, KeepsRangesAndTicksWithinItsRange) {
    LegendModel legend;
    legend.SetRange(-100, 0);
    legend.AddRange({-120, -50});
    EXPECT_EQ(legend.Ranges().at(0).low, -100);
    EXPECT_FALSE(legend.AddTick(1));
    for (int tick : {-10, -80, -80})
        legend.AddTick(tick);
    legend.SetLimits(-90, -30);
    EXPECT_EQ(legend.GetRange(), (BandRange{-90, -30}));
    EXPECT_EQ(legend.Ranges().size(), 1u);

    std::vector<int> ticks;
    int count = 0;
    for (int tick = legend.GetFirstTick(count); tick != INT_MAX; tick = legend.GetNextTick(tick, count))
        ticks.push_back(tick);
    EXPECT_EQ(ticks, (std::vector{-80, -80, -30}));

    legend.SetRange(50, 50);
    EXPECT_EQ(legend.GetRange(), (BandRange{50, 51}));
    EXPECT_TRUE(legend.Ranges().empty());
}
