#include "app/predict/scene/SceneObject.h"

#include "app/predict/scene/MeshPicker.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreEntity.h>
#include <OgreSceneManager.h>

SceneObject::SceneObject(Ogre::SceneManager& scene, const std::string& name, const std::string& mesh,
                         MeshPicker* picker)
    : m_scene(scene), m_picker(picker), m_entity(scene.createEntity(name, mesh, kSceneGroup)),
      m_node(scene.getRootSceneNode()->createChildSceneNode()) {
    m_node->attachObject(m_entity);
    if (m_picker)
        m_picker->AddObject(m_entity);
}

SceneObject::~SceneObject() {
    if (m_picker)
        m_picker->RemoveObject(m_entity);
    m_node->detachAllObjects();
    m_scene.destroyEntity(m_entity);
    m_scene.destroySceneNode(m_node);
}
