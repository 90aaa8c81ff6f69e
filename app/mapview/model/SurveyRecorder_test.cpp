#include "app/mapview/model/SurveyRecorder.h"

#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/MasterAPNames.h"
#include "tests/support/QtPrinting.h"
#include "tests/support/SilentCard.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class Recorder : public testing::Test {
protected:
    Recorder() {
        survey.New();
        SilentCard::Install(collector);
    }

    void StartWalk(QPoint at) {
        recorder.SetMode(CaptureMode::Continuous);
        recorder.BeginScanAt(at);
    }
    void Scan(int times) {
        for (int scan = 0; scan < times; ++scan)
            recorder.Record(ScanHearing({-60, -70}, recorder.SegmentStart()));
    }
    void RecordSingle(QPoint at) {
        recorder.SetMode(CaptureMode::SinglePoint);
        recorder.BeginScanAt(at);
        Scan(1);
    }

    /// "#1(x,y) #2(x,y) |", a bar being a break.
    QString Entries() const {
        QStringList texts;
        for (const _DataEntry& entry : survey.entries)
            texts << (entry.IsBreak() ? "|" : QString("#%1(%2,%3)").arg(entry.index + 1).arg(entry.x).arg(entry.y));
        return texts.join(' ');
    }

    CZubDoc survey;
    Collector collector;
    MasterAPNames names;
    SurveyRecorder recorder{survey, collector, names};
};

} // namespace

TEST_F(Recorder, OnlyAPlacedPointMarksTheSurveyChanged) {
    survey.SetModifiedFlag(false);
    for (const CaptureMode mode : {CaptureMode::SinglePoint, CaptureMode::Continuous}) {
        recorder.SetMode(mode);
        recorder.BeginScanAt({1000, 1000});
        recorder.Stop();
        EXPECT_FALSE(survey.IsModified()) << "a scan that recorded nothing";
    }
    RecordSingle({2000, 2000});
    EXPECT_TRUE(survey.IsModified());
}

TEST_F(Recorder, SpreadsAWalkBetweenItsClicksAndDiscardsTheRest) {
    StartWalk({1000, 1000});
    EXPECT_FALSE(recorder.PlaceWalkedPoints({5, 5}).placed) << "a click before any scan must not move the start";
    Scan(3);
    recorder.PlaceWalkedPoints({10000, 4000});
    Scan(2);
    survey.SetModifiedFlag(false);
    recorder.PlaceWalkedPoints({10000, 1000});
    EXPECT_TRUE(survey.IsModified());
    Scan(2);
    recorder.Stop();

    EXPECT_EQ(Entries(), "#1(2500,1500) #2(5500,2500) #3(8500,3500) #4(10000,3250) #5(10000,1750) |");
    EXPECT_EQ(survey.nextIndex, 5);
    EXPECT_EQ(survey.entries.front().mergeRun, 0);
    EXPECT_EQ(survey.adapterAPs, std::vector<QSet<int>>({{0, 1}}));
    EXPECT_EQ(collector.GetCollectorScan(), ScanRequest::Idle);
}

TEST_F(Recorder, PlacementTruncatesTowardZeroAndSurvivesLongStretches) {
    StartWalk({0, 0});
    Scan(1);
    recorder.PlaceWalkedPoints({-5, 0});
    EXPECT_EQ(Entries(), "#1(-2,0)");
    Scan(4);
    recorder.PlaceWalkedPoints({799'999'995, 0});
    EXPECT_EQ(survey.entries.back().x, 699'999'995);
}

TEST_F(Recorder, TakesNoScanWhileIdleOrPaused) {
    Scan(1);
    StartWalk({0, 0});
    Scan(1);
    recorder.Pause();
    Scan(5);
    recorder.BeginScanAt(recorder.SegmentStart());
    Scan(1);
    recorder.PlaceWalkedPoints({400, 0});
    recorder.Stop();
    RecordSingle({7, 8});
    Scan(1);
    StartWalk({0, 0});
    Scan(2);
    recorder.Stop();
    EXPECT_EQ(Entries(), "#1(100,0) #2(300,0) | #3(7,8) |");
}

