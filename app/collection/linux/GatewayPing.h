#pragma once

#include <QString>

#include <optional>
#include <stop_token>

/// The IPv4 address, in network byte order, of the interface's default gateway, given the text of /proc/net/route.
std::optional<quint32> FindGateway(const QString& routeTable, const QString& interfaceName);

/// Whole milliseconds, rounded up so that a reply never reads as 0. An echo that is lost counts as the full second that
/// it is waited for. Nothing when the system allows us no ICMP socket.
std::optional<int> PingMs(quint32 address, const QString& interfaceName, std::stop_token stop);
