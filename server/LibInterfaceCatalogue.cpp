#include "engine/base/NumberText.h"
#include "engine/structures/SimulationResources.h"
#include "protocol/Log.h"
#include "server/LibInterface.h"

namespace {

template <class Entry, class Result, class Describe>
bool Append(const char* getter, const std::vector<std::unique_ptr<Entry>>& entries, std::vector<Result>& results,
            Describe describe) {
    Log::log(OUTPUT_INFO) << "LibInterface::" << getter << "() - \n";
    for (const auto& entry : entries)
        results.push_back(describe(*entry));
    return true;
}

std::string NameOf(const SimObject& entry) {
    return entry.GetName();
}

std::string Line(const char* label, const std::string& value) {
    return std::string(label) + " = " + value + "\n";
}

std::string MegahertzLine(const char* label, const std::vector<double>& values) {
    std::string text;
    for (const double value : values)
        text += FormatGeneral(value) + "MHz, ";
    return Line(label, text);
}

std::string ByBandLine(const char* label, const ByBand& figures, const char* unit) {
    std::string text;
    for (const auto& [band, value] : figures)
        text += FormatGeneral(value) + unit + "@" + FormatGeneral(band) + "MHz, ";
    return Line(label, text);
}

std::string HeadLines(const EquipmentSpec& spec) {
    return Line("brand", spec.brand) + Line("name", spec.GetName()) + Line("description", spec.description) +
           Line("link", spec.link);
}

/// Clients know these texts as they are spelt.
std::string DescribeMedium(const Medium& medium) {
    std::string text = "material " + medium.GetName() + " details from ITU documentation: \n";
    text += Line("ralative permittivity a",
                 FormatGeneral(medium.permittivityA) + " , b =" + FormatGeneral(medium.permittivityB));
    text += Line("ralative permeability a", FormatGeneral(medium.permeability));
    text +=
        Line("condictivity c", FormatGeneral(medium.conductivityC) + " , d =" + FormatGeneral(medium.conductivityD));
    return text;
}

std::string DescribeAccessPoint(const AccessPointSpec& spec) {
    return HeadLines(spec) + Line("standards", spec.standards) + MegahertzLine("frequency", spec.frequency) +
           MegahertzLine("bandwidth", spec.bandwidth) + Line("radiationPattern", spec.radiationPattern) +
           Line("antennas", std::to_string(spec.antennas)) + Line("mimo", spec.mimo) +
           ByBandLine("gain", spec.gain, "dBi");
}

std::string DescribeAntenna(const AntennaSpec& spec) {
    return HeadLines(spec) + MegahertzLine("frequency", spec.frequency) +
           ByBandLine("hBeamWidth", spec.hBeamWidth, "deg") + ByBandLine("vBeamWidth", spec.vBeamWidth, "deg") +
           ByBandLine("gain", spec.gain, "dBi");
}

AccessPointOption OfferAccessPoint(const AccessPointSpec& spec) {
    return {.brand = spec.brand,
            .name = spec.GetName(),
            .description = spec.description,
            .link = spec.link,
            .standards = spec.standards,
            .frequencyBand = spec.frequency,
            .power = spec.power,
            .gain = spec.gain,
            .bandwidth = spec.bandwidth,
            .antennaCount = spec.antennas};
}

AntennaOption OfferAntenna(const AntennaSpec& spec) {
    return {.brand = spec.brand,
            .name = spec.GetName(),
            .description = spec.description,
            .link = spec.link,
            .frequency = spec.frequency,
            .hBeamWidth = spec.hBeamWidth,
            .vBeamWidth = spec.vBeamWidth,
            .gain = spec.gain};
}

} // namespace

bool LibInterface::GetMaterialNames(std::vector<std::string>& names) const {
    return Append("GetMaterialNames", SimObject::resources().media, names, NameOf);
}

bool LibInterface::GetMaterialDescriptions(std::vector<std::string>& descriptions) const {
    return Append("GetMaterialDescriptions", SimObject::resources().media, descriptions, DescribeMedium);
}

bool LibInterface::GetAPNames(std::vector<std::string>& names) const {
    return Append("GetAPNames", SimObject::resources().accessPoints, names, NameOf);
}

bool LibInterface::GetAPDescriptions(std::vector<std::string>& descriptions) const {
    return Append("GetAPDescriptions", SimObject::resources().accessPoints, descriptions, DescribeAccessPoint);
}

bool LibInterface::GetAPOptions(std::vector<AccessPointOption>& options) const {
    return Append("GetAPOptions", SimObject::resources().accessPoints, options, OfferAccessPoint);
}

bool LibInterface::GetAntennaNames(std::vector<std::string>& names) const {
    return Append("GetAntennaNames", SimObject::resources().antennas, names, NameOf);
}

bool LibInterface::GetAntennaDescriptions(std::vector<std::string>& descriptions) const {
    return Append("GetAntennaDescriptions", SimObject::resources().antennas, descriptions, DescribeAntenna);
}

bool LibInterface::GetAntennaOptions(std::vector<AntennaOption>& options) const {
    return Append("GetAntennaOptions", SimObject::resources().antennas, options, OfferAntenna);
}

const char* LibInterface::GetVersion() {
    Log::log(OUTPUT_INFO) << "LibInterface::GetVersion() - \n";
    return "Kestrane_Voxtra_00.10.05";
}
