#pragma once

#include "protocol/CatalogueOptions.h"
#include "protocol/MessageCodes.h"

class ClientServerMessage;

/// What a server has answered to a client's questions so far.
struct ServerReplies {
    std::string libVersion;
    std::vector<std::string> materialNameList;
    std::vector<std::string> materialDescriptionList;
    std::vector<std::string> apNameList;
    std::vector<std::string> apDescriptionList;
    std::vector<std::string> antennaNameList;
    std::vector<std::string> antennaDescriptionList;
    std::vector<AccessPointOption> apOptions;
    std::vector<AntennaOption> antennaOptions;
    std::string dataLocation;
    std::vector<std::string> errorList;
    std::string lastError;

    /// Every code that a client may ask for, in the order in which it asks.
    static std::vector<eMsg> Codes();

    /// Takes in a reply. Options are appended; everything else is replaced.
    void Store(const ClientServerMessage& reply);
};
