#include "engine/import/HGTCode.h"

#include "engine/geometry/Earth.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <fstream>
#include <iostream>
#include <iterator>
#include <numbers>

namespace {

constexpr double highestM = 10000.0;
/// What a tile holds where the survey measured nothing; every other value is a height, below the sea too.
constexpr int voidSample = -32768;
constexpr int side = HGTCode::samplesPerSide;
/// The samples of a side span one degree edge to edge, so one degree holds 1200 spacings.
constexpr double perDegree = 1200.0;

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

/// A count of spacings from degrees. A window edge written in decimal degrees that falls on a sample lands a hair to
/// either side of it; it is taken as on the sample.
double Spacings(double degrees) {
    const double spacings = degrees * perDegree;
    const double nearest = std::round(spacings);
    return std::abs(spacings - nearest) < 1e-6 ? nearest : spacings;
}

/// Whether a sample is a height, and that height in metres: voids and values above the highest mountain are none.
bool IsHeight(std::int16_t sample) {
    return sample != voidSample && sample <= highestM;
}

/// The entry of a table sorted by its first member that lies nearest `value`, when it lies within `reach`; the end
/// otherwise. Halfway between two, the later one.
template <class Entries>
auto Nearest(const Entries& entries, float value, double reach) {
    const auto after =
        std::ranges::lower_bound(entries, value, std::ranges::less{}, [](const auto& entry) { return entry.first; });
    auto best = after;
    if (after != entries.begin()) {
        const auto before = std::prev(after);
        if (after == entries.end() || double(value) - before->first < double(after->first) - value)
            best = before;
    }
    if (best == entries.end() || std::abs(double(best->first) - value) > reach)
        return entries.end();
    return best;
}

/// A row or column from a count of samples, in 0 to 1201; NaN gives 0.
int GridIndex(double samples) {
    if (!(samples > 0.0))
        return 0;
    return samples >= side ? side : int(samples);
}

/// The leading two or three digits.
bool Digits(const std::string& text, std::size_t at, std::size_t count, int& value) {
    if (text.size() < at + count)
        return false;
    value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i])))
            return false;
        value = value * 10 + (text[i] - '0');
    }
    return true;
}

struct Window {
    int firstRow = 0, endRow = side, firstColumn = 0, endColumn = side;
};

} // namespace

bool HGTCode::setGPSLimits(double newLongitudeMin, double newLongitudeMax, double newLatitudeMin,
                           double newLatitudeMax) {
    window = {newLongitudeMin, newLongitudeMax, newLatitudeMin, newLatitudeMax};
    return ModelBase::setGPSLimits(newLongitudeMin, newLongitudeMax, newLatitudeMin, newLatitudeMax);
}

bool HGTCode::filenameToGPS(const std::string& name, float& west1, float& west, float& south, float& north) {
    const std::size_t slash = name.rfind('/');
    const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
    int latitude = 0, longitude = 0;
    if (base.size() < 7 || !Digits(base, 1, 2, latitude) || !Digits(base, 4, 3, longitude))
        return true;
    const char northSouth = char(std::toupper(static_cast<unsigned char>(base[0])));
    const char eastWest = char(std::toupper(static_cast<unsigned char>(base[3])));
    if ((northSouth != 'N' && northSouth != 'S') || (eastWest != 'E' && eastWest != 'W'))
        return true;
    if (latitude > (northSouth == 'N' ? 89 : 90) || longitude > (eastWest == 'E' ? 179 : 180))
        return true;
    south = float(northSouth == 'N' ? latitude : -latitude);
    north = south + 1;
    west1 = float(eastWest == 'E' ? longitude - 1 : -longitude - 1);
    west = west1 + 1;
    return false;
}

