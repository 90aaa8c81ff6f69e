#include "app/reports/model/ValueChartCells.h"

#include "app/document/APFilter.h"
#include "app/document/CMapCoords.h"
#include "app/document/CZubDoc.h"
#include "app/document/Spectrum.h"
#include "app/heatmap/CoverageGrid.h"

namespace {

struct Samples {
    void Add(double value) {
        ++count;
        sum += value;
        squareSum += value * value;
    }
    double Mean() const { return sum / count; }
    double SampleStdDev() const {
        return count < 2 ? 0 : std::sqrt(std::max(squareSum - sum * sum / count, 0.0) / (count - 1));
    }

    int count = 0;
    double sum = 0;
    double squareSum = 0;
};

/// One sample of each per data point that has swept the band.
struct BandSamples {
    Samples maximum;
    Samples average;
};

struct ValueCellStats {
    int points = 0;
    Samples signal;
    Samples snr;
    Samples noise;
    std::map<int, Samples> signalByAP;
    std::set<int> rates;
    BandSamples band24;
    BandSamples band5;
};

/// The bins of each sweep that the selected channels cover.
struct SpectrumBins {
    explicit SpectrumBins(const std::set<int>& channels) {
        for (const SpectrumChannel& channel : SpectrumChannelTable) {
            for (int mhz = channel.lowMhz; channels.contains(channel.channel) && mhz <= channel.highMhz; ++mhz) {
                if (mhz < kSweep5StartMhz)
                    band24.insert((mhz - kSweep24StartMhz) * kSweep24BinsPerMhz);
                else
                    band5.insert(mhz - kSweep5StartMhz);
            }
        }
    }

    std::set<int> band24;
    std::set<int> band5;
};

void AccumulateSpectrum(BandSamples& band, const Sweep& sweep, const std::set<int>& bins,
                        int (*levelAt)(const Sweep&, int)) {
    if (sweep.empty() || bins.empty())
        return;
    int sum = 0;
    int maximum = std::numeric_limits<int>::min();
    for (const int bin : bins) {
        const int levelDbm = levelAt(sweep, bin);
        sum += levelDbm;
        maximum = std::max(maximum, levelDbm);
    }
    band.maximum.Add(maximum);
    band.average.Add(static_cast<double>(sum) / bins.size());
}

void AccumulateReadings(ValueCellStats& cell, const _DataEntry& entry, const CZubDoc& survey, const APFilter& filter) {
    bool counted = false;
    for (const _APStats& reading : entry.readings) {
        if (!filter.HasAP(reading.apIndex))
            continue;
        counted = true;
        cell.signal.Add(reading.signalDbm);
        cell.snr.Add(std::max(reading.signalDbm - reading.noiseDbm, 0));
        cell.noise.Add(reading.noiseDbm);
        cell.signalByAP[reading.apIndex].Add(reading.signalDbm);
        const bool associated = reading.apIndex == entry.associatedAP;
        cell.rates.insert(associated ? entry.link.dataRateMbps : survey.accessPoints[reading.apIndex].maxRateMbps);
    }
    cell.points += counted;
}

QString JoinNumbers(const std::set<int>& numbers) {
    QStringList texts;
    for (const int number : numbers)
        texts << QString::number(number);
    return texts.join(", ");
}

QString OneDecimal(double value) {
    return QString::number(value, 'f', 1);
}

QString CellText(const ValueCellStats& cell, const CZubDoc& survey, const QStringList& valuesShown) {
    std::set<int> apNumbers;
    std::set<int> channels;
    std::set<QString> securities;
    QStringList apSignals;
    for (const auto& [apIndex, signal] : cell.signalByAP) {
        const _APDetails& ap = survey.accessPoints[apIndex];
        apNumbers.insert(apIndex + 1);
        apSignals << QString("#%1:%2").arg(apIndex + 1).arg(OneDecimal(signal.Mean()));
        for (const int channel : OccupiedChannels(ap))
            channels.insert(channel);
        securities.insert(CZubDoc::FormatSecurity(ap.security));
    }
    const auto mean = [deviations = valuesShown.contains("Standard Deviations")](const Samples& samples) {
        if (samples.count == 0)
            return QString();
        return OneDecimal(samples.Mean()) + (deviations ? ", s=" + OneDecimal(samples.SampleStdDev()) : "");
    };

    const struct {
        const char* option;
        const char* label;
        QString value;
    } candidates[] = {
        {"Datapoint Count", "#", QString::number(cell.points)},
        {"Ave Signal", "dBm", mean(cell.signal)},
        {"Ave SNR", "SNR", mean(cell.snr)},
        {"Ave Noise", "Noise", mean(cell.noise)},
        {"AP#'s", "AP#", JoinNumbers(apNumbers)},
        {"Each AP's Signal", "AP dBm", apSignals.join(", ")},
        {"Channels", "Ch", JoinNumbers(channels)},
        {"Data Rates", "Rates", JoinNumbers(cell.rates)},
        {"Security", "Security", QStringList(securities.begin(), securities.end()).join(", ")},
        {"Spectrum Max (2.4GHz)", "Spec 2.4", mean(cell.band24.maximum)},
        {"Spectrum Ave (2.4GHz)", "Ave", mean(cell.band24.average)},
        {"Spectrum Max (5GHz)", "Spec 5GHz", mean(cell.band5.maximum)},
        {"Spectrum Ave (5GHz)", "Ave", mean(cell.band5.average)},
    };
    QStringList lines;
    for (const auto& [option, label, value] : candidates) {
        if (valuesShown.contains(option) && !value.isEmpty())
            lines << label + (": " + value);
    }
    return lines.join('|');
}

std::optional<MapRect> CalcGridExtent(const CZubDoc& survey) {
    std::optional<MapRect> extent;
    if (survey.props.IsPlanPlaced())
        extent = survey.props.PlanRect();
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsPlacedPoint() || !(entry.HasWiFi() || entry.HasSpectrum()))
            continue;
        if (!extent)
            extent = MapRect{entry.x, entry.y, entry.x, entry.y};
        extent->Include(entry.x, entry.y);
    }
    return extent;
}

} // namespace

