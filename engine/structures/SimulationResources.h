#pragma once

#include "engine/structures/EquipmentSpecs.h"
#include "engine/structures/Medium.h"

#include <memory>
#include <string_view>
#include <vector>

class OptionSet;
class Units;

/// The catalogue of materials and equipment, and the default volume that stands for the open space of every scene.
/// The engine's one instance is SimObject::resources(). Not locked: it is only read while a calculation runs.
class SimulationResources {
public:
    static constexpr int noVolume = -1;

    SimulationResources();
    ~SimulationResources();

    /// Builds the built-in catalogue unless it is there, and the default volume unless that is.
    void init();
    bool Clear();

    /// These also offer the name as a choice of the matching parameter.
    bool AddMedium(std::unique_ptr<Medium> medium);
    bool AddAP(std::unique_ptr<AccessPointSpec> accessPoint);
    bool AddANT(std::unique_ptr<AntennaSpec> antenna);

    /// The first entry of exactly that name, or null.
    Medium* GetMedium(std::string_view name) const;
    AccessPointSpec* GetAP(std::string_view name) const;
    AntennaSpec* GetANT(std::string_view name) const;

    std::vector<std::unique_ptr<Medium>> media;
    std::vector<std::unique_ptr<AccessPointSpec>> accessPoints;
    std::vector<std::unique_ptr<AntennaSpec>> antennas;
    /// A Volume's volId. Whoever deletes that volume sets this to noVolume.
    int defaultVolumeId = noVolume;
    Medium* defaultMedium = nullptr;
    std::unique_ptr<OptionSet> optionSet;
    std::unique_ptr<Units> units;

private:
    void AddBuiltInEntries();
};
