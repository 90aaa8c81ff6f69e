#include "app/heatmap/CContourGraph.h"

#include "app/document/Spectrum.h"
#include "app/document/SurveyData.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int kNotHeardDbm = -100;

int ReadingValue(HeatmapValueKind kind, const _APStats& reading) {
    if (kind == HeatmapValueKind::SNR)
        return int(std::clamp<std::int64_t>(std::int64_t(reading.signalDbm) - reading.noiseDbm, 0, SHRT_MAX));
    return std::clamp(kind == HeatmapValueKind::Signal ? reading.signalDbm : reading.noiseDbm, -100, 0) - kDbmOffset;
}

int LinkValue(HeatmapValueKind kind, const LinkStats& link) {
    const std::array counters = {link.receiveErrors, link.transmitErrors, link.collisions, link.multipleCollisions,
                                 link.roundTripMs};
    return std::clamp(counters[int(kind) - int(HeatmapValueKind::ReceiveErrors)], 0, USHRT_MAX);
}

int StrongestLevel(const _DataEntry& entry, const SpectrumChannel& channel) {
    int strongest = kNotHeardDbm;
    for (int mhz = channel.lowMhz; mhz <= channel.highMhz; ++mhz) {
        const int index24 = (mhz - kSweep24StartMhz) * kSweep24BinsPerMhz;
        const int index5 = mhz - kSweep5StartMhz;
        if (index24 >= 0 && index24 + kSweep24BinsPerMhz <= std::ssize(entry.sweep24))
            strongest = std::max(strongest, SpectrumLevel24(entry.sweep24, index24));
        if (index5 >= 0 && index5 < std::ssize(entry.sweep5))
            strongest = std::max(strongest, SpectrumLevel5(entry.sweep5, index5));
    }
    return strongest;
}

} // namespace

/// Finds the access point with the strongest mean signal in one cell after another, and makes samples of its readings.
/// The readings that were missed compete as if they were one more access point.
class CContourGraph::CellContest {
public:
    CellContest(const SurveyData& survey, const SampleQuery& query)
        : m_survey(survey), m_query(query), m_missed(int(survey.accessPoints.size())), m_tallies(m_missed + 1) {
        m_runs.resize(survey.adapterAPs.size());
        for (int run = 0; run < std::ssize(m_runs); ++run) {
            m_runs[run].isExpected.resize(m_missed);
            for (int ap : query.apIndices) {
                if (survey.IsAPIndex(ap) &&
                    (query.mergeRun ? run == *query.mergeRun : survey.adapterAPs[run].contains(ap))) {
                    m_runs[run].expected.push_back(ap);
                    m_runs[run].isExpected[ap] = true;
                }
            }
        }
    }

    /// The points of a cell must follow each other, and within it those of one position.
    void AddPoint(const Point& point, std::span<const _APStats> readings) {
        if (!m_cellPoints.empty() && m_cellPoints.front().point->cell != point.cell)
            FinishCell();
        if (point.entry->mergeRun < 0 || point.entry->mergeRun >= std::ssize(m_runs))
            return;
        const Run& run = m_runs[point.entry->mergeRun];
        if (m_query.kind >= HeatmapValueKind::ReceiveErrors)
            AddLink(point, run, readings);
        else
            AddReadings(point, run, readings);
    }

    std::vector<SamplePoint> Finish() {
        FinishCell();
        return std::move(m_samples);
    }

private:
    struct Run {
        std::vector<int> expected;
        std::vector<std::uint8_t> isExpected;

        bool Expects(int ap) const { return ap >= 0 && ap < std::ssize(isExpected) && isExpected[ap]; }
    };
    struct Tally {
        std::int64_t signalSum = 0;
        std::int64_t count = 0;
        std::pair<int, int> firstSeen; ///< recording order, then AP index
        const Point* lastPoint = nullptr;

        /// On equal means the one first seen last wins.
        auto Rank() const { return std::pair(signalSum / count, firstSeen); }
    };
    struct CellPoint {
        const Point* point;
        int apId;
        int value;
        int count;
    };

    bool Counts(const _DataEntry& entry, int ap) const {
        const bool associated = ap == entry.associatedAP;
        if (!(m_query.readingFlags & (associated ? AssociatedReadings : OtherReadings)))
            return false;
        return !m_query.rateMbps ||
               *m_query.rateMbps == (associated ? entry.link.dataRateMbps : m_survey.accessPoints[ap].maxRateMbps);
    }

