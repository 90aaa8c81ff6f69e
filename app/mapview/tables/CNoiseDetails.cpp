#include "app/mapview/tables/CNoiseDetails.h"

#include "app/document/CaptureTime.h"
#include "app/document/Spectrum.h"
#include "app/shell/base/CConfig.h"

namespace {

const QString ShowChannelsKey = QStringLiteral("NoiseShowChannels");
const QString HideKey = QStringLiteral("NoiseHide");

bool Is5GHz(int mhz) {
    return mhz >= kSweep5StartMhz;
}

bool WasSwept(const _DataEntry& entry, int mhz) {
    return Is5GHz(mhz) ? entry.sweep5.size() == kSweep5Size : entry.sweep24.size() == kSweep24Size;
}

int LevelDbm(const _DataEntry& entry, int mhz) {
    return Is5GHz(mhz) ? SpectrumLevel5(entry.sweep5, mhz - kSweep5StartMhz)
                       : SpectrumLevel24(entry.sweep24, kSweep24BinsPerMhz * (mhz - kSweep24StartMhz));
}

QString GhzText(int mhz) {
    return QString::number(mhz / 1000.0, 'f', 3);
}

} // namespace

CNoiseDetails::CNoiseDetails(QWidget* parent)
    : DetailsTable("NoiseDetails",
                   {{tr("Hidden"), {}},
                    {tr("Pt."), tr("Data Point Number"), Qt::AlignRight},
                    {tr("Ch"), tr("Channel"), Qt::AlignRight},
                    {tr("Freq"), tr("Frequency (GHz)"), Qt::AlignRight},
                    {tr("Noise (Ave)"), tr("Average Noise Level (dBm)"), Qt::AlignRight},
                    {tr("Noise (Max)"), tr("Maximum Noise Level (dBm)"), Qt::AlignRight},
                    {tr("Date"), tr("Capture Date")},
                    {tr("Time"), tr("Capture Time")}},
                   QString::number(DateColumn), parent),
      m_showChannels(CConfig::Value(ShowChannelsKey, true).toBool()),
      m_switchedOff(CConfig::Value(HideKey, false).toBool()) {}

void CNoiseDetails::SetDisplayMode(bool showChannels, bool hide) {
    RemoveAllDataEntries();
    m_showChannels = showChannels;
    m_switchedOff = hide;
    CConfig::SetValue(ShowChannelsKey, showChannels);
    CConfig::SetValue(HideKey, hide);
    if (!hide)
        emit TableRevealed();
}

void CNoiseDetails::showEvent(QShowEvent* event) {
    DetailsTable::showEvent(event);
    // Points that were selected while the table was hidden are missing from it.
    RemoveAllDataEntries();
    emit TableRevealed();
}

std::vector<int> CNoiseDetails::RowKeys(const _DataEntry& entry) {
    std::vector<int> keys;
    for (const SpectrumChannel& channel : SpectrumChannelTable) {
        if (!WasSwept(entry, channel.centreMhz))
            continue;
        if (m_showChannels) {
            keys.push_back(channel.channel);
            continue;
        }
        // Channels overlap, and each frequency gets one row.
        for (int mhz = std::max(channel.lowMhz, keys.empty() ? 0 : keys.back() + 1); mhz <= channel.highMhz; ++mhz)
            keys.push_back(mhz);
    }
    return keys;
}

std::vector<int> CNoiseDetails::ChannelsAt(int key) const {
    if (m_showChannels)
        return {key};
    std::vector<int> channels;
    for (const SpectrumChannel& channel : SpectrumChannelTable) {
        if (key >= channel.lowMhz && key <= channel.highMhz)
            channels.push_back(channel.channel);
    }
    return channels;
}

CNoiseDetails::NoiseStats CNoiseDetails::ComputeNoiseStats(const Row& row) const {
    NoiseStats stats{row.key, row.key};
    if (m_showChannels) {
        const SpectrumChannel& channel = SpectrumChannelTable[SpectrumChannelIndex(row.key)];
        stats = {channel.lowMhz, channel.highMhz};
    }
    int sum = 0;
    for (int mhz = stats.lowMhz; mhz <= stats.highMhz; ++mhz) {
        const int level = LevelDbm(*row.entry, mhz);
        sum += level;
        stats.maximumDbm = std::max(stats.maximumDbm, level);
    }
    stats.averageDbm = double(sum) / (stats.highMhz - stats.lowMhz + 1);
    return stats;
}

QString CNoiseDetails::CellText(const Row& row, int column) const {
    const NoiseStats stats = ComputeNoiseStats(row);
    switch (column) {
    case PointColumn:
        return QString::number(row.entry->index + 1);
    case ChannelColumn: {
        QStringList channels;
        for (int channel : ChannelsAt(row.key))
            channels << QString::number(channel);
        return channels.join(',');
    }
    case FrequencyColumn:
        return m_showChannels ? GhzText(stats.lowMhz) + " - " + GhzText(stats.highMhz) : GhzText(row.key);
    case AverageColumn:
        return QString::number(stats.averageDbm, 'f', m_showChannels ? 1 : 0);
    case MaximumColumn:
        return m_showChannels ? QString::number(stats.maximumDbm) : QString();
    case DateColumn:
        return FormatCaptureTime(row.entry->timeMs, QLocale::ShortFormat, TimeFields::DateOnly);
    case TimeColumn:
        return FormatCaptureTime(row.entry->timeMs, QLocale::LongFormat, TimeFields::TimeOnly);
    default:
        return {};
    }
}

QVariant CNoiseDetails::CellStyle(const Row& row, int column, int role) const {
    return role == Qt::ToolTipRole && column == TimeColumn ? CellText(row, DateColumn) : QVariant();
}

DetailsTable::SortKey CNoiseDetails::CellSortKey(const Row& row, int column) const {
    if (column == ChannelColumn || column == FrequencyColumn)
        return {double(row.key)};
    if (column == AverageColumn)
        return {ComputeNoiseStats(row).averageDbm};
    if (column == MaximumColumn)
        return {m_showChannels ? double(ComputeNoiseStats(row).maximumDbm) : 0};
    return {double(column == PointColumn ? row.entry->index : row.entry->timeMs)};
}

bool CNoiseDetails::IsFilteredOut(int key, const Filter& filter) const {
    return !filter.numbers.empty() &&
           std::ranges::none_of(ChannelsAt(key), [&filter](int channel) { return filter.numbers.contains(channel); });
}