ValueChartGrid::ValueChartGrid(const MapRect& area, int columnCount) : extent(area), columns(columnCount) {
    // A corridor one point wide must not ask for millions of rows.
    constexpr float mostRows = 2000;
    const float heightMm = static_cast<float>(qint64{area.top} - area.bottom + 1);
    cellWidthMm = static_cast<float>(qint64{area.right} - area.left + 1) / columns;
    rows = static_cast<int>(std::clamp(std::ceil(heightMm / cellWidthMm), 1.0f, mostRows));
    cellHeightMm = heightMm / rows;
}

ValueChartGrid ValueChartGrid::OfSurvey(const CZubDoc& survey, int columns) {
    const std::optional<MapRect> extent = CalcGridExtent(survey);
    return extent ? ValueChartGrid(*extent, columns) : ValueChartGrid();
}

int ValueChartGrid::CellAt(int xMm, int yMm) const {
    const int column = TruncateToInt(static_cast<float>(qint64{xMm} - extent.left) / cellWidthMm);
    const int row = TruncateToInt(static_cast<float>(qint64{extent.top} - yMm) / cellHeightMm);
    return std::clamp(row, 0, rows - 1) * columns + std::clamp(column, 0, columns - 1);
}

MapRect ValueChartGrid::CellRect(int cell) const {
    const int left = TruncateToInt(extent.left + static_cast<double>(cell % columns) * cellWidthMm);
    const int top = TruncateToInt(extent.top - static_cast<double>(cell / columns) * cellHeightMm);
    return {left, top, TruncateToInt(left + double{cellWidthMm}), TruncateToInt(top - double{cellHeightMm})};
}

std::vector<QString> ComputeCellTexts(const CZubDoc& survey, const ValueChartGrid& grid, const QString& apFilter,
                                      const QStringList& valuesShown) {
    if (grid.CellCount() == 0)
        return {};
    const APFilter filter = ParseAPFilter(apFilter, static_cast<int>(survey.accessPoints.size()));
    const bool chartsSpectrum = !filter.channels.empty();
    const SpectrumBins bins(filter.channels);

    std::map<int, ValueCellStats> cells;
    for (const _DataEntry& entry : survey.entries) {
        if (!entry.IsPlacedPoint() || !(chartsSpectrum ? entry.HasSpectrum() : entry.HasWiFi()))
            continue;
        ValueCellStats& cell = cells[grid.CellAt(entry.x, entry.y)];
        if (chartsSpectrum) {
            ++cell.points;
            AccumulateSpectrum(cell.band24, entry.sweep24, bins.band24, SpectrumLevel24);
            AccumulateSpectrum(cell.band5, entry.sweep5, bins.band5, SpectrumLevel5);
        } else {
            AccumulateReadings(cell, entry, survey, filter);
        }
    }

    std::vector<QString> texts(grid.CellCount());
    for (const auto& [index, cell] : cells) {
        if (cell.points > 0)
            texts[index] = CellText(cell, survey, valuesShown);
    }
    return texts;
}
