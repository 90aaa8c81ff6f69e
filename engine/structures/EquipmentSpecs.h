#pragma once

#include "engine/objects/Component.h"

#include <map>
#include <string>
#include <vector>

/// A figure for each band, keyed by its frequency in MHz.
using ByBand = std::map<double, double>;

/// A model in the equipment catalogue; the object's name is the model's. The figures are only shown to the client:
/// they are not saved, and no calculation reads them.
class EquipmentSpec : public Component {
public:
    bool Empty() override;
    bool FromXml(CElement* element) override;
    bool ToXml(CElement* element, bool compact) override;
    using Component::SetActions;
    bool SetActions() { return true; }
    Action* ReceiveAction(const std::string&, eActionSource, int) override { return nullptr; }

    std::string brand;
    std::string description;
    std::string link;
    /// The bands, in MHz.
    std::vector<double> frequency;
    /// dBi
    ByBand gain;

protected:
    EquipmentSpec(const char* type, const char* componentType, const char* modelName);

private:
    const char* m_componentType;
};

class AntennaSpec : public EquipmentSpec {
public:
    static constexpr double omnidirectional = -1.0;

    explicit AntennaSpec(const char* modelName = nullptr) : EquipmentSpec("AntennaSpec", "Antenna", modelName) {}

    /// Degrees, or omnidirectional.
    ByBand hBeamWidth;
    ByBand vBeamWidth;
};

class AccessPointSpec : public EquipmentSpec {
public:
    static constexpr int notGiven = -1;

    explicit AccessPointSpec(const char* modelName = nullptr)
        : EquipmentSpec("AccessPointSpec", "AccessPoint", modelName) {}

    std::string standards;
    /// The channel widths, in MHz.
    std::vector<double> bandwidth;
    std::string radiationPattern;
    int antennas = notGiven;
    std::string mimo;
    /// Watts
    ByBand power;
};
