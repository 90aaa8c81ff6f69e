#include "app/reports/model/APList.h"

#include "app/document/APFilter.h"
#include "app/document/CZubDoc.h"
#include "app/document/MacVendor.h"
#include "app/reports/model/ReportItem.h"
#include "app/shell/base/XString.h"

namespace {

/// Negative when `a` comes first. Texts ignore case; the statistics put the largest first.
int CompareRows(const _APListData& a, const _APListData& b, int column) {
    const auto compare = [](const auto& first, const auto& second) { return first < second ? -1 : second < first; };
    const auto channelAndWidth = [](const _APListData& row) {
        return std::pair(XString::GetFieldInt(row.channel, 0, '/'), XString::GetFieldInt(row.channel, 1, '/'));
    };
    switch (column) {
    case APListColumn::Ssid:
        return a.ssid.compare(b.ssid, Qt::CaseInsensitive);
    case APListColumn::Number:
        return compare(a.apIndex, b.apIndex);
    case APListColumn::Name:
        return a.name.compare(b.name, Qt::CaseInsensitive);
    case APListColumn::Mac:
        return a.mac.compare(b.mac, Qt::CaseInsensitive);
    case APListColumn::Channel:
        return compare(channelAndWidth(a), channelAndWidth(b));
    case APListColumn::Rate:
        return compare(a.rateMbps, b.rateMbps);
    case APListColumn::Security:
        return a.security.compare(b.security, Qt::CaseInsensitive);
    case APListColumn::Mode:
        return a.mode.compare(b.mode, Qt::CaseInsensitive);
    case APListColumn::AveSnr:
        return compare(b.aveSnr, a.aveSnr);
    case APListColumn::MaxSnr:
        return compare(b.maxSnr, a.maxSnr);
    case APListColumn::MinSnr:
        return compare(b.minSnr, a.minSnr);
    case APListColumn::Assoc:
        return compare(b.assocPoints, a.assocPoints);
    case APListColumn::NonAssoc:
        return compare(b.nonAssocPoints, a.nonAssocPoints);
    default:
        return 0;
    }
}

int SortColumn(const QString& sortName) {
    return static_cast<int>(std::ranges::find(APListColumns(), sortName, &APListColumn::sortName) -
                            APListColumns().begin());
}

} // namespace

QStringList _APListData::Cells() const {
    const QString rate = rateMbps == kUnknownRateMbps ? QString() : QString::number(rateMbps);
    QStringList cells = {ssid, QString("#%1").arg(apIndex + 1), name, mac, channel, rate, security, mode};
    for (const int number : {aveSnr, maxSnr, minSnr})
        cells << (snrReadings > 0 ? QString::number(number) : QString());
    for (const int number : {assocPoints, nonAssocPoints})
        cells << QString::number(number);
    return cells;
}

const std::vector<APListColumn>& APListColumns() {
    static const std::vector<APListColumn> columns = {
        {"SSID", "SSID", "SSID", Qt::AlignLeft},
        {"AP#", "AP#", "AP#", Qt::AlignLeft},
        {"Name", "Name", "Name", Qt::AlignLeft},
        {"MAC", "MAC", "MAC", Qt::AlignLeft},
        {"Ch", "Ch", "Ch", Qt::AlignHCenter},
        {"Data Rate", "Rate", "Rate", Qt::AlignRight},
        {"Security", "Sec.", "Sec.", Qt::AlignLeft},
        {"Mode", "Mode", "Mode", Qt::AlignHCenter},
        {"Ave SNR", "Ave\nSNR", "Ave\nSNR", Qt::AlignRight},
        {"Max SNR", "Max\nSNR", "Max\nSNR", Qt::AlignRight},
        {"Min SNR", "Min\nSNR", "Min\nSNR", Qt::AlignRight},
        {"# Assoc Points", "# Assoc\nPoints", "# Assoc\nPoints", Qt::AlignRight},
        {"# Non-Assoc Points", "# Non-Assoc\nPoints", "# Non-\nAssoc", Qt::AlignRight},
    };
    return columns;
}

std::vector<_APListData> BuildAPListRows(const CZubDoc& survey) {
    std::vector<_APListData> rows;
    for (const _APDetails& ap : survey.accessPoints) {
        rows.push_back({.apIndex = static_cast<int>(rows.size()),
                        .ssid = QString(ap.ssid).replace('\t', ' ').replace('\n', ' '),
                        .name = ap.name,
                        .mac = FormatMACWithVendor(ap.mac),
                        .channel = CZubDoc::FormatChannel(ap),
                        .rateMbps = ap.maxRateMbps,
                        .security = CZubDoc::FormatSecurity(ap.security),
                        .mode = CZubDoc::FormatProtocol(ap.protocol, ap.infrastructure)});
    }

    std::vector<qint64> snrSums(rows.size());
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsBreak() || !entry.HasWiFi())
            continue;
        for (const _APStats& reading : entry.readings) {
            if (!survey.IsAPIndex(reading.apIndex))
                continue;
            _APListData& row = rows[reading.apIndex];
            ++(reading.apIndex == entry.associatedAP ? row.assocPoints : row.nonAssocPoints);
            // A ratio against a noise that nobody measured would only be a guess.
            if (reading.noiseDbm == kNoNoiseDbm)
                continue;
            const int snr = std::max(reading.signalDbm - reading.noiseDbm, 0);
            row.minSnr = row.snrReadings == 0 ? snr : std::min(row.minSnr, snr);
            row.maxSnr = std::max(row.maxSnr, snr);
            ++row.snrReadings;
            snrSums[reading.apIndex] += snr;
        }
    }
    for (_APListData& row : rows) {
        if (const int count = row.snrReadings; count > 0)
            row.aveSnr = static_cast<int>((snrSums[row.apIndex] + count / 2) / count);
    }
    return rows;
}

std::vector<_APListData> SelectAPListRows(const std::vector<_APListData>& rows, const ReportItem& item) {
    const APFilter filter = ParseAPFilter(item.APFilterText(), static_cast<int>(rows.size()));
    std::vector<_APListData> selected;
    for (const int apIndex : filter.apIndices)
        selected.push_back(rows[apIndex]);

    const int primary = SortColumn(item.Value("PrimarySort"));
    const int secondary = SortColumn(item.Value("SecondarySort"));
    std::ranges::stable_sort(selected, [&](const _APListData& a, const _APListData& b) {
        const int order = CompareRows(a, b, primary);
        return (order != 0 ? order : CompareRows(a, b, secondary)) < 0;
    });
    return selected;
}
