#include "app/mapview/model/SurveyEdits.h"

#include "app/document/MovedMarkers.h"
#include "tests/support/QtPrinting.h"

#include <gtest/gtest.h>

namespace {

/// A plan of 1000 x 800 pixels at 50 mm, with a point, and a marker and proposals for each of two access points.
class Edits : public testing::Test {
protected:
    Edits() {
        SurveyData data;
        PlaceFloorPlan(data.props, {1000, 800}, false);
        data.accessPoints.resize(3);
        data.accessPoints[1].name = "Lobby";
        _DataEntry& point = data.entries.emplace_back();
        point.x = 1000;
        point.y = 2000;
        point.content = ContentWiFi;
        point.readings = {{0, -60}};
        data.entries.push_back(_DataEntry::Break());
        data.markers.NewEntry(4000, 6000, 0, "");
        data.markers.NewEntry(8000, 6000, 1, "Lobby");
        data.movedMarkers = {{0, 1000, 2000}, {1, 30, 40}};
        EXPECT_TRUE(data.report.SetDoc("<Report><Item><Type>heatmap</Type><Name>Floor|2</Name>"
                                       "<MovedAPMarkers>0,100,200|1,300,400</MovedAPMarkers>"
                                       "<Viewport>0,4000,6000,2000</Viewport></Item></Report>"));
        survey.Replace(data);
    }

    QString ItemValue(const QString& key) { return CXMarkup::GetKeyValue(survey.report.Items().at(0), key); }
    _RAPEntry& Marker(int index) { return *std::next(survey.markers.begin(), index); }

    CZubDoc survey;
};

using Proposals = std::vector<_MovedRefAP>;

} // namespace

TEST_F(Edits, ANewScaleTakesEveryPositionAlong) {
    EXPECT_EQ(survey.props.PlanRect(), (MapRect{0, 40000, 50000, 0}));
    survey.SetGPSReference(10, 50, 600, 800);
    RescaleSurvey(survey, 25, true);
    EXPECT_EQ(survey.props.PlanRect(), (MapRect{0, 20000, 25000, 0}));
    EXPECT_EQ(survey.DataExtent(), (MapRect{500, 1000, 500, 1000}));
    EXPECT_EQ(Marker(0).x, 2000);
    EXPECT_EQ(survey.gps.gpsMapPosition, QPoint(300, 400));
    EXPECT_EQ(survey.movedMarkers, (Proposals{{0, 500, 1000}, {1, 15, 20}}));
    EXPECT_EQ(ItemValue("MovedAPMarkers"), "0,50,100|1,150,200");
    EXPECT_EQ(ItemValue("Viewport"), "0,2000,3000,1000");
}

TEST_F(Edits, ANewScaleCanLeaveThePositionsAlone) {
    RescaleSurvey(survey, 100, false);
    EXPECT_EQ(survey.props.PlanRect(), (MapRect{0, 40000, 100000, -40000}));
    EXPECT_EQ(survey.entries.front().y, 2000);
    EXPECT_EQ(survey.gps.gpsMapPosition.x(), kUnsetCoordinate);
    EXPECT_EQ(ItemValue("MovedAPMarkers"), "0,100,200|1,300,400");
    EXPECT_FALSE(CanRescale(survey, 0));
    EXPECT_FALSE(CanRescale(survey, 3e6));

    // Pixel (10, 700) of the plan, whose upper left corner stays at (0, 40000).
    survey.SetGPSReference(10, 50, 1000, -30000);
    RescaleSurvey(survey, 20, false);
    EXPECT_EQ(survey.gps.gpsMapPosition, QPoint(200, 26000));
}

TEST_F(Edits, TakingAnAccessPointFromAnotherMarkerHandsOverTheProposals) {
    LinkAPMarker(survey, Marker(0), 1, "ignored");
    EXPECT_EQ(Marker(0).name, "Lobby");
    EXPECT_EQ(Marker(1).apIndex, kNoAP);
    EXPECT_EQ(survey.movedMarkers, (Proposals{{1, 1000, 2000}}));
    EXPECT_EQ(ItemValue("MovedAPMarkers"), "1,100,200");

    const std::vector<ProposalSource> sources = GetListOfMovedAPs(survey, 1, true);
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].name, "Survey View");
    EXPECT_EQ(sources[1].name, "Floor|2");
    EXPECT_TRUE(GetListOfMovedAPs(survey, 1, false, sources[1].itemId).empty());

    LinkAPMarker(survey, Marker(0), kNoAP, "Spare");
    EXPECT_EQ(Marker(0).name, "Spare");
    EXPECT_TRUE(survey.movedMarkers.empty());
    EXPECT_EQ(ItemValue("MovedAPMarkers"), "");
}

TEST_F(Edits, ADeletedMarkerTakesItsProposalsWithIt) {
    RemoveMovedMarker(survey, 0);
    DeleteAPMarkers(survey, {&Marker(0)});
    EXPECT_EQ(ItemValue("MovedAPMarkers"), "1,300,400") << "also when only the report had one";

    ClearSurvey(survey);
    EXPECT_EQ(ItemValue("MovedAPMarkers"), "");
    EXPECT_TRUE(survey.entries.empty() && survey.markers.empty() && survey.movedMarkers.empty());
    EXPECT_TRUE(survey.accessPoints.empty() && survey.adapterAPs.empty());
    EXPECT_EQ(survey.nextIndex, 0);
}

TEST(ProposalBeside, StaysOnTheMapIfItCan) {
    const _RAPEntry marker{"", 0, 1000, 1000, 3};
    EXPECT_EQ(ProposalBeside(marker, 50, {0, 5000, 5000, 0}), (_MovedRefAP{3, 1150, 850}));
    EXPECT_EQ(ProposalBeside(marker, 50, {0, 5000, 1100, 900}), (_MovedRefAP{3, 850, 1150}));
    EXPECT_EQ(ProposalBeside(marker, 50, {900, 1100, 1100, 900}), (_MovedRefAP{3, 1075, 925}));
}

TEST(PlaceFloorPlan, AnAbsurdScaleLeavesTheEdgesWithinRange) {
    _SurveyProps props;
    props.scale = 1e15f;
    props.upperLeft = {999'999'999, -5};
    PlaceFloorPlan(props, {400, 200}, false);
    EXPECT_EQ(props.PlanRect(), (MapRect{999'999'999, -5, 1'000'000'000, -1'000'000'000}));
}
