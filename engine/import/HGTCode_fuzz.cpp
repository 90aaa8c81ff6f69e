// Feeds every input to the height tile reader: the tile's name, the window to read and the samples come from the
// input, and each model read is held to what the importer takes for granted (triangles name points that are there,
// points are finite numbers, the walk meets each triangle once). The tile is loaded a second time with the window
// moved by half its size, so that rows already held are merged, and the height table is asked for the window's
// corners. Built by the "fuzz" preset, with clang under the address and undefined-behaviour sanitizers:
//
//   cmake --preset fuzz
//   cmake --build build-fuzz --target HGTCode_fuzz
//   mkdir -p corpus && build-fuzz/bin/HGTCode_fuzz corpus engine/import/fuzz-seeds/hgt -timeout=1 -rss_limit_mb=2048
//
// An input is laid out as
//   byte 0      bit 0 south, bit 1 west, bit 2 lower-case letters, bit 3 a file one byte short of a tile
//   byte 1      degrees of latitude, 0 to 99 (those above 90 are no tile)
//   bytes 2-3   degrees of longitude, 0 to 999, little-endian (those above 180 are no tile)
//   bytes 4-35  the window: longitude minimum and maximum, latitude minimum and maximum, as doubles in the machine's
//               byte order, in degrees
//   the rest    samples (big-endian, as in a tile), repeated to fill the tile; none gives a tile of zeros.
// A whole tile is 1201 x 1201 samples, which is more than an input may take long: a window wider than 1/20 degree is
// narrowed to that from its lower edge, one of no width gets that width, and edges far off the tile are brought to
// within a degree of it. A window with a NaN is passed as it stands, since the reader refuses it.
//
// The seeds are tiles of the sea, of land with voids and heights above the highest mountain, of a slope, and windows
// on edges, on samples, reversed, and reaching past the tile. Each input goes through a file of this process's own
// under /tmp.

#include "engine/import/HGTCode.h"
#include "engine/import/ModelFiles_fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr double widestWindow = 0.05;

struct Tile {
    std::string name;
    double west = 0, south = 0;
};

Tile TileOf(const std::uint8_t* head) {
    const bool south = head[0] & 1, west = head[0] & 2, lower = head[0] & 4;
    const int latitude = head[1] % 100;
    const int longitude = (head[2] | head[3] << 8) % 1000;
    char name[16];
    std::snprintf(name, sizeof name, "%c%02d%c%03d.hgt", south ? 'S' : 'N', latitude, west ? 'W' : 'E', longitude);
    if (lower)
        std::transform(name, name + 7, name, [](char c) { return char(std::tolower(c)); });
    return {name, west ? -longitude : double(longitude), south ? -latitude : double(latitude)};
}

void Narrow(double& from, double& to, double edge) {
    if (std::isnan(from) || std::isnan(to))
        return;
    from = std::clamp(from, edge - 1, edge + 2);
    to = std::clamp(to, edge - 1, edge + 2);
    if (to - from > widestWindow || to == from)
        to = from + widestWindow;
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

void Load(HGTCode& model, const std::string& path, const std::array<double, 4>& window) {
    model.setGPSLimits(window[0], window[1], window[2], window[3]);
    model.loadFile(path, false);
    fuzz::CheckModel(model, fuzz::Normals::Unchecked);
    float height = 0;
    model.getHeightAtGPS(float(Radians(window[0])), float(Radians(window[2])), height);
    model.getHeightAtGPS(float(Radians(window[1])), float(Radians(window[3])), height);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The reader reports each load on the standard output.
    if (!std::freopen("/dev/null", "w", stdout))
        return 1;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t headBytes = 4 + 4 * sizeof(double);
    if (size < headBytes)
        return 0;
    const Tile tile = TileOf(data);
    std::array<double, 4> window;
    std::memcpy(window.data(), data + 4, sizeof window);
    Narrow(window[0], window[1], tile.west);
    Narrow(window[2], window[3], tile.south);

    static std::vector<std::uint8_t> bytes(HGTCode::tileBytes);
    const std::size_t samples = size - headBytes;
    if (samples == 0) {
        std::fill(bytes.begin(), bytes.end(), 0);
    } else {
        // The samples once, then the filled part copied after itself until the tile is full.
        std::size_t filled = std::min(samples, bytes.size());
        std::memcpy(bytes.data(), data + headBytes, filled);
        while (filled < bytes.size()) {
            const std::size_t copied = std::min(filled, bytes.size() - filled);
            std::memcpy(bytes.data() + filled, bytes.data(), copied);
            filled += copied;
        }
    }
    const std::size_t fileBytes = data[0] & 8 ? bytes.size() - 1 : bytes.size();

    // The reader reads the tile's place from the name, so each tile gets a folder of this process's own.
    static const fuzz::ScratchPath folder("");
    [[maybe_unused]] static const int made = mkdir(folder.path.c_str(), 0700);
    const std::string path = folder.path + "/" + tile.name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(fileBytes));

    HGTCode model;
    Load(model, path, window);
    const double across = (window[1] - window[0]) / 2, up = (window[3] - window[2]) / 2;
    std::array<double, 4> moved{window[0] + across, window[1] + across, window[2] + up, window[3] + up};
    // Moved by half of a window a few units of the last place wide, its edges can round to one value, and a window of
    // no width is the whole tile.
    Narrow(moved[0], moved[1], tile.west);
    Narrow(moved[2], moved[3], tile.south);
    Load(model, path, moved);
    std::remove(path.c_str());
    return 0;
}
