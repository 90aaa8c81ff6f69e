#include "engine/import/OSMCode.h"

#include "engine/base/XmlScan.h"
#include "engine/base/XmlWrapper.h"
#include "engine/geometry/Earth.h"
#include "engine/import/HGTCode.h"
#include "engine/import/TextNumbers.h"

#include <tinyxml.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iostream>
#include <numbers>
#include <unordered_set>

namespace {

constexpr double metresPerLevel = 4.0;
/// What a way of land cover or a road rises by.
constexpr double groundCoverM = 0.1;
constexpr double defaultBuildingM = 6.0;
/// More storeys than any building has; a larger count is taken as this.
constexpr double mostLevels = 1000.0;

struct BuildingHeight {
    const char* value;
    double heightM;
};
constexpr BuildingHeight buildingHeights[] = {
    {"yes", 4.0},   {"industrial", 10.0}, {"hangar", 10.0}, {"commercial", 6.0}, {"garage", 6.0},
    {"house", 4.0}, {"church", 12.0},     {"office", 4.0},  {"public", 4.0},
};

std::string_view Text(const char* attribute) {
    return attribute ? std::string_view(attribute) : std::string_view();
}

/// A height beyond this is no building's: taken as it stands, a roof would leave the range of numbers.
constexpr double highestTaggedM = 10000.0;

/// The number at the start of a value ("12.5 m" is 12.5), 0 when there is none or it does not fit.
double LeadingReal(std::string_view text) {
    const std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos)
        return 0.0;
    text.remove_prefix(start);
    if (text.starts_with('+'))
        text.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && std::isfinite(value) ? value : 0.0;
}

/// A "height" or "min_height" value in metres; 0, as for no number, beyond the highest.
double TaggedHeight(std::string_view text) {
    const double metres = LeadingReal(text);
    return std::abs(metres) <= highestTaggedM ? metres : 0.0;
}

void PlaceOnSphere(point& target, double longitude, double latitude, double radius) {
    const double z = radius * std::sin(latitude);
    const double w = std::sqrt(std::max(0.0, radius * radius - z * z));
    target.x = w * std::cos(longitude);
    target.y = w * std::sin(longitude);
    target.z = z;
}

} // namespace

bool OSMCode::Parse(const std::string& name, Purpose purpose, KeyedTable<OSMWay>& ways) {
    clearFile();
    fileName = name;
    nodeIds.clear();
    xMin = xMax = yMin = yMax = zMin = zMax = 0;
    longitudeMin = longitudeMax = latitudeMin = latitudeMax = 0;

    std::ifstream file(name, std::ios::binary);
    std::string text;
    if (!ReadWholeFile(file, text))
        return false;
    // TinyXML recurses once a level and takes some cut texts for whole ones.
    const XmlScan scan = ScanXml(text.c_str());
    if (scan.depth > XmlWrapper::maxDepth || scan.rootEnd == 0)
        return false;
    TiXmlDocument document;
    document.Parse(std::string(text.c_str(), scan.rootEnd).c_str(), nullptr, TIXML_ENCODING_UNKNOWN);
    const TiXmlElement* root = document.RootElement();
    if (document.Error() || !root)
        return false;

    int nodeCount = 0;
    int wayCount = 0;
    int cutOff = 0;
    bool firstNode = true;
    for (const TiXmlElement* element = root->FirstChildElement(); element; element = element->NextSiblingElement()) {
        if (element->ValueStr() == "way") {
            cutOff += !ReadWay(*element, purpose, wayCount++, ways);
            continue;
        }
        if (element->ValueStr() != "node")
            continue;
        const char* id = element->Attribute("id");
        double latitudeDegrees = 0.0, longitudeDegrees = 0.0;
        const std::string_view latitudeText = Text(element->Attribute("lat"));
        const std::string_view longitudeText = Text(element->Attribute("lon"));
        if ((!latitudeText.empty() && !ParseReal(latitudeText, latitudeDegrees)) ||
            (!longitudeText.empty() && !ParseReal(longitudeText, longitudeDegrees)) ||
            std::abs(latitudeDegrees) > 90.0 || std::abs(longitudeDegrees) > 180.0)
            continue;
        const int index = nodeCount++;
        if (id)
            nodeIds[id] = index;
        const double latitude = latitudeDegrees * std::numbers::pi / 180;
        const double longitude = longitudeDegrees * std::numbers::pi / 180;
        point& node = points[index];
        if (purpose == Purpose::buildings) {
            PlaceOnSphere(node, longitude, latitude, earthRadiusM);
            WidenLimits(node.x, node.y, node.z, firstNode);
        } else {
            node.set_lonLatHgt(longitude, latitude, 0.0);
        }
        if (firstNode) {
            longitudeMin = longitudeMax = longitude;
            latitudeMin = latitudeMax = latitude;
        } else {
            longitudeMin = std::min(longitudeMin, longitude), longitudeMax = std::max(longitudeMax, longitude);
            latitudeMin = std::min(latitudeMin, latitude), latitudeMax = std::max(latitudeMax, latitude);
        }
        firstNode = false;
    }
    if (cutOff > 0)
        std::cout << "Skipped " << cutOff << (cutOff == 1 ? " way of " : " ways of ") << name
                  << " that name nodes the file does not hold\n";
    return true;
}

