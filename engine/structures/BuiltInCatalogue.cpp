#include "engine/structures/SimulationResources.h"

#include <cmath>

namespace {

constexpr double bandsMhz[] = {2400.0, 5000.0};

struct MediumRow {
    const char* name;
    double a;
    double b;
    double c;
    double d;
};

/// Table 3 of ITU-R P.2040-1. Clients choose by these names; the first is the default medium.
constexpr MediumRow mediumRows[] = {
    {"Vacuum/ air", 1.0, 0.0, 0.0, 0.0},
    {"Concrete (ITU)", 5.31, 0.0, 0.0326, 0.8095},
    {"Brick (ITU)", 3.75, 0.0, 0.038, 0.0},
    {"Plasterboard (ITU)", 2.94, 0.0, 0.0116, 0.7076},
    {"Wood (ITU)", 1.99, 0.0, 0.0047, 1.0718},
    {"Glass (ITU)", 6.27, 0.0, 0.0043, 1.1925},
    {"Ceiling board (ITU)", 1.5, 0.0, 0.0005, 1.1634},
    {"Chipboard (ITU)", 2.58, 0.0, 0.0217, 0.78},
    {"Floorboard (ITU)", 3.66, 0.0, 0.0044, 1.3515},
    {"Metal (ITU)", 1.0, 0.0, 1e7, 0.0},
    {"Very dry ground (ITU)", 3.0, 0.0, 0.00015, 2.52},
    {"Medium dry ground (ITU)", 15.0, -0.1, 0.035, 1.63},
    {"Wet ground (ITU)", 30.0, -0.4, 0.15, 1.3},
};

/// Figures for as many of the bands as there are values.
using PerBand = std::vector<double>;

struct AccessPointRow {
    const char* name;
    const char* brand;
    const char* description;
    std::vector<double> bandwidthsMhz;
    int antennas;
    const char* mimo;
    PerBand powerBelsAboveMilliwatt;
    PerBand gainDbi;
    const char* standards = "802.11a/b/g/n/ac";
};

struct AntennaRow {
    const char* name;
    const char* brand;
    const char* description;
    PerBand gainDbi;
    PerBand horizontalDegrees;
    PerBand verticalDegrees;
};

// clang-format off
std::vector<AccessPointRow> AccessPointRows() {
    constexpr int notGiven = AccessPointSpec::notGiven;
    return {
        {"Cisco Aironet 1815i Access Point", "Cisco",
         "Ideal for small and medium-sized networks, the Cisco® Aironet® 1815i Access Point brings a full slate of "
         "Cisco high-performance functionality to the enterprise environment.",
         {20, 40, 80}, notGiven, "2x2 su/mu mimo", {2.0, 2.0}, {2, 4}},
        {"Aruba 340 Series AP-345", "Aruba",
         "High performance 802.11ac Wave 2 with dual 5GHz radios and multi-gig Ethernet support",
         {}, notGiven, "4,4x4 mimo", {2.4, 2.4}, {5.8, 5.6}},
        {"Cisco Small Bussiness 100 series", "Cisco", "Ideal for small and medium-sized businesses",
         {20, 40, 80}, notGiven, "2x2 mimo", {1.8, 1.8}, {4.02, 5.63}},
        {"Aruba 303 Series", "Aruba", "Enterprise AP",
         {20, 40, 80}, 2, "2x2 su/mu mimo", {2.1, 2.1}, {2.1, 5.7}},
        {"Aruba 200 series", "Aruba", "Medium density enterprise WI-FI environments",
         {20, 40, 80}, 4, "2x2 mimo", {2.1, 2.1}, {4, 6}},
        {"Ruckus R300", "Ruckus", "Small Businesses",
         {20, 40}, notGiven, "2x2:2", {2.6, 2.6}, {6, 6}, "802.11a/b/g/n"},
        {"Ruckus H510", "Ruckus", "Hospitality & residential",
         {20, 40, 80}, notGiven, "2x2 su/mu mimo", {1.8, 2.2}, {4, 4}},
        {"Ruckus R720", "Ruckus", "High density enterprise, multigig backhaul capacity",
         {20, 40, 80, 160}, notGiven, "4x4 su/mu mimo", {2.8, 2.8}, {3, 3}},
        {"Aerohive AP250", "Aerohive", "High denisty, high capacity networks",
         {}, 8, "3x3 mimo", {2.0, 2.0}, {}},
        {"Aerohive AP550", "Aerohive", "High performance",
         {}, 12, "4x4 mimo", {2.1, 2.1}, {}},
        {"Aerohive AP150W", "Aerohive", "Hotels, cruisse ships, residentials halls etc",
         {}, 5, "3x3:3 su-mimo 2x2:2 mu-mimo", {2.0, 2.0}, {}},
        {"dlink DAP-2610", "dlink", "Small to medium business AC wave 2",
         {}, 2, "mu-mimo", {2.0, 2.0}, {3, 3}},
        {"dlink DAP-1665", "dlink", "Small network AC Wave 2",
         {}, 2, "mu-mimo", {0.3, 0.5}, {3, 3}},
    };
}

std::vector<AntennaRow> AntennaRows() {
    constexpr double omni = AntennaSpec::omnidirectional;
    return {
        {"AP-ANT-1W", "Aruba",
         "The AP-ANT-1W is a high-performance, dual band, omnidirectional, indoor antenna ideally designed for "
         "multifunction access points that require an omnidirectional coverage pattern for WLAN service delivery or "
         "air monitoring on both the 2.4 GHz and 5 GHz bands.",
         {3.8, 5.8}, {omni, omni}, {50, 25}},
        {"ANT-4x4-D608", "Aruba",
         "ANT-4x4-D608 is a multi polarized antenna with 60° H x 60° V beamwidths. This antenna is well suited for "
         "2.4 and 5 GHz sector coverage for access.",
         {7.7, 7.5}, {60, 60}, {60, 60}},
        {"AT-0505-DP01", "Ruckus",
         "Indoor Antenna, panel, dual-band 2.4/5GHz, 5dBi, 2x2, dual-polarity RP-SMA (for 7372-E)",
         {5, 5}, {120, 120}, {60, 60}},
        {"AT-0005-VP", "Ruckus", "One 2.4GHz omni-directional antenna, vertically polarized, 5dBi",
         {5.5}, {omni}, {32}},
        {"ANT24-1800", "D-link", "2.4GHz Outdoor 18dBi High Gain Directional Panel Antenna",
         {18}, {15}, {15}},
        {"ANT70-0800", "D-link", "DUAL BAND 2.4GHZ & 5GHZ 8DBI OMNI-DIRECTIONAL OUTDOOR ANTENNA",
         {8, 10}, {omni, omni}, {13, 13}},
    };
}
// clang-format on

ByBand KeyedByBand(const PerBand& figures) {
    ByBand keyed;
    for (std::size_t i = 0; i < figures.size(); ++i)
        keyed[bandsMhz[i]] = figures[i];
    return keyed;
}

template <class Spec, class Row>
std::unique_ptr<Spec> MakeSpec(const Row& row, std::size_t bandCount) {
    auto spec = std::make_unique<Spec>(row.name);
    spec->Initialize();
    spec->brand = row.brand;
    spec->description = row.description;
    spec->frequency.assign(bandsMhz, bandsMhz + bandCount);
    spec->gain = KeyedByBand(row.gainDbi);
    return spec;
}

} // namespace

void SimulationResources::AddBuiltInEntries() {
    for (const MediumRow& row : mediumRows) {
        auto medium = std::make_unique<Medium>(row.name);
        medium->Initialize();
        medium->SetRelPtPbCond(row.a, row.b, 1.0, row.c, row.d);
        AddMedium(std::move(medium));
    }
    defaultMedium = media.front().get();

    for (const AccessPointRow& row : AccessPointRows()) {
        auto spec = MakeSpec<AccessPointSpec>(row, std::size(bandsMhz));
        spec->standards = row.standards;
        spec->bandwidth = row.bandwidthsMhz;
        spec->antennas = row.antennas;
        spec->mimo = row.mimo;
        for (const auto& [band, bels] : KeyedByBand(row.powerBelsAboveMilliwatt))
            spec->power[band] = std::pow(10.0, bels) * 0.001;
        AddAP(std::move(spec));
    }

    for (const AntennaRow& row : AntennaRows()) {
        auto spec = MakeSpec<AntennaSpec>(row, row.gainDbi.size());
        spec->hBeamWidth = KeyedByBand(row.horizontalDegrees);
        spec->vBeamWidth = KeyedByBand(row.verticalDegrees);
        AddANT(std::move(spec));
    }
}
