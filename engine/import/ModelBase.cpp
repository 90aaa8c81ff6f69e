#include "engine/import/ModelBase.h"

#include <algorithm>
#include <cmath>
#include <iostream>

std::array<double, 3> UnitOrZero(double x, double y, double z) {
    const double length = std::sqrt(x * x + y * y + z * z);
    if (!(length > 0.0) || !std::isfinite(length))
        return {0.0, 0.0, 0.0};
    return {x / length, y / length, z / length};
}

ModelBase::~ModelBase() {
    clearFile();
}

bool ModelBase::setGPSLimits(double newLongitudeMin, double newLongitudeMax, double newLatitudeMin,
                             double newLatitudeMax) {
    longitudeMin = newLongitudeMin;
    longitudeMax = newLongitudeMax;
    latitudeMin = newLatitudeMin;
    latitudeMax = newLatitudeMax;
    return true;
}

bool ModelBase::loadFile(const std::string&, bool) {
    return false;
}

bool ModelBase::clearFile() {
    objects.clear();
    points.clear();
    normals.clear();
    colours.clear();
    pointCursor = 0;
    objectCursor = 0;
    return true;
}

bool ModelBase::checkLimits(double& boxXMin, double& boxXMax, double& boxYMin, double& boxYMax, double& boxZMin,
                            double& boxZMax, bool replace) const {
    if (replace) {
        boxXMin = xMin, boxXMax = xMax, boxYMin = yMin, boxYMax = yMax, boxZMin = zMin, boxZMax = zMax;
        return true;
    }
    boxXMin = std::min(boxXMin, xMin), boxXMax = std::max(boxXMax, xMax);
    boxYMin = std::min(boxYMin, yMin), boxYMax = std::max(boxYMax, yMax);
    boxZMin = std::min(boxZMin, zMin), boxZMax = std::max(boxZMax, zMax);
    return true;
}

bool ModelBase::centreOnLimits(double& boxXMin, double& boxXMax, double& boxYMin, double& boxYMax, double& boxZMin,
                               double& boxZMax) {
    xMin = boxXMin, xMax = boxXMax, yMin = boxYMin, yMax = boxYMax, zMin = boxZMin, zMax = boxZMax;
    CentreOnOwnLimits();
    return true;
}

void ModelBase::CentreOnOwnLimits() {
    const double x = (xMin + xMax) / 2, y = (yMin + yMax) / 2, z = (zMin + zMax) / 2;
    for (auto& [key, vertex] : points) {
        vertex.x -= x;
        vertex.y -= y;
        vertex.z -= z;
    }
    xMin -= x, xMax -= x, yMin -= y, yMax -= y, zMin -= z, zMax -= z;
}

void ModelBase::WidenLimits(double x, double y, double z, bool first) {
    if (first) {
        xMin = xMax = x, yMin = yMax = y, zMin = zMax = z;
        return;
    }
    xMin = std::min(xMin, x), xMax = std::max(xMax, x);
    yMin = std::min(yMin, y), yMax = std::max(yMax, y);
    zMin = std::min(zMin, z), zMax = std::max(zMax, z);
}

bool ModelBase::setHeightModel(HGTCode* model) {
    heightModel = model;
    return true;
}

modelObject& ModelBase::AddObject() {
    return *objects.emplace_back(std::make_unique<modelObject>());
}

void ModelBase::AddFacetedTriangle(modelObject& object, int triangleKey, int normalKey, int a, int b, int c) {
    triangle& made = object.triangles[triangleKey];
    made.vertex = {a, b, c};
    made.normal = {normalKey, normalKey, normalKey};
    const point* pa = points.find(a);
    const point* pb = points.find(b);
    const point* pc = points.find(c);
    std::array<double, 3> unit = {};
    if (pa && pb && pc) {
        const double e1[] = {pb->x - pa->x, pb->y - pa->y, pb->z - pa->z};
        const double e2[] = {pc->x - pa->x, pc->y - pa->y, pc->z - pa->z};
        unit = UnitOrZero(e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]);
    }
    normals[normalKey].set_xyz(unit[0], unit[1], unit[2]);
}