bool OSMCode::ReadWay(const TiXmlElement& element, Purpose purpose, int index, KeyedTable<OSMWay>& ways) const {
    const bool blocks = purpose == Purpose::blocks;
    bool building = false, garden = false, road = false, water = false, wood = false;
    double heightM = 0.0, minHeightM = 0.0, defaultHeightM = defaultBuildingM, levels = 0.0;
    double taggedHeightM = 0.0; ///< Of the last "height" tag, which land cover may have overridden since.
    bool heightFromCover = false;
    for (const TiXmlElement* tag = element.FirstChildElement("tag"); tag; tag = tag->NextSiblingElement("tag")) {
        const std::string_view key = Text(tag->Attribute("k"));
        const std::string_view value = Text(tag->Attribute("v"));
        const auto cover = [&] {
            heightM = groundCoverM;
            heightFromCover = true;
        };
        if (key == "building" || key == "building:part") {
            if (!value.empty())
                building = true;
            defaultHeightM = defaultBuildingM;
            for (const auto& [name, metres] : buildingHeights)
                if (value == name)
                    defaultHeightM = metres;
        } else if (blocks && key == "leisure") {
            cover();
            garden = garden || value == "garden";
        } else if (blocks && key == "landuse") {
            cover();
            garden = garden || value == "grass";
        } else if (blocks && key == "natural") {
            cover();
            water = water || value == "water";
            wood = wood || value == "wood";
        } else if (blocks && key == "highway") {
            cover();
            road = true;
        } else if (key == "building:levels") {
            levels = std::trunc(std::clamp(LeadingReal(value), 0.0, mostLevels));
        } else if (key == "height") {
            heightM = taggedHeightM = TaggedHeight(value);
            heightFromCover = false;
        } else if (key == "min_height") {
            minHeightM = TaggedHeight(value);
        }
    }
    const int kind = wood       ? BlockData::wood
                     : water    ? BlockData::water
                     : road     ? BlockData::road
                     : garden   ? BlockData::garden
                     : building ? BlockData::building
                                : 6;
    if (blocks ? kind == 6 : kind != BlockData::building)
        return true;
    // A building tagged with land use as well keeps a building's height: the one tagged, or else its default.
    if (kind == BlockData::building && heightFromCover)
        heightM = taggedHeightM;
    if (heightM == 0.0)
        heightM = levels > 0 ? levels * metresPerLevel : defaultHeightM;

    OSMWay way;
    way.kind = kind;
    way.heightM = heightM;
    way.minHeightM = minHeightM;
    std::unordered_set<int> listed;
    for (const TiXmlElement* nd = element.FirstChildElement("nd"); nd; nd = nd->NextSiblingElement("nd")) {
        const char* reference = nd->Attribute("ref");
        if (!reference)
            continue;
        // Built from the nodes that are there, the way would be a shape that exists nowhere.
        const auto found = nodeIds.find(reference);
        if (found == nodeIds.end())
            return false;
        if (listed.insert(found->second).second)
            way.nodes.push_back(found->second);
    }
    if (way.nodes.size() > 1)
        way.nodes.push_back(way.nodes.front());
    ways[index] = std::move(way);
    return true;
}

bool OSMCode::loadFile(const std::string& name, bool centre) {
    if (name.size() <= 2)
        return false;
    KeyedTable<OSMWay> ways;
    if (!Parse(name, Purpose::buildings, ways))
        return false;
    BuildBuildings(ways);
    bool first = true;
    for (const auto& object : objects) {
        for (const auto& [key, made] : object->triangles) {
            for (int corner : made.vertex) {
                if (const point* found = points.find(corner)) {
                    WidenLimits(found->x, found->y, found->z, first);
                    first = false;
                }
            }
        }
    }
    if (centre)
        CentreOnOwnLimits();
    resetPointCounters();
    return true;
}

bool OSMCode::getBlockData(const std::string& name, std::vector<BlockData*>* blocks) {
    if (name.size() <= 2 || !blocks)
        return false;
    KeyedTable<OSMWay> ways;
    if (!Parse(name, Purpose::blocks, ways))
        return false;

    const HGTCode* terrain = getHeightModel();
    for (const auto& [wayKey, way] : ways) {
        double highestGroundM = 0.0;
        for (int key : way.nodes) {
            point* node = points.find(key);
            if (!node || node->kind != point::lonLatHeight)
                continue;
            float groundM = 0.0F;
            if (terrain && !terrain->getHeightAtGPS(float(node->x), float(node->y), groundM))
                groundM = 0.0F;
            if (way.kind != BlockData::building) {
                PlaceOnSphere(*node, node->x, node->y, earthRadiusM + groundM);
                node->kind = point::cartesian;
            }
            highestGroundM = std::max(highestGroundM, double(groundM));
        }
        // A building stands level on the highest ground under it.
        if (way.kind == BlockData::building) {
            for (int key : way.nodes) {
                point* node = points.find(key);
                if (node && node->kind == point::lonLatHeight) {
                    PlaceOnSphere(*node, node->x, node->y, earthRadiusM + highestGroundM);
                    node->kind = point::cartesian;
                }
            }
        }
    }

    bool first = true;
    for (const auto& [wayKey, way] : ways) {
        if (way.kind == BlockData::road || !(way.heightM > 0))
            continue;
        for (int key : way.nodes) {
            const point& node = *points.find(key);
            WidenLimits(node.x, node.y, node.z, first);
            first = false;
        }
    }
    for (const auto& [wayKey, way] : ways) {
        if (!(way.heightM > 0) || way.nodes.empty())
            continue;
        auto block = std::make_unique<BlockData>();
        block->kind = way.kind;
        block->heightM = way.heightM;
        block->corners.reserve(3 * way.nodes.size());
        for (int key : way.nodes) {
            const point& node = *points.find(key);
            block->corners.insert(block->corners.end(), {node.x, node.y, node.z});
        }
        blocks->push_back(block.release());
    }
    return !blocks->empty();
}
