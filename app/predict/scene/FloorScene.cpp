#include "app/predict/scene/FloorScene.h"

#include "app/predict/scene/SceneMaterials.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreMeshManager.h>
#include <OgreSceneManager.h>
#include <OgreTechnique.h>

#include <QImage>

namespace {

constexpr float kLightHeightM = 100;
constexpr double kHeatmapLift = 0.0005; // of the plan's larger side
constexpr int kPlaneSegments = 20;

Ogre::Pass& PassOf(const char* material) {
    return FirstPass(Ogre::MaterialManager::getSingleton().getByName(material, kSceneGroup));
}

} // namespace

FloorScene::FloorScene(Ogre::SceneManager& scene, MeshPicker& picker)
    : m_scene(scene), m_picker(picker),
      m_lightNode(scene.getRootSceneNode()->createChildSceneNode(Ogre::Vector3(50, kLightHeightM, -50))) {
    scene.setAmbientLight(Ogre::ColourValue(0.8f, 0.8f, 0.8f));
    Ogre::Light* light = scene.createLight("MainLight");
    light->setDiffuseColour(0.7f, 0.7f, 0.7f);
    m_lightNode->attachObject(light);

    for (const Plane* plane : {&m_ground, &m_heatmap}) {
        Ogre::Pass& pass = FirstPass(Ogre::MaterialManager::getSingleton().create(plane->material, kSceneGroup));
        // Fully lit wherever the light is, so that the heat map has exactly the legend's colours.
        pass.setSelfIllumination(Ogre::ColourValue::White);
        pass.setSceneBlending(Ogre::SBT_TRANSPARENT_ALPHA);
        // The planes are painted first and in order, so they never fight each other or a wall's foot for a pixel.
        pass.setDepthWriteEnabled(false);
    }
}

void FloorScene::SetFloorplanTexture(const FloorExtent& floor, const QImage& picture) {
    m_floor = floor;
    CreatePlanes(m_ground);
    SetTexture(m_ground, picture);
    if (m_heatmap.object)
        CreatePlanes(m_heatmap);
    m_lightNode->setPosition(float(floor.widthM / 2), kLightHeightM, float(-floor.depthM / 2));
}

void FloorScene::SetHeatmapTexture(const QImage& picture) {
    SetTexture(m_heatmap, picture);
    if (PassOf(m_heatmap.material).getNumTextureUnitStates() == 0)
        RemovePlane(m_heatmap);
    else if (!m_heatmap.object)
        CreatePlanes(m_heatmap);
}

void FloorScene::SetHeatmapOpacity(int percent) {
    PassOf(m_heatmap.material).setDiffuse(1, 1, 1, float(percent) / 100);
}

void FloorScene::CreatePlanes(Plane& plane) {
    RemovePlane(plane);
    if (m_floor.IsEmpty())
        return;
    const bool isGround = &plane == &m_ground;
    constexpr auto kUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    Ogre::MeshManager::getSingleton().createPlane(
        plane.mesh, kSceneGroup, Ogre::Plane(Ogre::Vector3::UNIT_Y, 0), float(m_floor.widthM), float(m_floor.depthM),
        kPlaneSegments, kPlaneSegments, true, 1, 1, 1, Ogre::Vector3::NEGATIVE_UNIT_Z, kUsage, kUsage, true, true);
    plane.object.emplace(m_scene, plane.entity, plane.mesh, isGround ? &m_picker : nullptr);
    plane.object->Entity().setMaterialName(plane.material, kSceneGroup);
    plane.object->Entity().setRenderQueueGroup(isGround ? Ogre::RENDER_QUEUE_1 : Ogre::RENDER_QUEUE_2);
    const double lift = isGround ? 0 : std::max(m_floor.widthM, m_floor.depthM) * kHeatmapLift;
    plane.object->Node().setPosition(float(m_floor.widthM / 2), float(lift), float(-m_floor.depthM / 2));
}

void FloorScene::RemovePlane(Plane& plane) {
    if (!plane.object)
        return;
    plane.object.reset();
    Ogre::MeshManager::getSingleton().remove(plane.mesh, kSceneGroup);
}

void FloorScene::SetTexture(const Plane& plane, const QImage& picture) {
    Ogre::Pass& pass = PassOf(plane.material);
    pass.removeAllTextureUnitStates();
    // Without mipmaps the thin lines of a large plan would drop out when it is seen whole.
    const Ogre::TexturePtr texture =
        picture.isNull() ? nullptr : LoadTexture(plane.texture, picture, &plane == &m_ground);
    if (!texture)
        return;
    Ogre::TextureUnitState* unit = pass.createTextureUnitState();
    unit->setTexture(texture);
    unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
    unit->setTextureMipmapBias(-0.5f);
}
