#include "app/collection/CLanCard.h"

#include "app/collection/ReplayCard.h"
#include "app/collection/linux/Nl80211Card.h"

QStringList WirelessInterfaces() {
    QStringList names;
    for (const WirelessInterface& interface : ListWirelessInterfaces())
        names << interface.name;
    return names;
}

Status OpenLanCard(const QString& interfaceName, std::unique_ptr<CLanCard>& card) {
    if (const QString recording = qEnvironmentVariable(kReplayVariable); !recording.isEmpty())
        return OpenReplayCard(recording, card);
    return OpenNl80211Card(interfaceName, card);
}
