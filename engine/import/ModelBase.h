#pragma once

#include "engine/base/ParvoBase.h"
#include "engine/import/KeyedTable.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

class HGTCode;

/// One vertex, normal or colour of a model.
struct point {
    enum Kind { notSet = 0, cartesian = 1, lonLatHeight = 2 };

    point& set_xyz(double newX, double newY, double newZ) {
        kind = cartesian;
        x = newX;
        y = newY;
        z = newZ;
        return *this;
    }
    /// Radians and metres, held in x, y and z.
    point& set_lonLatHgt(double longitude, double latitude, double height) {
        kind = lonLatHeight;
        x = longitude;
        y = latitude;
        z = height;
        return *this;
    }

    int kind = notSet;
    int unused = -1;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

/// Three corners as keys of the model's points, with their texture and normal keys; 0 where a reader sets none.
struct triangle {
    int unused = 0;
    std::array<int, 3> vertex = {};
    std::array<int, 3> texture = {};
    std::array<int, 3> normal = {};
};

/// A part of a model: its triangles by number.
struct modelObject {
    KeyedTable<triangle> triangles;
    std::size_t cursor = 0;
};

/// One building or land-cover area of a map, with its corners as x, y, z triples.
struct BlockData {
    enum Kind { building = 0, garden = 1, road = 3, water = 4, wood = 5 };

    int kind = 0;
    double heightM = 0.0;
    std::vector<double> corners;
};

/// The model that every geometry reader fills: points by key with optional normals and colours, objects of triangles
/// over those points, the box of the points and a box on the globe. A consumer walks it with the cursors (objects,
/// their triangles, the points) or looks points up by key. Each load starts by emptying it.
class ModelBase : protected virtual ParvoBase {
public:
    ModelBase() = default;
    ModelBase(const ModelBase&) = delete;
    ModelBase& operator=(const ModelBase&) = delete;
    virtual ~ModelBase();

    /// Longitude minimum and maximum, latitude minimum and maximum.
    virtual bool setGPSLimits(double longitudeMin, double longitudeMax, double latitudeMin, double latitudeMax);
    /// Reads the file; with `centre`, moves the model so that its box is centred on the origin. False here; each
    /// reader says what it reads.
    virtual bool loadFile(const std::string& name, bool centre);

    /// Empties the objects, points, normals and colours, closes the file and resets the cursors. The limits, the file
    /// name and the height model stay.
    bool clearFile();
    /// With `replace` the box becomes the model's limits; without, it is widened by them.
    bool checkLimits(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax,
                     bool replace) const;
    /// Takes the box as the model's limits and moves the points and the limits so that it is centred on the origin.
    bool centreOnLimits(double& xMin, double& xMax, double& yMin, double& yMax, double& zMin, double& zMax);
    /// The terrain under a map's buildings; not owned.
    bool setHeightModel(HGTCode* model);
    HGTCode* getHeightModel() const { return heightModel; }

    int countComponents() const { return int(objects.size()); }
    bool listComponents() const { return true; }
    int getPointCoordCount() const { return int(points.size()); }

    // Walking the model: resetPointCounters, then per object getNextTriangle and nextTriangle, then nextObject.
    // Reads at the end of a list answer false and set nothing.

    /// False for a model without objects; otherwise whether the first object has a triangle.
    bool resetPointCounters();
    bool getNextPointCoord(double& x, double& y, double& z);
    bool getPointCoord(int key, double& x, double& y, double& z) const;
    bool getPointColor(int key, double& red, double& green, double& blue) const;
    bool getNormalCoord(int key, double& x, double& y, double& z) const;
    bool nextObject();
    int getAllTriangleCoordCount() const;
    /// 0 once the objects are passed.
    int getTriangleCoordCount() const;
    bool nextTriangle();
    bool getNextTriangle(int& a, int& b, int& c) const;
    bool getTriangleNormalIndices(int& a, int& b, int& c) const;

    /// Appends the names of the height tiles that cover the box (degrees, clamped to the globe), longitude by
    /// longitude, and writes each to standard output. Always false.
    bool GPSToFilename(float longitudeMin, float longitudeMax, float latitudeMin, float latitudeMax,
                       std::vector<std::string>& names) const;
    bool GPSToFilename(float, float, std::string&) const { return false; }
    int go(int, char**) { return 0; }

    // The model, for the readers and for the importer's transformations.

    KeyedTable<point> points;
    KeyedTable<point> normals;
    KeyedTable<point> colours; ///< Red, green and blue in x, y and z.
    std::vector<std::unique_ptr<modelObject>> objects;

    double xMin = 0, xMax = 0, yMin = 0, yMax = 0, zMin = 0, zMax = 0;
    double heightMin = 0, heightMax = 0;
    double longitudeMin = 0, longitudeMax = 0, latitudeMin = 0, latitudeMax = 0;
    std::string fileName;

protected:
    /// Widens the model limits by the point; the first point of a load sets them.
    void WidenLimits(double x, double y, double z, bool first);
    /// Moves every point and the limits by the midpoints of the limits.
    void CentreOnOwnLimits();
    modelObject& AddObject();
    /// Adds a triangle with one normal, (B - A) x (C - A) made unit, under the next keys; (0, 0, 0) when degenerate.
    void AddFacetedTriangle(modelObject& object, int triangleKey, int normalKey, int a, int b, int c);

private:
    const modelObject* CurrentObject() const {
        return objectCursor < objects.size() ? objects[objectCursor].get() : nullptr;
    }
    const triangle* CurrentTriangle() const;

    std::size_t pointCursor = 0;
    std::size_t objectCursor = 0;
    HGTCode* heightModel = nullptr;
};

/// A reader of mesh files that reads nothing yet.
class MESHCode : public ModelBase {
public:
    bool loadFile(const std::string&, bool) override { return true; }
};

/// A reader of STEP files that reads nothing yet: a name longer than two characters is accepted.
class STEPCode : private virtual ParvoBase {
public:
    ~STEPCode() override = default;
    bool loadFile(const std::string& name, bool) { return name.size() > 2; }
    bool navigateFileTree() { return false; }
    int countComponents() { return 1; }
    bool listComponents() { return true; }
    bool getNextPointCoord(double&, double&, double&) { return false; }
    int getPointCoordCount() { return 0; }
    int go(int, char**) { return 0; }

private:
    std::string text;
};

/// Reads the rest of an open file in one piece; false when it is not open or cannot be read.
template <class Buffer>
bool ReadWholeFile(std::ifstream& file, Buffer& bytes) {
    bytes.clear();
    if (!file.is_open() || !file.seekg(0, std::ios::end))
        return false;
    const std::streamoff length = file.tellg();
    if (length < 0 || !file.seekg(0, std::ios::beg))
        return false;
    bytes.resize(std::size_t(length));
    return bool(file.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(length)));
}

/// A unit vector, or (0, 0, 0) for a vector without length.
std::array<double, 3> UnitOrZero(double x, double y, double z);
