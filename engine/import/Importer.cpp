#include "engine/import/Importer.h"

#include "engine/geometry/Coordinates.h"
#include "engine/geometry/Layout.h"
#include "engine/geometry/Rotation.h"
#include "engine/geometry/Translation.h"
#include "engine/import/ModelBase.h"

#include <filesystem>
#include <iostream>

namespace {

constexpr const char* imageExtensions[] = {".jpg", ".jpeg", ".JPG", ".JPEG", ".png", ".PNG"};

bool HasImageExtension(const std::string& name) {
    for (const char* extension : imageExtensions)
        if (name.find(extension) != std::string::npos)
            return true;
    return false;
}

bool LoadsAsImage(importFileTypes kind) {
    return kind == IMPORT_ANY || kind == IMPORT_IMAGE;
}

/// The up vectors of the PN_UP keywords.
struct UpKeyword {
    eParamValue keyword;
    double x, y, z;
};
constexpr UpKeyword upKeywords[] = {
    {PV_DIRECTION_X_PLUS, 1, 0, 0},   {PV_DIRECTION_X_MINUS, -1, 0, 0}, {PV_DIRECTION_Y_PLUS, 0, 1, 0},
    {PV_DIRECTION_Y_MINUS, 0, -1, 0}, {PV_DIRECTION_Z_PLUS, 0, 0, 1},   {PV_DIRECTION_Z_MINUS, 0, 0, -1},
};

} // namespace

Importer::Importer() {
    objTypeStr = "Importer";
    renderWithParent = true;
    hasScaleBar = false;
    renderScale = false;
}

Importer::~Importer() = default;

bool Importer::Initialize() {
    return true;
}

bool Importer::loadFile(const std::string& newName, importFileTypes kind, bool /*flag*/) {
    if (newName == name && gotImage())
        return true;
    name = newName;
    walkedFolder = false;
    if (name.empty() || !HasImageExtension(name) || !LoadsAsImage(kind))
        return false;
    image = std::make_unique<ImageImp>();
    image->loadFile(name);
    return gotImage();
}

bool Importer::isModel(const std::string& name, importFileTypes kind) {
    return !name.empty() && HasImageExtension(name) && kind == IMPORT_IMAGE;
}

bool Importer::loadDirectory(const std::string& folder, std::vector<Importer*>& loaded, importFileTypes kind) {
    if (folder == name && walkedFolder)
        return true;
    name = folder;
    walkedFolder = WalkDirectory(folder, loaded, kind);
    return walkedFolder;
}

bool Importer::WalkDirectory(const std::string& folder, std::vector<Importer*>& loaded, importFileTypes kind) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    if (error)
        return false;
    for (; entries != fs::directory_iterator(); entries.increment(error)) {
        const std::string entryName = entries->path().filename().string();
        const std::string path = folder + "/" + entryName;
        if (path.ends_with('.'))
            continue;
        // The entry itself, not what a link points at: a link to a folder above would make the walk endless.
        const fs::file_status own = entries->symlink_status(error);
        if (fs::is_directory(own)) {
            WalkDirectory(path, loaded, kind);
        } else if (fs::is_regular_file(entries->status(error))) {
            auto importer = std::make_unique<Importer>();
            if (importer->loadFile(path, kind, false))
                loaded.push_back(importer.release());
        }
        std::cout << entryName << "\n";
    }
    return true;
}

std::unique_ptr<Transformation> Importer::updateTransformation() const {
    auto placed = std::make_unique<Transformation>(3);
    const double forwardDegrees = GetParameterValueOr(PN_FWRD, 0.0);
    const eParamValue up = GetParameterValueOr(PN_UP, PV_NONE);
    placed->AddScale(GetParameterValueOr(PN_SCL, 1.0));

    const Coordinates origin(0.0, 0.0, 0.0);
    const Direction xAxis(1.0, 0.0, 0.0);
    const Direction zAxis(0.0, 0.0, 1.0);
    const auto keyword = std::ranges::find(upKeywords, up, &UpKeyword::keyword);
    if (up != PV_NONE) {
        if (keyword != std::end(upKeywords)) {
            const Direction upVector(keyword->x, keyword->y, keyword->z);
            const double tilt = upVector.Angle(zAxis);
            Direction axis(3);
            axis.SetCross(upVector, zAxis);
            // Upside down the cross product vanishes; any horizontal axis turns z- onto z+.
            if (up == PV_DIRECTION_Z_MINUS)
                axis = xAxis;
            if (tilt > 0.0)
                placed->Add(Rotation(origin, axis, tilt));
        }
        const double alignment = xAxis.Angle(forward);
        if (std::abs(forwardDegrees) > 0.0)
            placed->Add(Rotation(origin, zAxis, forwardDegrees));
        if (std::abs(alignment) > 0.0) {
            Direction axis(3);
            axis.SetCross(xAxis, forward);
            placed->Add(Rotation(origin, axis, alignment));
        }
    }
    placed->Add(Translation(Coordinates(0.0, 0.0, GetParameterValueOr(PN_RSE, 0.0))));
    if (layout)
        placed->Add(layout->localTransformation);
    return placed;
}

