#include "app/heatmap/CoverageGrid.h"

#include "app/document/APFilter.h"
#include "app/document/Spectrum.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/CoverageTables.h"

#include <algorithm>

namespace {

constexpr int kLast24GhzChannel = 13;
/// From the primary of a wide 2.4 GHz channel to the other one that it is taken to occupy.
constexpr int kSecond24GhzChannelOffset = 5;
constexpr int kChannelsIn80Mhz = 4;
constexpr quint32 kSurveyedAreaColor = 0x2AAA93;

/// Wide 5 GHz channels are fixed blocks, counted from the start of each sub-band; the primary may be any of a block.
void AddBlockHolding(int channel, int channelsInBlock, std::vector<int>& channels) {
    constexpr int kSpacing = 4;
    int start = channel;
    for (int subBandStart : {36, 100, 149}) {
        if (channel >= subBandStart)
            start = channel - (channel - subBandStart) % (channelsInBlock * kSpacing);
    }
    for (int i = 0; i < channelsInBlock && start <= INT_MAX - i * kSpacing; ++i) {
        if (start + i * kSpacing != channels.front())
            channels.push_back(start + i * kSpacing);
    }
}

std::vector<std::set<int>> RatesSeen(const SurveyData& survey, const CoverageOptions& options) {
    std::vector<std::set<int>> rates(survey.accessPoints.size());
    const auto note = [&](int ap, int rate) {
        if (rate >= options.rates->lowestMbps && rate <= options.rates->highestMbps)
            rates[ap].insert(rate);
    };
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsPlacedPoint() || !entry.HasWiFi())
            continue;
        if ((options.rateSources & AssociatedReadings) && survey.IsAPIndex(entry.associatedAP))
            note(entry.associatedAP, entry.link.dataRateMbps);
        for (const _APStats& reading : entry.readings) {
            if ((options.rateSources & OtherReadings) && survey.IsAPIndex(reading.apIndex))
                note(reading.apIndex, survey.accessPoints[reading.apIndex].maxRateMbps);
        }
    }
    return rates;
}

/// From red for the slowest through yellow and green to blue for the fastest, evenly by rank among the rates shown,
/// so that the order of the colours is the order of the rates and neighbouring rates still differ.
void ColorByRate(std::vector<CoverageArea>& areas) {
    std::set<int> rates;
    for (auto area = areas.begin() + 1; area != areas.end(); ++area)
        rates.insert(area->rateMbps);
    constexpr int kSlowestHue = 0;
    constexpr int kFastestHue = 230;
    for (auto area = areas.begin() + 1; area != areas.end(); ++area) {
        const int rank = int(std::distance(rates.begin(), rates.find(area->rateMbps)));
        const int hue = rates.size() > 1 ? kSlowestHue + (kFastestHue - kSlowestHue) * rank / int(rates.size() - 1)
                                         : (kSlowestHue + kFastestHue) / 2;
        area->color = QColor::fromHsv(hue, 210, 235).rgb() & 0xFFFFFF;
    }
}

quint32 AreaColor(const CoverageArea& area, int areasBefore, const CoverageOptions& options) {
    if (options.colorPerAP)
        return CoveragePalette[(options.rates ? areasBefore : area.apIndex) % CoveragePalette.size()];
    if (options.rates)
        return 0; // ColorByRate, once all rates are known
    constexpr int kFirstChannelColor = 3;
    const int position = SpectrumChannelIndex(area.channel);
    const bool hasOwnColor = position >= 0 && position + kFirstChannelColor < std::ssize(SpectrumChannelTable);
    return CoveragePalette[hasOwnColor ? position + kFirstChannelColor : 0];
}

std::vector<CoverageArea> ListAreas(const SurveyData& survey, const CoverageOptions& options) {
    const std::vector<std::set<int>> rates = options.rates ? RatesSeen(survey, options) : std::vector<std::set<int>>();
    const std::set<int> anyRate = {-1};
    std::vector<CoverageArea> areas(1);
    for (int ap : ParseAPFilter(options.apFilter, int(survey.accessPoints.size())).apIndices) {
        const std::vector<int> occupied = OccupiedChannels(survey.accessPoints[ap]);
        if (options.channels && std::ranges::none_of(occupied, [&](int c) { return options.channels->contains(c); }))
            continue;
        for (int rate : options.rates ? rates[ap] : anyRate) {
            CoverageArea area{.apIndex = ap, .channel = options.channels ? occupied.front() : -1, .rateMbps = rate};
            area.color = AreaColor(area, int(areas.size()) - 1, options);
            areas.push_back(area);
        }
    }
    if (options.rates && !options.colorPerAP)
        ColorByRate(areas);
    return areas;
}

/// Per area, from id 1 on, the signal-to-noise ratio at each node, with the top row first.
using Surfaces = std::vector<std::vector<float>>;