TEST_F(Recorder, EveryScanWhileCollectingIsHeardAlsoAGpsScanWithoutAPosition) {
    struct Case {
        CaptureMode mode;
        ViewState state;
        bool hasGpsPosition;
        bool recorded;
        bool heard;
    };
    const Case cases[] = {
        {CaptureMode::GPS, ViewState::AwaitingGPS, true, true, true},
        {CaptureMode::GPS, ViewState::AwaitingGPS, false, false, true},
        {CaptureMode::GPS, ViewState::CollectingGPS, false, false, true},
        {CaptureMode::GPS, ViewState::Idle, true, false, false},
        {CaptureMode::GPS, ViewState::Paused, false, false, false},
        {CaptureMode::Continuous, ViewState::Walking, false, true, true},
        {CaptureMode::SinglePoint, ViewState::ScanningPoint, false, true, true},
        {CaptureMode::SinglePoint, ViewState::Idle, false, false, false},
    };
    for (const Case& c : cases) {
        recorder.SetMode(c.mode);
        recorder.SetState(c.state);
        _ScanSample sample = ScanHearing({-60});
        sample.hasGpsPosition = c.hasGpsPosition;
        EXPECT_EQ(recorder.Accepts(sample), c.recorded) << int(c.state) << " " << c.hasGpsPosition;
        EXPECT_EQ(recorder.SoundsFor(sample), c.heard) << int(c.state) << " " << c.hasGpsPosition;
    }
}

TEST_F(Recorder, DeletingDuringAWalkLosesNothingElse) {
    StartWalk({0, 0});
    Scan(2);
    recorder.PlaceWalkedPoints({400, 0});
    Scan(1);
    DeleteDataPoints(survey, {AllDataPoints(survey)[1]});
    recorder.PlaceWalkedPoints({400, 400});
    Scan(1);
    DeleteDataPoints(survey, {AllDataPoints(survey)[0]});
    recorder.Stop();
    EXPECT_EQ(Entries(), "#1(400,200) |");
}

TEST_F(Recorder, DeletingKeepsTheNumbersTogetherAndLeavesNoEmptySegment) {
    for (int x = 1; x <= 5; ++x)
        RecordSingle({x, 0});
    DeleteDataPoints(survey, {AllDataPoints(survey)[0], AllDataPoints(survey)[2]});
    StartWalk({0, 0});
    Scan(2);
    recorder.PlaceWalkedPoints({400, 0});
    recorder.Stop();
    EXPECT_EQ(Entries(), "#1(2,0) | #2(4,0) | #3(5,0) | #4(100,0) #5(300,0) |");

    DeleteDataPoints(survey, LastDataSegment(survey));
    DeleteDataPoints(survey, LastDataSegment(survey));
    RecordSingle({6, 0});
    EXPECT_EQ(Entries(), "#1(2,0) | #2(4,0) | #3(6,0) |");
}

TEST_F(Recorder, NamesNewAccessPointsAndKeepsAdaptersApart) {
    const ScratchFolder folder;
    CConfig::SetMasterAPNameList(QString::fromStdString(folder.File("names.txt")));
    ASSERT_TRUE(WriteFileAtomically(CConfig::GetMasterAPNameList(), "02:00:00:00:00:01,Lobby\n"));
    names.LoadMasterAPNames();
    RecordSingle({0, 0});
    EXPECT_EQ(survey.accessPoints[1].name, "Lobby");

    survey.accessPoints[1].name = "Mine";
    _ScanSample sample = ScanHearing({-50, -51, -52});
    sample.adapterName = "wlan1";
    sample.associatedMac = "02:00:00:00:00:02";
    recorder.BeginScanAt({});
    const _DataEntry* entry = recorder.Record(sample).created;
    EXPECT_EQ(entry->associatedAP, 2);
    EXPECT_EQ(entry->adapterName, 1);
    EXPECT_EQ(survey.adapterAPs, std::vector<QSet<int>>({{0, 1}, {0, 1, 2}}));
    EXPECT_EQ(survey.accessPoints[1].name, "Mine");
}

TEST_F(Recorder, OneKindOfDataAlwaysStaysOn) {
    recorder.ToggleContent(ContentWiFi);
    EXPECT_EQ(CConfig::GetCollectState(), ContentWiFi);
    recorder.ToggleContent(ContentSpectrum);
    recorder.ToggleContent(ContentWiFi);
    EXPECT_EQ(CConfig::GetCollectState(), ContentSpectrum);
}
