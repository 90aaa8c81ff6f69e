#pragma once

#include "app/collection/CLanCard.h"

struct WirelessInterface {
    QString name;
    int index = 0;
};

/// Those that can be a client of a network, by name.
std::vector<WirelessInterface> ListWirelessInterfaces();

/// An empty name takes the first interface.
Status OpenNl80211Card(const QString& interfaceName, std::unique_ptr<CLanCard>& card);
