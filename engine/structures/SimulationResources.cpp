#include "engine/structures/SimulationResources.h"

#include "engine/objects/OptionSet.h"
#include "engine/objects/Units.h"
#include "engine/surfaces/Volume.h"

#include <algorithm>

namespace {

template <class Entry>
bool Add(std::vector<std::unique_ptr<Entry>>& list, std::unique_ptr<Entry> entry, eParamName chosenBy) {
    // The choices outlive the catalogue, which may be built more than once.
    std::vector<std::string>& choices = Parameter::paramStringOptions()[chosenBy];
    if (std::ranges::find(choices, entry->GetName()) == choices.end())
        choices.push_back(entry->GetName());
    list.push_back(std::move(entry));
    return true;
}

template <class Entry>
Entry* Find(const std::vector<std::unique_ptr<Entry>>& list, std::string_view name) {
    const auto found = std::ranges::find_if(list, [name](const auto& entry) { return entry->TestName(name); });
    return found == list.end() ? nullptr : found->get();
}

} // namespace

SimulationResources& SimObject::resources() {
    // Never destroyed, so nothing depends on the order in which the process takes its statics down.
    static auto* const catalogue = new SimulationResources;
    return *catalogue;
}

SimulationResources::SimulationResources()
    : optionSet(std::make_unique<OptionSet>()), units(std::make_unique<Units>()) {}

SimulationResources::~SimulationResources() {
    Clear();
}

void SimulationResources::init() {
    if (media.empty())
        AddBuiltInEntries();
    if (Volume::GetVolumeFromId(defaultVolumeId))
        return;
    // The volume is found, and in the end deleted, through its id.
    auto* volume = new Volume;
    defaultVolumeId = volume->volId;
    volume->Initialize();
    volume->SetMedium(defaultMedium);
    volume->SetName("lab");
}

bool SimulationResources::Clear() {
    delete Volume::GetVolumeFromId(defaultVolumeId);
    defaultVolumeId = noVolume;
    defaultMedium = nullptr;
    media.clear();
    accessPoints.clear();
    antennas.clear();
    optionSet.reset();
    units.reset();
    return true;
}

bool SimulationResources::AddMedium(std::unique_ptr<Medium> medium) {
    return Add(media, std::move(medium), PN_MED);
}

bool SimulationResources::AddAP(std::unique_ptr<AccessPointSpec> accessPoint) {
    return Add(accessPoints, std::move(accessPoint), PN_APSPEC);
}

bool SimulationResources::AddANT(std::unique_ptr<AntennaSpec> antenna) {
    return Add(antennas, std::move(antenna), PN_ANTSPEC);
}

Medium* SimulationResources::GetMedium(std::string_view name) const {
    return Find(media, name);
}

AccessPointSpec* SimulationResources::GetAP(std::string_view name) const {
    return Find(accessPoints, name);
}

AntennaSpec* SimulationResources::GetANT(std::string_view name) const {
    return Find(antennas, name);
}