bool Importer::transform(const Transformation* placement, ModelBase* model) {
    if (!placement || !model)
        return false;
    for (auto& [key, vertex] : model->points)
        placement->Transform(vertex.x, vertex.y, vertex.z);
    return true;
}

bool Importer::transform(const Transformation* placement, std::vector<BlockData*>* blocks) {
    if (!placement || !blocks)
        return false;
    for (BlockData* block : *blocks) {
        if (!block)
            continue;
        std::vector<double>& corners = block->corners;
        for (std::size_t at = 0; at + 2 < corners.size(); at += 3)
            placement->Transform(corners[at], corners[at + 1], corners[at + 2]);
    }
    return true;
}

bool Importer::detectEndPoints(const Coordinates* position, Coordinates& first, Coordinates& second) const {
    if (!image || !position)
        return false;
    double x1 = 0, y1 = 0, z1 = 0, x2 = 0, y2 = 0, z2 = 0;
    if (!image->detectEndPoints(*position->Get(0), *position->Get(1), *position->Get(2), x1, y1, z1, x2, y2, z2))
        return false;
    first.SetValues(x1, y1, z1);
    second.SetValues(x2, y2, z2);
    return true;
}

bool Importer::setSize(double newSize) {
    size = newSize;
    return image && image->setSize(newSize);
}

int Importer::getPointCoordCount() const {
    return image ? image->getPointCoordCount() : 0;
}

bool Importer::getNextPointCoord(double& x, double& y, double& z) {
    return image && image->getNextPointCoord(x, y, z);
}

bool Importer::getNextPointColor(double& red, double& green, double& blue) {
    return image && image->getNextPointColor(red, green, blue);
}

bool Importer::getPointCoord(int pixel, double& x, double& y, double& z) const {
    return image && image->getPointCoord(pixel, x, y, z);
}

bool Importer::getPointColor(int pixel, double& red, double& green, double& blue) const {
    return image && image->getPointColor(pixel, red, green, blue);
}

int Importer::setGPSLimits(double longitudeMin, double longitudeMax, double latitudeMin, double latitudeMax) {
    gpsLimits = {longitudeMin, longitudeMax, latitudeMin, latitudeMax};
    return 0;
}

bool Importer::ToRenderData(ObjectRenderData* record) {
    if (!record || !gotImage() || !show)
        return false;
    const std::size_t width = std::size_t(image->getWidth());
    const std::size_t height = std::size_t(image->getHeight());
    record->InitQuickLoadPoints(int(width * height), 3, 3, 0);
    record->InitRenderIndices(int((width - 1) * (height - 1) * 4), false);
    for (std::size_t pixel = 0; pixel < width * height; ++pixel) {
        double x = 0, y = 0, z = 0, red = 0, green = 0, blue = 0;
        image->getPointCoord(int(pixel), x, y, z);
        image->getPointColor(int(pixel), red, green, blue);
        record->QuickSetCoord(int(pixel), float(x), float(y), float(z));
        record->QuickSetColor(int(pixel), float(red), float(green), float(blue));
    }
    for (std::size_t row = 0; row + 1 < height; ++row) {
        for (std::size_t column = 0; column + 1 < width; ++column) {
            record->AddRenderIndex(unsigned(column + width * row));
            record->AddRenderIndex(unsigned(column + width * (row + 1)));
            record->AddRenderIndex(unsigned(column + 1 + width * (row + 1)));
            record->AddRenderIndex(unsigned(column + 1 + width * row));
        }
    }
    record->SetType(RenderType::Quads);
    record->SetSimRenderID(renderId);
    record->SetFilled(true);
    record->SetBlended(false);
    record->SetMouseSensitive(true);
    record->SetUnderMouse(false);
    return true;
}

bool Importer::ToRenderData(ObjectRenderList* records) {
    if (!records)
        return false;
    if (show) {
        auto record = std::make_unique<ObjectRenderData>();
        if (ToRenderData(record.get()))
            records->push_back(std::move(record));
    }
    SimObject::ToRenderData(records);
    return show;
}
