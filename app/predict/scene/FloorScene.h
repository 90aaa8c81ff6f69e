#pragma once

#include "app/predict/model/CameraRig.h"
#include "app/predict/scene/SceneObject.h"

#include <optional>

class QImage;

inline constexpr const char* kGroundEntity = "GroundEntity";

/// The lights, the floor plan and the heat map that lies over it.
class FloorScene {
public:
    FloorScene(Ogre::SceneManager& scene, MeshPicker& picker);

    /// An empty floor has no planes. A null picture leaves it white.
    void SetFloorplanTexture(const FloorExtent& floor, const QImage& picture);
    /// A null picture removes the heat map.
    void SetHeatmapTexture(const QImage& picture);
    void SetHeatmapOpacity(int percent);

private:
    struct Plane {
        const char* mesh;
        const char* entity;
        const char* material;
        const char* texture;
        std::optional<SceneObject> object{};
    };

    void CreatePlanes(Plane& plane);
    void RemovePlane(Plane& plane);
    void SetTexture(const Plane& plane, const QImage& picture);

    Ogre::SceneManager& m_scene;
    MeshPicker& m_picker;
    Ogre::SceneNode* m_lightNode;
    FloorExtent m_floor;
    Plane m_ground{"ground", kGroundEntity, "Floorplan", "FloorplanImage"};
    Plane m_heatmap{"heatmap", "HeatmapEntity", "HeatmapMat", "HeatmapImage"};
};
