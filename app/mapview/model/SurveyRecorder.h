#pragma once

#include "app/collection/Collector.h"
#include "app/document/CZubDoc.h"

class MasterAPNames;

/// What a click on the survey map means.
enum class ViewState {
    ScanningPoint,
    Paused,
    Idle,
    AwaitingWalkStart,
    Walking,
    AwaitingGPS,
    CollectingGPS,
    AwaitingGPSLocationClick,
    AwaitingAPMarkerClick
};

/// Drives the collector and turns its scans into the data points of a survey.
///
/// A scan made during a walk has no position until the next click, which spreads those made since the click before
/// along the line between the two.
class SurveyRecorder {
public:
    struct Changes {
        const _DataEntry* created = nullptr; ///< The entry made from a scan.
        bool placed = false;                 ///< Entries at the end of the list have been given their positions.
        std::vector<_DataEntry*> rederived;  ///< Entries whose derived readings changed.
    };

    SurveyRecorder(CZubDoc& survey, Collector& collector, const MasterAPNames& masterNames);

    ViewState State() const { return m_state; }
    bool IsIdle() const { return m_state == ViewState::Idle; }
    /// For the states that only wait for a click.
    void SetState(ViewState state) { m_state = state; }
    CaptureMode Mode() const { return m_mode; }
    void SetMode(CaptureMode mode) { m_mode = mode; }

    /// Whether a click would now start scanning.
    bool ClickStartsScan() const;
    void BeginScanAt(QPoint positionMm);
    /// Whether `Record` would make a data point of it.
    bool Accepts(const _ScanSample& sample) const;
    Changes Record(const _ScanSample& sample);
    /// Whether the surveyor is to hear that this scan came in: every scan taken while collecting, also a GPS scan
    /// that brought no position and so makes no data point.
    bool SoundsFor(const _ScanSample& sample) const;
    /// The surveyor turned here. Nothing happens if no scan has arrived since the last click.
    Changes PlaceWalkedPoints(QPoint endMm);
    /// Where the current stretch of the walk began.
    QPoint SegmentStart() const { return m_segmentStart; }

    void Pause();
    /// Discards the scans made since the last click and closes the segment.
    void Stop();
    /// Ends any scan without touching the survey, which is being replaced.
    void Reset();
    /// The survey's scale changed by this ratio.
    void Rescale(QPoint centreMm, float ratio);

    /// Switches a ScanContent bit, but never turns off the last one.
    void ToggleContent(ScanContent content);

private:
    _DataEntry& CreateDataEntry(const _ScanSample& sample);
    Changes Place(const std::vector<_DataEntry*>& entries);
    void RequestScan(ScanRequest request);

    CZubDoc& m_survey;
    Collector& m_collector;
    const MasterAPNames& m_masterNames;
    ViewState m_state = ViewState::Idle;
    CaptureMode m_mode = CaptureMode::Off;
    QPoint m_segmentStart;
};