    void AddLink(const Point& point, const Run& run, std::span<const _APStats> readings) {
        const int ap = point.entry->associatedAP;
        if (!run.Expects(ap) || !Counts(*point.entry, ap))
            return;
        const auto reading = std::ranges::find(readings, ap, &_APStats::apIndex);
        AddCellPoint({&point, ap, LinkValue(m_query.kind, point.entry->link), 1},
                     reading == readings.end() ? 0 : reading->signalDbm, ap);
    }

    void AddReadings(const Point& point, const Run& run, std::span<const _APStats> readings) {
        const auto heardHere = [&](int ap) { return m_tallies[ap].lastPoint == &point; };
        int missed = int(run.expected.size());
        for (const _APStats& reading : readings) {
            const int ap = reading.apIndex;
            if (run.Expects(ap) && !heardHere(ap) && Counts(*point.entry, ap)) {
                AddCellPoint({&point, ap, ReadingValue(m_query.kind, reading), 1}, reading.signalDbm, ap);
                --missed;
            }
        }
        if (missed > 0)
            AddCellPoint({&point, m_missed, 0, missed}, kNotHeardDbm,
                         *std::ranges::find_if_not(run.expected, heardHere));
    }

    void AddCellPoint(const CellPoint& added, int signalDbm, int apIndex) {
        Tally& tally = m_tallies[added.apId];
        const std::pair seen(added.point->order, apIndex);
        if (tally.count == 0)
            m_contestants.push_back(added.apId);
        tally.firstSeen = tally.count == 0 ? seen : std::min(tally.firstSeen, seen);
        tally.signalSum += std::int64_t(signalDbm) * added.count;
        tally.count += added.count;
        tally.lastPoint = added.point;
        m_cellPoints.push_back(added);
    }

    void FinishCell() {
        if (m_contestants.empty())
            return;
        const int winner = std::ranges::max(m_contestants, {}, [&](int id) { return m_tallies[id].Rank(); });
        for (const CellPoint& cellPoint : m_cellPoints) {
            if (cellPoint.apId == winner)
                AddSample({float(cellPoint.point->x), float(cellPoint.point->y), float(cellPoint.value),
                           float(cellPoint.count)});
        }
        for (int id : m_contestants)
            m_tallies[id] = {};
        m_contestants.clear();
        m_cellPoints.clear();
    }

    // The interpolation is linear in its samples, so those at one position can be merged into their weighted mean.
    void AddSample(const SamplePoint& sample) {
        if (m_samples.empty() || m_samples.back().x != sample.x || m_samples.back().y != sample.y) {
            m_samples.push_back(sample);
            return;
        }
        SamplePoint& merged = m_samples.back();
        merged.weight += sample.weight;
        merged.value += (sample.value - merged.value) * sample.weight / merged.weight;
    }

    const SurveyData& m_survey;
    const SampleQuery& m_query;
    const int m_missed; ///< the id under which missed readings are tallied
    std::vector<Run> m_runs;
    std::vector<Tally> m_tallies;
    std::vector<int> m_contestants;
    std::vector<CellPoint> m_cellPoints;
    std::vector<SamplePoint> m_samples;
};

// The extent and the positions are rounded separately, so a data point on the edge can land just outside.
template <typename T>
bool CContourGraph::ClampToExtent(T& x, T& y) const {
    const auto clampAxis = [&](T& position, int extent) {
        const T inside = std::clamp(position, T(0), T(extent - 1));
        return std::abs(std::exchange(position, inside) - inside) <= T(m_grid.cellSize);
    };
    return clampAxis(x, m_grid.extentWidth) && clampAxis(y, m_grid.extentHeight);
}

CContourGraph::CContourGraph(const SurveyData& survey, const MapSettings& settings, const GridLayout& grid,
                             Baseline baseline)
    : m_survey(survey), m_settings(settings), m_grid(grid), m_baseline(baseline) {
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsPlacedPoint() || !entry.HasWiFi())
            continue;
        int x = ConvertUnits(entry.x, Unit::Millimetres, grid.unit) - grid.originX;
        int y = ConvertUnits(entry.y, Unit::Millimetres, grid.unit) - grid.originY;
        if (ClampToExtent(x, y))
            m_points.push_back({y / grid.cellSize * grid.cols + x / grid.cellSize, y, x, int(m_points.size()), &entry});
    }
    std::ranges::sort(m_points, {}, [](const Point& p) { return std::tuple(p.cell, p.y, p.x, p.order); });
}