bool ModelBase::resetPointCounters() {
    objectCursor = 0;
    if (objects.empty())
        return false;
    pointCursor = 0;
    objects.front()->cursor = 0;
    return !objects.front()->triangles.empty();
}

bool ModelBase::getNextPointCoord(double& x, double& y, double& z) {
    if (pointCursor >= points.size())
        return false;
    const point& vertex = points.at(pointCursor).second;
    x = vertex.x, y = vertex.y, z = vertex.z;
    return ++pointCursor < points.size();
}

namespace {

bool Look(const KeyedTable<point>& table, int key, double& x, double& y, double& z) {
    const point* found = table.find(key);
    if (!found)
        return false;
    x = found->x, y = found->y, z = found->z;
    return true;
}

} // namespace

bool ModelBase::getPointCoord(int key, double& x, double& y, double& z) const {
    return Look(points, key, x, y, z);
}

bool ModelBase::getPointColor(int key, double& red, double& green, double& blue) const {
    return Look(colours, key, red, green, blue);
}

bool ModelBase::getNormalCoord(int key, double& x, double& y, double& z) const {
    return Look(normals, key, x, y, z);
}

bool ModelBase::nextObject() {
    if (objectCursor >= objects.size())
        return false;
    if (++objectCursor >= objects.size())
        return false;
    objects[objectCursor]->cursor = 0;
    return true;
}

int ModelBase::getAllTriangleCoordCount() const {
    std::size_t count = 0;
    for (const auto& object : objects)
        count += object->triangles.size();
    return int(3 * count);
}

int ModelBase::getTriangleCoordCount() const {
    const modelObject* object = CurrentObject();
    return object ? int(3 * object->triangles.size()) : 0;
}

bool ModelBase::nextTriangle() {
    if (objectCursor >= objects.size())
        return false;
    modelObject& object = *objects[objectCursor];
    if (object.cursor < object.triangles.size())
        ++object.cursor;
    return object.cursor < object.triangles.size();
}

const triangle* ModelBase::CurrentTriangle() const {
    const modelObject* object = CurrentObject();
    return object && object->cursor < object->triangles.size() ? &object->triangles.at(object->cursor).second : nullptr;
}

bool ModelBase::getNextTriangle(int& a, int& b, int& c) const {
    const triangle* current = CurrentTriangle();
    if (!current)
        return false;
    a = current->vertex[0], b = current->vertex[1], c = current->vertex[2];
    return true;
}

bool ModelBase::getTriangleNormalIndices(int& a, int& b, int& c) const {
    const triangle* current = CurrentTriangle();
    if (!current)
        return false;
    a = current->normal[0], b = current->normal[1], c = current->normal[2];
    return true;
}

namespace {

/// "N05", "S01"; "E007", "W123".
std::string TileName(int longitude, int latitude) {
    std::string name = latitude >= 0 ? "N" : "S";
    if (std::abs(latitude) <= 9)
        name += "0";
    name += std::to_string(std::abs(latitude));
    name += longitude >= 0 ? "E" : "W";
    if (std::abs(longitude) <= 99)
        name += "0";
    if (std::abs(longitude) <= 9)
        name += "0";
    name += std::to_string(std::abs(longitude));
    return name + ".hgt";
}

} // namespace

bool ModelBase::GPSToFilename(float westDegrees, float eastDegrees, float southDegrees, float northDegrees,
                              std::vector<std::string>& names) const {
    if (!std::isfinite(westDegrees) || !std::isfinite(eastDegrees) || !std::isfinite(southDegrees) ||
        !std::isfinite(northDegrees))
        return false;
    const int west = int(std::floor(std::clamp(westDegrees, -180.0F, 180.0F)));
    const int east = int(std::ceil(std::clamp(eastDegrees, -180.0F, 180.0F)));
    const int south = int(std::floor(std::clamp(southDegrees, -90.0F, 90.0F)));
    const int north = int(std::ceil(std::clamp(northDegrees, -90.0F, 90.0F)));
    for (int longitude = west; longitude < east; ++longitude) {
        for (int latitude = south; latitude < north; ++latitude) {
            names.push_back(TileName(longitude, latitude));
            std::cout << "terrainFilename = " << names.back() << "\n";
        }
    }
    return false;
}
