#pragma once

#include "app/collection/CLanCard.h"

/// An adapter that plays the scans of a CSV file with the columns "scan,mac,ssid,channel,signal_dbm", in a loop. Opened
/// again on the same recording, it goes on where it left off.
Status OpenReplayCard(const QString& path, std::unique_ptr<CLanCard>& card);
