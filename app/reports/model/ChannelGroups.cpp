#include "app/reports/model/ChannelGroups.h"

#include <QStringList>

namespace {

struct ChannelRun {
    int first;
    int last;
    int step;
};

ChannelSet Channels(std::initializer_list<ChannelRun> runs) {
    ChannelSet channels;
    for (const ChannelRun& run : runs) {
        for (int channel = run.first; channel <= run.last; channel += run.step)
            channels.insert(channel);
    }
    return channels;
}

struct ChannelGroup {
    QString name;
    ChannelSet channels;
};

/// A group comes before those it contains, so that the widest name is tried first.
const std::vector<ChannelGroup>& Groups() {
    constexpr ChannelRun all24{1, 13, 1};
    constexpr ChannelRun america24{1, 11, 1};
    constexpr ChannelRun legacy5{34, 46, 4};
    constexpr ChannelRun low5{36, 64, 4};
    constexpr ChannelRun middle5{100, 140, 4};
    constexpr ChannelRun high5{149, 165, 4};
    static const std::vector<ChannelGroup> groups = {
        {"All Channels", Channels({all24, legacy5, low5, middle5, high5})},
        {"All 2.4GHz", Channels({all24})},
        {"All 5GHz", Channels({legacy5, low5, middle5, high5})},
        {"All US/CA 2.4GHz,All US/CA 5GHz", Channels({america24, low5, middle5, high5})},
        {"All US/CA 2.4GHz", Channels({america24})},
        {"All US/CA 5GHz", Channels({low5, middle5, high5})},
        {"All EU 2.4GHz,All EU 5GHz", Channels({all24, low5, middle5})},
        {"All EU 2.4GHz", Channels({all24})},
        {"All EU 5GHz", Channels({low5, middle5})},
    };
    return groups;
}

} // namespace

ChannelSet ChannelsOfGroup(const QString& entry) {
    if (entry.isEmpty() || entry == "None")
        return {};
    const auto group = std::ranges::find(Groups(), entry, &ChannelGroup::name);
    if (group != Groups().end())
        return group->channels;
    return {entry.midRef(QStringLiteral("Ch ").size()).toInt()};
}

ChannelSet ChannelsOfList(const QString& entries) {
    ChannelSet channels;
    for (const QString& entry : entries.split(','))
        channels.merge(ChannelsOfGroup(entry));
    return channels;
}

QString ChannelListText(const ChannelSet& channels) {
    QStringList entries;
    for (const int channel : channels)
        entries << QString("Ch %1").arg(channel);
    return entries.join(',');
}

QString ChannelListToGroups(const QString& channels, bool exact) {
    ChannelSet remaining = ChannelsOfList(channels);
    if (remaining.empty())
        return "None";
    if (exact) {
        const auto group = std::ranges::find(Groups(), remaining, &ChannelGroup::channels);
        return group == Groups().end() ? QString() : group->name;
    }
    QStringList parts;
    for (const ChannelGroup& group : Groups()) {
        if (!std::ranges::includes(remaining, group.channels))
            continue;
        parts << group.name;
        std::erase_if(remaining, [&](int channel) { return group.channels.contains(channel); });
    }
    if (!remaining.empty())
        parts << ChannelListText(remaining);
    return parts.join(',');
}
