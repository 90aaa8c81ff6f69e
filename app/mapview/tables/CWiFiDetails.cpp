#include "app/mapview/tables/CWiFiDetails.h"

#include "app/document/CZubDoc.h"
#include "app/document/CaptureTime.h"
#include "app/document/MacVendor.h"
#include "app/shell/base/Text.h"

namespace {

constexpr QRgb InferredColor = qRgb(73, 146, 0);

/// The last one, should a data point hold several of the same access point.
const _APStats& ReadingOf(const _DataEntry& entry, int apIndex) {
    return *std::ranges::find(entry.readings.rbegin(), entry.readings.rend(), apIndex, &_APStats::apIndex);
}

QString NameText(const _APDetails& ap) {
    return ap.name.isEmpty() ? LookupMACVendor(ap.mac) : ap.name;
}

QString SsidText(const _APDetails& ap) {
    return QString(ap.ssid).replace('\t', ' ').replace('\r', ' ').replace('\n', ' ').trimmed();
}

} // namespace

CWiFiDetails::CWiFiDetails(const SurveyData& survey, QWidget* parent)
    : DetailsTable("WiFiDetails", Columns(), GetDefaultWiFiDetailsColumns(), parent), m_survey(survey) {}

std::vector<DetailsTable::Column> CWiFiDetails::Columns() {
    return {{tr("Hidden"), {}},
            {tr("Pt."), tr("Data Point Number"), Qt::AlignRight},
            {tr("AP #"), tr("Access Point Number"), Qt::AlignRight},
            {tr("Name"), tr("Name")},
            {tr("MAC"), tr("MAC Address")},
            {tr("SSID"), tr("SSID")},
            {tr("Signal"), tr("Signal Strength (dBm)"), Qt::AlignRight},
            {tr("SNR"), tr("Signal-to-Noise Ratio (dB)"), Qt::AlignRight},
            {tr("Noise"), tr("Noise Level (dBm)"), Qt::AlignRight},
            {tr("Ch"), tr("Channel"), Qt::AlignRight},
            {tr("Rate"), tr("Data Rate (Mbps)"), Qt::AlignRight},
            {tr("Security"), tr("Security Algorithm")},
            {tr("Protocol"), tr("802.11 Protocol"), Qt::AlignHCenter},
            {tr("Date"), tr("Capture Date")},
            {tr("Time"), tr("Capture Time")},
            {tr("Adapter"), tr("Wireless Adapter Used")}};
}

QStringList CWiFiDetails::GetWiFiDetailsColumnTitles() {
    QStringList titles;
    for (const Column& column : Columns())
        titles << column.title;
    return titles;
}

QString CWiFiDetails::GetDefaultWiFiDetailsColumns() {
    return QStringLiteral("%1 %2 %3").arg(MacColumn).arg(DateColumn).arg(AdapterColumn);
}

void CWiFiDetails::Reset() {
    m_noiseSeen = false;
    DetailsTable::Reset();
}

std::vector<int> CWiFiDetails::RowKeys(const _DataEntry& entry) {
    std::vector<int> apIndices;
    for (const _APStats& reading : entry.readings) {
        if (m_survey.IsAPIndex(reading.apIndex))
            apIndices.push_back(reading.apIndex);
        m_noiseSeen |= reading.noiseDbm != kNoNoiseDbm;
    }
    std::ranges::sort(apIndices);
    apIndices.erase(std::ranges::unique(apIndices).begin(), apIndices.end());
    return apIndices;
}

std::optional<int> CWiFiDetails::CellNumber(const Row& row, int column) const {
    const _DataEntry& entry = *row.entry;
    switch (column) {
    case PointColumn:
        return entry.index + 1;
    case APColumn:
        return row.key + 1;
    case RateColumn: {
        const int rateMbps =
            row.key == entry.associatedAP ? entry.link.dataRateMbps : m_survey.accessPoints[row.key].maxRateMbps;
        // A scan that reported no rate leaves the cell empty, as the noise of a reading without one.
        return rateMbps == kUnknownRateMbps ? std::nullopt : std::optional(rateMbps);
    }
    case SignalColumn:
        return ReadingOf(entry, row.key).signalDbm;
    case SnrColumn:
    case NoiseColumn: {
        if (!m_noiseSeen)
            return std::nullopt;
        const _APStats& reading = ReadingOf(entry, row.key);
        return column == NoiseColumn ? reading.noiseDbm : std::max(0, reading.signalDbm - reading.noiseDbm);
    }
    default:
        return std::nullopt;
    }
}

QString CWiFiDetails::CellText(const Row& row, int column) const {
    const _APDetails& ap = m_survey.accessPoints[row.key];
    switch (column) {
    case NameColumn:
        return NameText(ap);
    case MacColumn:
        return FormatMACWithVendor(ap.mac);
    case SsidColumn:
        return SsidText(ap);
    case ChannelColumn:
        return CZubDoc::FormatChannel(ap);
    case SecurityColumn:
        return CZubDoc::FormatSecurity(ap.security);
    case ProtocolColumn:
        return CZubDoc::FormatProtocol(ap.protocol, ap.infrastructure);
    case DateColumn:
        return FormatCaptureTime(row.entry->timeMs, QLocale::ShortFormat, TimeFields::DateOnly);
    case TimeColumn:
        return FormatCaptureTime(row.entry->timeMs, QLocale::LongFormat, TimeFields::TimeOnly);
    case AdapterColumn:
        return m_survey.adapterNames.value(row.entry->adapterName);
    default:
        const std::optional<int> number = CellNumber(row, column);
        return number ? QString::number(*number) : QString();
    }
}

QVariant CWiFiDetails::CellStyle(const Row& row, int column, int role) const {
    const auto isInferred = [&row] { return ReadingOf(*row.entry, row.key).derived; };
    if (role == Qt::FontRole && (column == APColumn || column == NameColumn) && row.key == row.entry->associatedAP) {
        QFont bold = font();
        bold.setBold(true);
        return bold;
    }
    if (role == Qt::ForegroundRole && (column == NameColumn || column == MacColumn) && isInferred())
        return QColor(InferredColor);
    if (role == Qt::ToolTipRole && column == NameColumn)
        return PlainToolTip(CellText(row, MacColumn) + (isInferred() ? tr(" <Inferred>") : QString()));
    if (role == Qt::ToolTipRole && (column == SsidColumn || column == TimeColumn))
        return PlainToolTip(CellText(row, column == TimeColumn ? DateColumn : column));
    return {};
}

DetailsTable::SortKey CWiFiDetails::CellSortKey(const Row& row, int column) const {
    if (column == DateColumn || column == TimeColumn)
        return {double(row.entry->timeMs)};
    if (column == ChannelColumn)
        return {double(m_survey.accessPoints[row.key].channel)};
    if (const std::optional<int> number = CellNumber(row, column))
        return {double(*number)};
    return {0, CellText(row, column)};
}

bool CWiFiDetails::IsFilteredOut(int apIndex, const Filter& filter) const {
    if (!filter.numbers.empty())
        return !filter.numbers.contains(apIndex + 1);
    const _APDetails& ap = m_survey.accessPoints[apIndex];
    const auto matches = [&filter](const QString& text) { return text.contains(filter.text, Qt::CaseInsensitive); };
    return !matches(FormatMACWithVendor(ap.mac)) && !matches(NameText(ap)) && !matches(SsidText(ap));
}
