#include "app/mapview/model/SurveyRecorder.h"

#include "app/mapview/model/SurveyEdits.h"
#include "app/shell/base/CConfig.h"
#include "app/shell/base/MasterAPNames.h"

#include <QDateTime>

namespace {

/// The middle of the k-th of n equal parts of the way from start to end.
int MiddleOfPart(qint64 start, qint64 end, qint64 k, qint64 n) {
    const qint64 length = end - start;
    return static_cast<int>(k * length / n + start + length / n / 2);
}

} // namespace

SurveyRecorder::SurveyRecorder(CZubDoc& survey, Collector& collector, const MasterAPNames& masterNames)
    : m_survey(survey), m_collector(collector), m_masterNames(masterNames) {}

bool SurveyRecorder::ClickStartsScan() const {
    return (m_mode == CaptureMode::SinglePoint && m_state == ViewState::Idle) ||
           m_state == ViewState::AwaitingWalkStart || m_state == ViewState::AwaitingGPS;
}

void SurveyRecorder::BeginScanAt(QPoint positionMm) {
    if (m_mode == CaptureMode::SinglePoint)
        m_state = ViewState::ScanningPoint;
    else if (m_mode == CaptureMode::Continuous)
        m_state = ViewState::Walking;
    // Nothing is in the survey until a point is placed (which marks it changed): a scan that finds nothing leaves the
    // file as it was.
    m_segmentStart = positionMm;

    m_collector.StartCollector();
    m_collector.SetCollectorReference(m_survey.gps);
    m_collector.SetCollectorPosition(positionMm.x(), positionMm.y());
    m_collector.SetCollectorMode(m_mode);
    RequestScan(m_mode == CaptureMode::GPS ? ScanRequest::ScanWithGPS : ScanRequest::Scan);
}

void SurveyRecorder::RequestScan(ScanRequest request) {
    m_collector.SetCollectorScan(request);
    m_collector.PulseCollector();
}

bool SurveyRecorder::Accepts(const _ScanSample& sample) const {
    if (m_state == ViewState::AwaitingGPS || m_state == ViewState::CollectingGPS)
        return sample.hasGpsPosition;
    return m_state == ViewState::ScanningPoint || m_state == ViewState::Walking;
}

bool SurveyRecorder::SoundsFor(const _ScanSample& sample) const {
    return Accepts(sample) || m_state == ViewState::AwaitingGPS || m_state == ViewState::CollectingGPS;
}

SurveyRecorder::Changes SurveyRecorder::Record(const _ScanSample& sample) {
    if (!Accepts(sample))
        return {};
    _DataEntry& entry = CreateDataEntry(sample);
    Changes changes = m_state == ViewState::Walking ? Changes() : Place({&entry});
    changes.created = &entry;
    if (m_state == ViewState::ScanningPoint)
        Stop();
    else if (m_state == ViewState::AwaitingGPS)
        m_state = ViewState::CollectingGPS;
    return changes;
}

_DataEntry& SurveyRecorder::CreateDataEntry(const _ScanSample& sample) {
    _DataEntry& entry = m_survey.entries.emplace_back();
    entry.x = sample.x;
    entry.y = sample.y;
    entry.index = m_survey.nextIndex++;
    entry.placed = false;
    entry.content = sample.content;
    entry.timeMs = QDateTime::currentMSecsSinceEpoch();
    entry.adapterName = entry.mergeRun = m_survey.FindOrAddAdapter(sample.adapterName);
    if (entry.HasWiFi()) {
        for (const _APScanInfo& heard : sample.accessPoints) {
            const auto knownBefore = std::ssize(m_survey.accessPoints);
            const int apIndex = m_survey.FindOrAddAP(heard.details);
            if (apIndex == knownBefore)
                m_survey.accessPoints[apIndex].name = m_masterNames.NameOf(heard.details.mac);
            entry.readings.push_back({apIndex, heard.signalDbm, heard.noiseDbm, false});
        }
        entry.associatedAP = sample.associatedMac.isEmpty() ? kNoAP : m_survey.FindAP(sample.associatedMac);
        entry.link = sample.link;
    }
    if (entry.HasSpectrum()) {
        entry.sweep24 = sample.sweep24;
        entry.sweep5 = sample.sweep5;
    }
    m_survey.NoteHeardAPs(entry);
    return entry;
}

SurveyRecorder::Changes SurveyRecorder::Place(const std::vector<_DataEntry*>& entries) {
    m_survey.AddPointsToIndex(entries);
    m_survey.SetModifiedFlag();
    return {nullptr, true, m_survey.RecalcEntries()};
}

SurveyRecorder::Changes SurveyRecorder::PlaceWalkedPoints(QPoint endMm) {
    std::vector<_DataEntry*> walked;
    for (auto entry = m_survey.entries.rbegin(); entry != m_survey.entries.rend() && !entry->placed; ++entry)
        walked.push_back(&*entry);
    if (walked.empty())
        return {};
    std::ranges::reverse(walked);
    for (qint64 k = 0; k < std::ssize(walked); ++k) {
        walked[k]->x = MiddleOfPart(m_segmentStart.x(), endMm.x(), k, std::ssize(walked));
        walked[k]->y = MiddleOfPart(m_segmentStart.y(), endMm.y(), k, std::ssize(walked));
    }
    m_segmentStart = endMm;
    m_collector.SetCollectorPosition(endMm.x(), endMm.y());
    m_collector.PulseCollector();
    return Place(walked);
}

void SurveyRecorder::Pause() {
    RequestScan(ScanRequest::Idle);
    m_state = ViewState::Paused;
}

void SurveyRecorder::Stop() {
    if (IsIdle())
        return;
    RequestScan(ScanRequest::Idle);
    m_state = ViewState::Idle;
    std::list<_DataEntry>& entries = m_survey.entries;
    for (; !entries.empty() && !entries.back().placed; entries.pop_back())
        m_survey.nextIndex = entries.back().index;
    if (!entries.empty() && !entries.back().IsBreak())
        entries.push_back(_DataEntry::Break());
}

void SurveyRecorder::Reset() {
    RequestScan(ScanRequest::Idle);
    m_state = ViewState::Idle;
    m_mode = CaptureMode::Off;
}

void SurveyRecorder::Rescale(QPoint centreMm, float ratio) {
    m_segmentStart = RescaledAbout(centreMm, m_segmentStart, ratio);
    m_collector.SetCollectorPosition(m_segmentStart.x(), m_segmentStart.y());
    m_collector.SetCollectorReference(m_survey.gps);
}

void SurveyRecorder::ToggleContent(ScanContent content) {
    if (const int toggled = m_collector.GetCollectorState() ^ content; toggled != 0)
        m_collector.SetCollectorState(toggled);
    CConfig::SetCollectState(m_collector.GetCollectorState());
}