RegionGrid StrongestAreas(const GridLayout& layout, const Surfaces& surfaces, float minimum) {
    RegionGrid grid(layout.cols, layout.rows);
    std::vector<int> best(layout.CellCount());
    for (int area = 0; area < std::ssize(surfaces); ++area) {
        for (int node = 0; node < layout.CellCount(); ++node) {
            if (const float snr = surfaces[area][node]; snr > minimum && snr > float(best[node])) {
                grid.cells[node] = area + 1;
                best[node] = int(snr + 0.5f);
            }
        }
    }
    return grid;
}

void FillCompleteAreas(CoverageGrid& coverage, const Surfaces& surfaces, float minimum) {
    for (int area = 0; area < std::ssize(surfaces); ++area) {
        std::ranges::transform(surfaces[area], coverage.areaGrids[area].cells.begin(),
                               [&](float snr) { return snr > minimum ? area + 1 : 0; });
    }
}

/// The rates of one access point don't overlap: the best whole ratio wins, and among equals the highest rate.
void FillRateAreas(CoverageGrid& coverage, const Surfaces& surfaces, float minimum) {
    const int count = int(surfaces.size());
    for (int first = 0, end = 0; first < count; first = end) {
        while (end < count && coverage.areas[end + 1].apIndex == coverage.areas[first + 1].apIndex)
            ++end;
        for (int node = 0; node < coverage.layout.CellCount(); ++node) {
            int winner = -1;
            int best = 1;
            for (int area = first; area < end; ++area) {
                if (const float snr = surfaces[area][node]; snr > minimum && int(snr) >= best) {
                    winner = area;
                    best = int(snr);
                }
            }
            if (winner >= 0)
                coverage.areaGrids[winner].cells[node] = winner + 1;
        }
    }
}

} // namespace

std::vector<int> OccupiedChannels(const _APDetails& ap) {
    const int primary = std::max(ap.channel, 0);
    std::vector<int> channels = {primary};
    if (ap.width == ChannelWidth::Mhz80Plus80) {
        if (primary > kLast24GhzChannel && ap.secondaryChannel > kLast24GhzChannel) {
            AddBlockHolding(primary, kChannelsIn80Mhz, channels);
            AddBlockHolding(ap.secondaryChannel, kChannelsIn80Mhz, channels);
        }
    } else if (ap.width >= ChannelWidth::Mhz40 && ap.width <= ChannelWidth::Mhz160) {
        if (primary <= kLast24GhzChannel)
            channels.push_back(primary + kSecond24GhzChannelOffset);
        else
            AddBlockHolding(primary, 1 << (int(ap.width) - int(ChannelWidth::Mhz20)), channels);
    }
    return channels;
}

std::optional<CoverageGrid> CalcAPCoverageGrid(const SurveyData& survey, const MapSettings& settings,
                                               const CoverageOptions& options, const CancelCheck& cancelled) {
    const std::optional<GridLayout> layout = InitGrid(survey, settings, GridArea::DataPointsAndFloorPlan);
    if (!layout)
        return std::nullopt;
    CoverageGrid coverage{*layout, {}, {}, BuildCoverageMask(survey, *layout, ContentWiFi, settings.radius)};
    if (options.surveyMap) {
        coverage.areas = {{}, {.color = kSurveyedAreaColor}};
        coverage.areaGrids.emplace_back(layout->cols, layout->rows, 1);
        return coverage;
    }

    coverage.areas = ListAreas(survey, options);
    const CContourGraph graph(survey, settings, *layout);
    Surfaces surfaces(coverage.areas.size() - 1);
    const auto interpolate = [&](int i) {
        const CoverageArea& area = coverage.areas[i + 1];
        SampleQuery query{
            .kind = HeatmapValueKind::SNR, .apIndices = {area.apIndex}, .readingFlags = options.rateSources};
        if (options.rates)
            query.rateMbps = area.rateMbps;
        const std::vector<float> values = graph.InterpolateMBA(graph.GetSamplePoints(query));
        for (auto rowEnd = values.end(); rowEnd != values.begin(); rowEnd -= layout->cols)
            surfaces[i].insert(surfaces[i].end(), rowEnd - layout->cols, rowEnd);
    };
    if (!ParallelFor(int(surfaces.size()), interpolate, cancelled))
        return std::nullopt;

    const float minimum = float(options.minSNR);
    if (options.strongestOnly && !options.rates && !surfaces.empty()) {
        coverage.areaGrids = {StrongestAreas(*layout, surfaces, minimum)};
        return coverage;
    }
    coverage.areaGrids.assign(surfaces.size(), RegionGrid(layout->cols, layout->rows));
    if (options.rates)
        FillRateAreas(coverage, surfaces, minimum);
    else
        FillCompleteAreas(coverage, surfaces, minimum);
    return coverage;
}