bool HGTCode::ReadTile(const std::string& name, std::vector<unsigned char>& bytes, float edges[4]) {
    edges[0] = edges[1] = edges[2] = edges[3] = -1;
    if (filenameToGPS(name, edges[0], edges[1], edges[2], edges[3])) {
        std::cout << "Not a height tile name: " << name << "\n";
        return false;
    }
    std::ifstream file(name, std::ios::binary);
    if (!ReadWholeFile(file, bytes) || bytes.size() != tileBytes) {
        std::cout << "Error reading file!\nwanted: " << tileBytes << "\ngot: " << bytes.size() << "\n";
        return false;
    }
    return true;
}

bool HGTCode::loadFile(const std::string& name, bool centre) {
    if (name.size() <= 2)
        return false;
    clearFile();
    fileName = name;
    std::vector<unsigned char> bytes;
    float edges[4]; // west - 1, west, south, north
    if (!ReadTile(name, bytes, edges))
        return false;
    const double westEdge = edges[1], southEdge = edges[2], northEdge = edges[3], westMinusOne = edges[0];

    const auto [longitudeFrom, longitudeTo, latitudeFrom, latitudeTo] = window;
    if (std::ranges::any_of(window, [](double limit) { return std::isnan(limit); })) {
        std::cout << "The window of " << name << " is not a number\n";
        return false;
    }
    Window rows;
    if (longitudeFrom != longitudeTo && latitudeFrom != latitudeTo) {
        // Row r lies 1200 - r spacings north of the southern edge, column c lies c spacings east of the western one.
        rows.firstRow = GridIndex(perDegree - std::trunc(Spacings(latitudeTo - southEdge)));
        rows.endRow = GridIndex(perDegree - std::trunc(Spacings(latitudeFrom - southEdge)));
        rows.endColumn = GridIndex(std::trunc(Spacings(longitudeTo - westMinusOne)) - perDegree);
        rows.firstColumn = GridIndex(std::trunc(Spacings(longitudeFrom - westMinusOne)) - perDegree);
    }

    heightMin = heightMax = 0;
    bool first = true;
    bool rangeSet = false;
    modelObject& object = AddObject();
    const std::size_t windowRows = std::size_t(std::max(0, rows.endRow - rows.firstRow));
    const std::size_t windowColumns = std::size_t(std::max(0, rows.endColumn - rows.firstColumn));
    points.reserve(windowRows * windowColumns);
    colours.reserve(windowRows * windowColumns);
    if (windowRows > 1 && windowColumns > 1)
        object.triangles.reserve(2 * (windowRows - 1) * (windowColumns - 1));
    for (int i = rows.firstRow; i < rows.endRow; ++i) {
        const double latitude = Radians(northEdge - i / perDegree);
        Row row;
        row.reserve(windowColumns);
        for (int j = rows.firstColumn; j < rows.endColumn; ++j) {
            const double longitude = Radians(westEdge + j / perDegree);
            const std::size_t at = (std::size_t(i) * side + std::size_t(j)) * 2;
            const auto sample = static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
            double height = sample;
            if (!IsHeight(sample)) {
                height = 0;
            } else if (!rangeSet) {
                heightMin = heightMax = height;
                rangeSet = true;
            } else {
                heightMin = std::min(heightMin, height);
                heightMax = std::max(heightMax, height);
            }
            row.emplace_back(float(longitude), float(height));
            if (first) {
                longitudeMin = longitudeMax = longitude;
                latitudeMin = latitudeMax = latitude;
            } else {
                longitudeMin = std::min(longitudeMin, longitude), longitudeMax = std::max(longitudeMax, longitude);
                latitudeMin = std::min(latitudeMin, latitude), latitudeMax = std::max(latitudeMax, latitude);
            }
            const double radius = earthRadiusM + height;
            const double z = radius * std::sin(latitude);
            const double w = std::sqrt(radius * radius - z * z);
            const double x = w * std::cos(longitude), y = w * std::sin(longitude);
            const int key = i * side + j;
            points[key].set_xyz(x, y, z);
            const double shade = height == 0 ? -1 : height;
            colours[key].set_xyz(shade, shade, shade);
            WidenLimits(x, y, z, first);
            first = false;
        }
        if (!row.empty())
            AddRow(float(latitude), std::move(row));
    }
    std::cout << "i: " << rows.firstRow << " - " << rows.endRow << "\nj: " << rows.firstColumn << " - "
              << rows.endColumn << "\n";

    int key = 0;
    for (int r = rows.firstRow; r < rows.endRow - 1; ++r) {
        for (int c = rows.firstColumn; c < rows.endColumn - 1; ++c) {
            const int p = r * side + c, q = (r + 1) * side + c;
            object.triangles[key++].vertex = {p, q, q + 1};
            object.triangles[key++].vertex = {p, p + 1, q + 1};
        }
    }

    const float span = float(heightMax - heightMin);
    for (auto& [colourKey, colour] : colours) {
        if (colour.x < 1) {
            colour.set_xyz(0.3, 0.3, 0.9);
            continue;
        }
        // A flat tile has no span, and takes the colour of its top.
        const float t = span > 0 ? (float(colour.x) - float(heightMin)) / span : 1.0F;
        colour.set_xyz(0.6F * t, t, 0.6F * t);
    }
    if (centre && !first)
        CentreOnOwnLimits();
    resetPointCounters();
    return true;
}

