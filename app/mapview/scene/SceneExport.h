#pragma once

#include "app/mapview/CExportImage.h"

class CustomQGraphicsScene;

/// Draws the whole survey map into an image, and leaves the scene as it was. `mmPerPixel` is the floor plan's scale.
QImage ExportSurveyMap(CustomQGraphicsScene& scene, double mmPerPixel, QSize size, const ExportOverlays& overlays,
                       const QString& title);

/// Writes the image in the format that the path's extension names, in one step or not at all.
[[nodiscard]] bool SaveImage(const QImage& image, const QString& path);
