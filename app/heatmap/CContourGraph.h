#pragma once

#include "app/document/Records.h"
#include "app/heatmap/BSpline.h"
#include "app/heatmap/GridLayout.h"

#include <mutex>
#include <span>

/// What a map shows. Signal and noise are held as dBm + 100, from 0 to 100. The kinds from ReceiveErrors on belong to
/// the access point that the adapter was associated with.
enum class HeatmapValueKind { Signal, Noise, SNR, ReceiveErrors, TransmitErrors, Collisions, MultiCollisions, RTT };

/// The names that report items store, in the order of the kinds.
inline constexpr std::array kHeatmapValueNames = {
    "Signal", "Noise", "SNR", "Receive Errors", "Transmit Errors", "Collisions", "Multi Collisions", "RTT"};

/// Added to a signal or noise value of a grid, it gives dBm.
constexpr int kDbmOffset = -100;

constexpr bool IsDbmKind(HeatmapValueKind kind) {
    return kind == HeatmapValueKind::Signal || kind == HeatmapValueKind::Noise;
}

/// Whose readings count. In a data-rate map the associated access point has the rate of the link, and any other its
/// maximum rate.
enum ReadingFlags { AssociatedReadings = 1, OtherReadings = 2, AllReadings = 3 };

struct SampleQuery {
    HeatmapValueKind kind = HeatmapValueKind::Signal;
    std::set<int> apIndices;
    /// Without one, each data point counts for the access points heard in its own run.
    std::optional<int> mergeRun = {};
    int readingFlags = AllReadings;
    std::optional<int> rateMbps = {};
};

/// Location estimates need less of the lattice than maps do.
enum class LatticeBudget { Reduced, Full };

/// Turns the readings of a survey into values on a grid. It refers to the survey, which must not change meanwhile.
/// Several threads may use one graph at once.
class CContourGraph {
public:
    /// The grid may be another survey's; data points more than a cell outside it are left out.
    CContourGraph(const SurveyData& survey, const MapSettings& settings, const GridLayout& grid,
                  Baseline baseline = Baseline::Zero);

    const SurveyData& Survey() const { return m_survey; }
    const GridLayout& Grid() const { return m_grid; }

    /// Each cell contributes only the readings of its strongest access point. An access point that a data point missed
    /// counts as -100 dBm and value 0.
    std::vector<SamplePoint> GetSamplePoints(const SampleQuery& query) const;
    /// The strongest level of each sweep within the channels, as dBm + 100.
    std::vector<SamplePoint> GetSpectrumSamplePoints(const std::set<int>& channels) const;
    std::vector<float> InterpolateMBA(std::vector<SamplePoint> samples,
                                      LatticeBudget budget = LatticeBudget::Full) const;

    /// The values of the strongest of the access points. Merge runs are interpolated apart, and the best one that was
    /// near a cell counts.
    std::vector<float> BuildGrid(HeatmapValueKind kind, const std::set<int>& apIndices) const;

private:
    /// A Wi-Fi data point on the grid.
    struct Point {
        int cell;
        int y;
        int x;
        int order; ///< of recording
        const _DataEntry* entry;
    };
    struct PointReading {
        int point;
        _APStats reading;
    };
    class CellContest;

    template <typename T>
    bool ClampToExtent(T& x, T& y) const;
    std::span<const PointReading> ReadingsOf(int apIndex) const;

    const SurveyData& m_survey;
    MapSettings m_settings;
    GridLayout m_grid;
    Baseline m_baseline;
    std::vector<Point> m_points; ///< by cell, then by position

    mutable std::once_flag m_indexed;
    mutable std::vector<std::vector<PointReading>> m_readingsByAP;
};