void HGTCode::AddRow(float latitude, Row row) {
    const auto found = std::ranges::lower_bound(heightTable, latitude, std::ranges::less{},
                                                [](const auto& entry) { return entry.first; });
    if (found == heightTable.end() || found->first != latitude) {
        heightTable.emplace(found, latitude, std::move(row));
        return;
    }
    // Both are sorted by longitude; a new sample replaces an old one at the same longitude.
    Row merged;
    merged.reserve(found->second.size() + row.size());
    auto old = found->second.begin();
    for (const auto& sample : row) {
        while (old != found->second.end() && old->first < sample.first)
            merged.push_back(*old++);
        if (old != found->second.end() && old->first == sample.first)
            ++old;
        merged.push_back(sample);
    }
    merged.insert(merged.end(), old, found->second.end());
    found->second = std::move(merged);
}

bool HGTCode::getHeightAtGPS(float longitude, float latitude, float& height) const {
    // A sample stands for the square of one spacing about it, so half a spacing is as far as it reaches.
    const double reach = Radians(0.5 / perDegree);
    const auto row = Nearest(heightTable, latitude, reach);
    if (row == heightTable.end())
        return false;
    const auto sample = Nearest(row->second, longitude, reach);
    if (sample == row->second.end())
        return false;
    height = sample->second;
    return true;
}

bool HGTCode::loadFile_basic(const std::string& name, bool /*centre*/) {
    if (name.size() <= 2)
        return false;
    clearFile();
    fileName = name;
    std::vector<unsigned char> bytes;
    float edges[4];
    if (!ReadTile(name, bytes, edges))
        return false;
    const auto [longitudeFrom, longitudeTo, latitudeFrom, latitudeTo] = window;
    Window rows;
    if (longitudeFrom != longitudeTo && latitudeFrom != latitudeTo) {
        rows.firstRow = GridIndex(std::trunc(Spacings(longitudeFrom - edges[0])));
        rows.endRow = GridIndex(std::trunc(Spacings(longitudeTo - edges[0])));
        rows.firstColumn = GridIndex(std::trunc(Spacings(latitudeFrom - edges[2])));
        rows.endColumn = GridIndex(std::trunc(Spacings(latitudeTo - edges[2])));
    }
    for (int i = rows.firstRow; i < rows.endRow; ++i) {
        for (int j = rows.firstColumn; j < rows.endColumn; ++j) {
            const std::size_t at = (std::size_t(i) * side + std::size_t(j)) * 2;
            const auto sample = static_cast<std::int16_t>(bytes[at] << 8 | bytes[at + 1]);
            const float height = sample;
            std::cout << "(b0, b1, hgt_short, hgt, hgt) = (" << int(bytes[at]) << ", " << int(bytes[at + 1]) << ", "
                      << sample << ", " << height << ", " << (IsHeight(sample) ? height : 0.0F) << ")\n ";
        }
    }
    return true;
}
