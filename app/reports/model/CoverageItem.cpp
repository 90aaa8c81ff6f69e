#include "app/reports/model/CoverageItem.h"

#include "app/shell/base/XString.h"

namespace {

QStringList Entries(const QString& list) {
    return list.split(',', Qt::SkipEmptyParts);
}

QString SingleChannels(const ReportItem& item) {
    return (Entries(item.Stored("Ch24GHz")) + Entries(item.Stored("Ch5GHz"))).join(',');
}

} // namespace

CoverageOptions ReadCoverageOptions(const ReportItem& item) {
    const ReportItemKind kind = item.Kind();
    CoverageOptions options{.apFilter = item.APFilterText(), .minSNR = item.Number("MinSNR")};
    options.surveyMap = kind == ReportItemKind::SurveyMap;
    options.labels = !options.surveyMap && item.Value("LabelAPs") != "None";
    options.strongestOnly = kind == ReportItemKind::APCoverage && item.Value("WhatToMap") == "Strongest APs";
    options.colorPerAP = kind == ReportItemKind::APCoverage || item.Value("ColorsBasedOn") == "APs";
    options.overlapThreshold = options.surveyMap ? 0 : XString::ToInt(item.Value("HighlightOverlaps"));
    if (kind == ReportItemKind::ChannelMap)
        options.channels = ParseChannelGroups(item);
    if (kind == ReportItemKind::DataRateMap) {
        options.rates = {item.Number("RateMin"), item.Number("RateMax")};
        const QString maxRatesOnly = item.Value("MaxRatesOnly").section(' ', 0, 0);
        options.rateSources = maxRatesOnly == "Yes"  ? OtherReadings
                              : maxRatesOnly == "No" ? AssociatedReadings
                                                     : AllReadings;
    }
    return options;
}

LabelMode AreaLabelMode(const ReportItem& item) {
    const QString labels = item.Value("LabelAPs");
    if (item.Kind() == ReportItemKind::APCoverage)
        return ParseLabelMode(labels);
    if (labels != "Yes")
        return LabelMode::None;
    const bool perAP = item.Value("ColorsBasedOn") == "APs";
    if (item.Kind() == ReportItemKind::ChannelMap)
        return perAP ? LabelMode::ChannelsAndAPs : LabelMode::Channels;
    return perAP ? LabelMode::DataRatesAndAPs : LabelMode::DataRates;
}

ChannelSet ParseChannelGroups(const ReportItem& item) {
    const bool bySingleChannels = item.Stored("ChannelGroups").isEmpty() && !SingleChannels(item).isEmpty();
    return ChannelsOfList(bySingleChannels ? SingleChannels(item) : item.Value("ChannelGroups"));
}

void SyncChannelGroups(ReportItem item) {
    item.Set("ChannelGroups", ChannelListToGroups(SingleChannels(item), true));
}

void SyncChannelLists(ReportItem item, bool none) {
    QStringList groups = none ? QStringList() : Entries(item.Stored("ChannelGroups"));
    groups.removeAll("None");
    const ChannelSet channels = ChannelsOfList(groups.join(','));
    const auto firstOf5GHz = channels.upper_bound(Last24GHzChannel);
    item.Set("Ch24GHz", ChannelListText({channels.begin(), firstOf5GHz}));
    item.Set("Ch5GHz", ChannelListText({firstOf5GHz, channels.end()}));
    // An empty option would stand for its default, which is all channels.
    item.Set("ChannelGroups", groups.isEmpty() ? "None" : groups.join(','));
}
