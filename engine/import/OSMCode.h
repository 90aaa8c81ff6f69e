#pragma once

#include "engine/import/ModelBase.h"

#include <string>
#include <unordered_map>
#include <vector>

class TiXmlElement;

/// One way kept from a map: its kind (BlockData::Kind), its corners as point keys (a closed ring: each corner once,
/// then the first again) and its heights in metres.
struct OSMWay {
    int kind = 6; ///< None of BlockData's kinds until a tag sets one.
    std::vector<int> nodes;
    double heightM = 0.0;
    double minHeightM = 0.0;
};

/// Reads the nodes and ways of an OpenStreetMap XML file. `loadFile` builds its buildings as walls and roofs of
/// triangles on a sphere of radius 6371000 m, one object a building; `getBlockData` lists its buildings, gardens,
/// roads, water and woods with their corners on the terrain of the height model, when one is set.
///
/// Nodes and ways are numbered in file order, each by a counter of its own; a way refers to nodes by their id. A node
/// whose position is no number or off the globe is passed over. A way that names a node the file does not hold (every
/// extract cut out of a larger map has them along its edges) is left out whole, as is a building whose outline crosses
/// itself, whose roof would cover more than its outline; one line on standard output says how many of each were left
/// out.
///
/// Only nodes and ways are read. Relations (multipolygon buildings, outlines with courtyards as inner rings) are not,
/// nor "building:min_level"; a "building:part" way is read as a building of its own, standing on the ground.
class OSMCode : public ModelBase {
public:
    /// False for a name of two characters or fewer and a file that does not parse or has no root element.
    bool loadFile(const std::string& name, bool centre) override;
    /// Appends one record a kept way to the list, which owns them. False as for loadFile, and when nothing was kept.
    bool getBlockData(const std::string& name, std::vector<BlockData*>* blocks);

private:
    enum class Purpose { buildings, blocks };

    /// The nodes become points (Cartesian for buildings, longitude and latitude for blocks), the ways the table.
    bool Parse(const std::string& name, Purpose purpose, KeyedTable<OSMWay>& ways);
    /// False when the way is one to keep but names a node that the file does not hold.
    bool ReadWay(const TiXmlElement& way, Purpose purpose, int index, KeyedTable<OSMWay>& ways) const;
    /// Walls from the ground to the roof and a roof cut into ears, for every building way with a height.
    void BuildBuildings(const KeyedTable<OSMWay>& ways);
    void BuildRoof(const std::vector<int>& ring, int& triangleKey, int& normalKey, modelObject& object);

    std::unordered_map<std::string, int> nodeIds;
};
