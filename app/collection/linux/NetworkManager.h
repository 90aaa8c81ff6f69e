#pragma once

#include "app/shell/base/Status.h"

#include <QDBusConnection>

#include <stop_token>

/// Asks NetworkManager, which has the right that ordinary users lack, to scan on the interface. Older versions
/// refuse while a scan is under way; that is no failure, but `accepted` is false.
Status RequestScanFromNetworkManager(const QDBusConnection& bus, const QString& interfaceName, std::stop_token stop,
                                     bool& accepted);
