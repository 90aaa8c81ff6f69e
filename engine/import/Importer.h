#pragma once

#include "engine/geometry/Direction.h"
#include "engine/import/ImageImp.h"
#include "engine/objects/Component.h"

#include <array>
#include <list>
#include <memory>
#include <string>
#include <vector>

class Coordinates;
class ModelBase;
class Transformation;
struct BlockData;

/// The kind of file a caller asks an importer for.
enum importFileTypes { IMPORT_ANY = 0, IMPORT_MODEL = 1, IMPORT_IMAGE = 2 };

/// The component through which a scene element takes in a file from outside. It loads images only: a floor plan,
/// drawn as a flat grid of coloured points, on which the end points of a drawn wall line can be found. The model
/// queries are there for the mesh builder and answer that no model is loaded.
///
/// The transformation parameters PN_SCL, PN_RSE, PN_FWRD and PN_UP are the importer's own; its owner copies them in.
class Importer : public Component {
public:
    /// One point of a terrain height curve.
    struct curvePoint {
        double distance = 0.0;
        double height = 0.0;
    };

    Importer();
    Importer(const Importer&) = delete;
    Importer& operator=(const Importer&) = delete;
    ~Importer() override;

    /// An importer takes no id and is not registered.
    bool Initialize() override;

    /// Loads an image for the kinds IMPORT_ANY and IMPORT_IMAGE: a name holding ".jpg", ".jpeg", ".png" (either case)
    /// anywhere. The name of the image that is loaded answers true at once; a name whose load failed is tried again.
    /// The flag is not used.
    bool loadFile(const std::string& name, importFileTypes kind, bool flag);
    /// True only for an image name asked as IMPORT_IMAGE.
    static bool isModel(const std::string& name, importFileTypes kind);
    /// Makes an importer for every regular file below the folder that loads, and appends it to the list, which owns
    /// it. Sub-folders are walked, links to folders are not followed. Writes each entry's name to standard output.
    /// The folder last walked answers true at once; one that could not be opened is tried again.
    bool loadDirectory(const std::string& folder, std::vector<Importer*>& loaded, importFileTypes kind);

    /// Scale PN_SCL, then turn PN_UP to z and about z by PN_FWRD degrees, then raise by PN_RSE, then the layout.
    std::unique_ptr<Transformation> updateTransformation() const;
    /// Moves every point of the model, in place; false for a null model.
    static bool transform(const Transformation* placement, ModelBase* model);
    /// Moves the corners (x, y, z triples) of every block, in place; false for a null list.
    static bool transform(const Transformation* placement, std::vector<BlockData*>* blocks);

    /// The ends of the drawn line nearest the position (its rows 0 to 2); false without an image or when none is near.
    bool detectEndPoints(const Coordinates* position, Coordinates& first, Coordinates& second) const;
    /// The image's longer side in scene units; false without an image.
    bool setSize(double newSize);
    /// Whether an image with pixels is loaded.
    bool gotImage() const { return image && image->hasPixels(); }
    bool got3dModel() const { return false; }
    const std::string& fileName() const { return name; }

    // The image's points, by pixel number; false or 0 without an image.
    int getPointCoordCount() const;
    bool getNextPointCoord(double& x, double& y, double& z);
    bool getNextPointColor(double& red, double& green, double& blue);
    bool getPointCoord(int pixel, double& x, double& y, double& z) const;
    bool getPointColor(int pixel, double& red, double& green, double& blue) const;

    // The model walk of the mesh builder, which ends at once: no model is ever attached.
    bool resetPointCounters() { return false; }
    bool nextObject() { return false; }
    int getAllTriangleCoordCount() { return 0; }
    int getTriangleCoordCount() { return 0; }
    bool nextTriangle() { return false; }
    bool getTrianglePointIndices(int&, int&, int&) { return false; }
    bool getTriangleNormalIndices(int&, int&, int&) { return false; }
    bool checkLimits(double&, double&, double&, double&, double&, double&, bool) { return false; }
    bool centreOnLimits(double&, double&, double&, double&, double&, double&) { return false; }
    bool getBlockData(std::string&, std::vector<BlockData*>*) { return false; }
    bool getHeightAtGPS(double, double, double&) { return false; }
    bool getHeightCurveBetweenPoints(double, double, double, double, std::list<curvePoint>) { return false; }
    bool canGetDuildingData(std::string&) { return false; }
    /// Longitude minimum and maximum, latitude minimum and maximum; read by nothing here.
    int setGPSLimits(double longitudeMin, double longitudeMax, double latitudeMin, double latitudeMax);

    /// The image as a quadrilateral mesh, when it has pixels and the importer is shown.
    using Component::ToRenderData;
    bool ToRenderData(ObjectRenderData* record) override;
    bool ToRenderData(ObjectRenderList* records) override;

private:
    bool WalkDirectory(const std::string& folder, std::vector<Importer*>& loaded, importFileTypes kind);

    std::string name;
    bool walkedFolder = false; ///< Whether `name` is a folder that was walked.
    /// Where the imported object's x axis is turned; nothing sets it yet, and while it is zero it is not used.
    Direction forward{3};
    std::unique_ptr<ImageImp> image;
    std::array<double, 4> gpsLimits = {};
    double size = -1.0;
};
