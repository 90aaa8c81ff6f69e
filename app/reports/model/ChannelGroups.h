#pragma once

#include <QString>

#include <set>

using ChannelSet = std::set<int>;

/// The highest channel number that counts as 2.4 GHz in a channel map's options.
constexpr int Last24GHzChannel = 13;

/// The channels that one entry of a channel map's options names: a group such as "All EU 5GHz", a single "Ch 36", or
/// nothing for "None".
ChannelSet ChannelsOfGroup(const QString& entry);

/// The channels of all entries of a comma-separated list.
ChannelSet ChannelsOfList(const QString& entries);

/// "Ch 1,Ch 6,Ch 11".
QString ChannelListText(const ChannelSet& channels);

/// Names a list of channels by the groups it holds, followed by the channels left over; "None" for an empty list.
/// With `exact` the result is empty unless the channels are just those of one group.
QString ChannelListToGroups(const QString& channels, bool exact);