std::span<const CContourGraph::PointReading> CContourGraph::ReadingsOf(int apIndex) const {
    std::call_once(m_indexed, [this] {
        m_readingsByAP.resize(m_survey.accessPoints.size());
        for (int point = 0; point < std::ssize(m_points); ++point) {
            for (const _APStats& reading : m_points[point].entry->readings) {
                if (!m_survey.IsAPIndex(reading.apIndex))
                    continue;
                std::vector<PointReading>& list = m_readingsByAP[reading.apIndex];
                if (list.empty() || list.back().point != point)
                    list.push_back({point, reading});
            }
        }
    });
    return m_readingsByAP[apIndex];
}

std::vector<SamplePoint> CContourGraph::GetSamplePoints(const SampleQuery& query) const {
    CellContest contest(m_survey, query);
    if (query.apIndices.size() != 1 || !m_survey.IsAPIndex(*query.apIndices.begin())) {
        for (const Point& point : m_points)
            contest.AddPoint(point, point.entry->readings);
        return contest.Finish();
    }

    // Coverage maps and location estimates ask for every access point in turn.
    std::span<const PointReading> readings = ReadingsOf(*query.apIndices.begin());
    for (int point = 0; point < std::ssize(m_points); ++point) {
        const bool heard = !readings.empty() && readings.front().point == point;
        contest.AddPoint(m_points[point],
                         heard ? std::span(&readings.front().reading, 1) : std::span<const _APStats>());
        readings = readings.subspan(heard);
    }
    return contest.Finish();
}

std::vector<SamplePoint> CContourGraph::GetSpectrumSamplePoints(const std::set<int>& channels) const {
    std::vector<SpectrumChannel> selected;
    std::ranges::copy_if(SpectrumChannelTable, std::back_inserter(selected),
                         [&](const SpectrumChannel& row) { return channels.contains(row.channel); });

    std::vector<SamplePoint> samples;
    for (const _DataEntry& entry : m_survey.entries) {
        if (!entry.IsPlacedPoint() || !entry.HasSpectrum())
            continue;
        float x = ConvertUnits(float(entry.x), Unit::Millimetres, m_grid.unit) - float(m_grid.originX);
        float y = ConvertUnits(float(entry.y), Unit::Millimetres, m_grid.unit) - float(m_grid.originY);
        int strongest = kNotHeardDbm;
        for (const SpectrumChannel& channel : selected)
            strongest = std::max(strongest, StrongestLevel(entry, channel));
        if (ClampToExtent(x, y))
            samples.push_back({x, y, float(strongest - kDbmOffset)});
    }
    return samples;
}

std::vector<float> CContourGraph::InterpolateMBA(std::vector<SamplePoint> samples, LatticeBudget budget) const {
    return ::InterpolateMBA(std::move(samples), {m_grid.extentWidth, m_grid.extentHeight}, {m_grid.cols, m_grid.rows},
                            m_settings.GetLatticeBudget() / (budget == LatticeBudget::Reduced ? 4 : 1), m_baseline);
}

std::vector<float> CContourGraph::BuildGrid(HeatmapValueKind kind, const std::set<int>& apIndices) const {
    const auto valuesOf = [&](int run) { return InterpolateMBA(GetSamplePoints({kind, apIndices, run})); };
    const std::set<int> runs = MergeRunsHearing(m_survey, apIndices);
    if (runs.empty())
        return std::vector<float>(m_grid.CellCount(), kNotHeardValue);
    if (runs.size() == 1)
        return valuesOf(*runs.begin());

    constexpr float kUnvisited = -1;
    std::vector<float> best(m_grid.CellCount(), kUnvisited);
    std::vector<float> sums(m_grid.CellCount());
    for (int run : runs) {
        const std::set<int> onlyThisRun = {run};
        const CellMask visited = BuildCoverageMask(m_survey, m_grid, ContentWiFi, m_settings.radius, &onlyThisRun);
        const std::vector<float> values = valuesOf(run);
        for (int cell = 0; cell < m_grid.CellCount(); ++cell) {
            sums[cell] += values[cell];
            if (visited[m_grid.Flipped(cell)])
                best[cell] = std::max(best[cell], values[cell]);
        }
    }
    for (int cell = 0; cell < m_grid.CellCount(); ++cell) {
        if (best[cell] == kUnvisited)
            best[cell] = sums[cell] / float(runs.size());
    }
    return best;
}
