#include "app/reports/model/DefaultTexts.h"

#include "app/document/APFilter.h"
#include "app/document/CZubDoc.h"
#include "app/reports/model/ChannelGroups.h"
#include "app/shell/base/Files.h"
#include "app/shell/base/XString.h"

namespace {

using Kind = ReportItemKind;

const QString APLabelPrefix = "AP#";

QString JoinGiven(QStringList parts, const QString& separator) {
    parts.removeAll({});
    return parts.join(separator);
}

QString ChannelText(const ReportItem& item) {
    const QString channels = JoinGiven({item.Value("Ch24GHz"), item.Value("Ch5GHz")}, ",");
    if (channels.isEmpty() && item.Value("ChannelGroups") == "All Channels")
        return "All Channels";
    return ChannelListToGroups(channels, false);
}

QString OverlapText(const ReportItem& item, const QString& text) {
    if (item.Value("HighlightOverlaps") == "None")
        return {};
    const int count = item.Number("HighlightOverlaps");
    return count > 2 ? text + QString(" (%1+)").arg(count) : text;
}

QString CoverageCaption(const ReportItem& item, const QString& overlapText, const QString& apPart) {
    const QString minimum = "Minimum Signal-to-Noise Ratio: " + item.Value("MinSNR") + "dB";
    return JoinGiven({OverlapText(item, overlapText), minimum, apPart}, "; ");
}

QString DifferenceCaption(const ReportItem& item, const QString& apPart, const CZubDoc& secondary) {
    const QString secondaryPart = DescribeAPFilter(APFilterFromLabels(item.Stored("SecondaryAPFilter")), secondary);
    const QString file = RemoveFileExt(ExtractFileName(item.Stored("SecondarySurveyFile")));
    return JoinGiven({apPart, secondaryPart}, " vs ") + (file.isEmpty() ? "" : " from " + file);
}

} // namespace

QString GetDefaultTitle(const ReportItem& item) {
    const auto noteIf = [&](const char* key, const char* value, const char* note) {
        return QString(item.Value(key) == value ? note : "");
    };
    switch (item.Kind()) {
    case Kind::Heatmap:
        return "Heatmap: " + item.Value("ValueToGraph");
    case Kind::APCoverage:
        return "AP Coverage" + noteIf("WhatToMap", "Strongest APs", " (Strongest)");
    case Kind::ChannelMap:
        return "Channel Map" + noteIf("ColorsBasedOn", "Channels", " (Channels Grouped)") + ": " + ChannelText(item);
    case Kind::DataRateMap:
        return "Data Rate Map" + noteIf("ColorsBasedOn", "Data Rates", " (Data Rates Grouped)") + ": " +
               item.Value("RateMin") + "Mbps - " + item.Value("RateMax") + "Mbps";
    case Kind::Image:
        return item.Stored("ImageFile").isEmpty() ? "Image" : ExtractFileName(item.Stored("ImageFile"));
    case Kind::TitlePage:
        return {};
    default:
        return FindItemType(item.Type()).name;
    }
}

QString GetDefaultCaption(const ReportItem& item, const CZubDoc& survey, const CZubDoc* secondary) {
    const QString apPart = DescribeAPFilter(item.APFilterText(), survey);
    switch (item.Kind()) {
    case Kind::Heatmap:
    case Kind::InterferenceHeatmap:
    case Kind::APList:
    case Kind::Overview:
        return apPart;
    case Kind::DifferenceHeatmap:
        return DifferenceCaption(item, apPart, secondary ? *secondary : survey);
    case Kind::APCoverage:
        return CoverageCaption(item, "Overlapping AP Coverages Highlighted", apPart);
    case Kind::ChannelMap:
    case Kind::DataRateMap:
        return CoverageCaption(item, "Overlapping Channels Highlighted", apPart);
    case Kind::ValueChart:
        return JoinGiven({item.Value("ValuesShown"), apPart}, "; ");
    default:
        return {};
    }
}

bool RefreshDefaultText(ReportItem item, const QString& key, const CZubDoc& survey, const CZubDoc* secondary) {
    if (!item.IsDefaulted(key))
        return false;
    item.Set(key, key == "Title" ? GetDefaultTitle(item) : GetDefaultCaption(item, survey, secondary));
    return true;
}

QString ReportItemToolTip(const ReportItem& item, const CZubDoc& survey, const CZubDoc* secondary) {
    const QString title = GetDefaultTitle(item).toHtmlEscaped();
    const QString caption = GetDefaultCaption(item, survey, secondary).toHtmlEscaped();
    if (title.isEmpty())
        return caption;
    return JoinGiven({"<h3>" + title + "</h3>", caption}, "<br>");
}

QString DescribeAPFilter(const QString& apFilter, const CZubDoc& survey) {
    if (apFilter == AllAPsFilter)
        return apFilter;
    if (XString::ToInt(apFilter) < 0)
        return ChannelListToGroups(QString(apFilter).replace("-", "Ch "), false);

    QStringList ssids;
    QHash<QString, QList<int>> selectedBySsid;
    for (const QString& field : apFilter.split(',', Qt::SkipEmptyParts)) {
        const int apIndex = XString::ToInt(field);
        if (!survey.IsAPIndex(apIndex))
            continue;
        QList<int>& selected = selectedBySsid[survey.accessPoints[apIndex].ssid];
        if (selected.isEmpty())
            ssids << survey.accessPoints[apIndex].ssid;
        if (!selected.contains(apIndex))
            selected << apIndex;
    }
    QHash<QString, int> countBySsid;
    for (const _APDetails& ap : survey.accessPoints)
        ++countBySsid[ap.ssid];

    QStringList networks;
    QStringList singles;
    for (const QString& ssid : ssids) {
        // A hidden network has no name to stand for its access points.
        if (!ssid.isEmpty() && selectedBySsid[ssid].size() == countBySsid[ssid]) {
            networks << ssid;
            continue;
        }
        for (const int apIndex : selectedBySsid[ssid])
            singles << JoinGiven({APLabelPrefix + QString::number(apIndex + 1), survey.accessPoints[apIndex].name},
                                 " ");
    }
    return (networks + singles).join(", ");
}

QString APFilterFromLabels(const QString& labels) {
    std::vector<int> indices;
    for (const QString& label : labels.split(',')) {
        if (!label.startsWith(APLabelPrefix))
            continue;
        if (const int number = XString::ToInt(label.mid(APLabelPrefix.size())); number > 0)
            indices.push_back(number - 1);
    }
    return FormatAPFilter(indices);
}

QString LabelsFromAPFilter(const QString& apFilter) {
    QStringList labels;
    for (const QString& field : apFilter.split(',', Qt::SkipEmptyParts))
        labels << APLabelPrefix + QString::number(XString::ToInt(field) + 1);
    return labels.join(',');
}
