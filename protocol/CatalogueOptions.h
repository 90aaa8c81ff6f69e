#pragma once

#include "protocol/XmlValues.h"

// Entries of the server's equipment catalogue as a client sees them. Maps are keyed by the band in MHz.

struct AccessPointOption {
    std::string brand;
    std::string name;
    std::string description;
    std::string link;
    std::string standards;
    std::vector<double> frequencyBand; ///< MHz.
    std::map<double, double> power;    ///< Watts.
    std::map<double, double> gain;     ///< dBi.
    std::vector<double> bandwidth;     ///< MHz.
    int antennaCount = -1;             ///< -1 when unknown.

    bool operator==(const AccessPointOption&) const = default;
};

struct AntennaOption {
    std::string brand;
    std::string name;
    std::string description;
    std::string link;
    std::vector<double> frequency;       ///< MHz.
    std::map<double, double> hBeamWidth; ///< Degrees; -1 is omnidirectional.
    std::map<double, double> vBeamWidth; ///< Degrees.
    std::map<double, double> gain;       ///< dBi.

    bool operator==(const AntennaOption&) const = default;
};

/// Fills the element and leaves its name alone.
bool ObjToXML(const AccessPointOption* option, tinyxml2::XMLElement* element, const char* unused = nullptr);
bool ObjToXML(const AntennaOption* option, tinyxml2::XMLElement* element, const char* unused = nullptr);

/// Replaces the texts and adds to the lists and maps.
bool ObjFromXML(AccessPointOption* option, tinyxml2::XMLElement* element, const char* unused = nullptr);
bool ObjFromXML(AntennaOption* option, tinyxml2::XMLElement* element, const char* unused = nullptr);

/// A document with the root "AP" or "ANT". False for a null option.
bool ObjToString(const AccessPointOption* option, std::string& text);
bool ObjToString(const AntennaOption* option, std::string& text);

/// False for a null option or a text that is not XML.
bool ObjFromString(AccessPointOption* option, const std::string& text);
bool ObjFromString(AntennaOption* option, const std::string& text);
