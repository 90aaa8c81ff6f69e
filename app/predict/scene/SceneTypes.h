#pragma once

#include <OgreVector.h>

#include <QVector3D>

/// The resource group of all meshes, materials and textures of the scene.
inline constexpr const char* kSceneGroup = "General";

inline Ogre::Vector3 ToOgre(QVector3D vector) {
    return {vector.x(), vector.y(), vector.z()};
}

inline QVector3D ToQt(const Ogre::Vector3& vector) {
    return {vector.x, vector.y, vector.z};
}
