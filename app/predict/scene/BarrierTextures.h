#pragma once

#include <QImage>

/// The look of one row of the material table.
struct BarrierTexture {
    QImage picture;
    /// A surface repeats every metre. Anything else (a door, a table's legs) shows one quarter of the object, with
    /// the object's centre at the picture's bottom right, and is mirrored to make the whole.
    bool isSurface = true;
    bool isTranslucent = false;
};

/// Draws the texture for a material's internal name, such as "brick" or "wood table legs".
BarrierTexture DrawBarrierTexture(const QString& materialName);
