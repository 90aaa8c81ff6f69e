#pragma once

#include <OgrePrerequisites.h>

#include <string>

class MeshPicker;

/// An entity on a scene node of its own, known to the picker (if one is given) for as long as it lives.
class SceneObject {
public:
    SceneObject(Ogre::SceneManager& scene, const std::string& name, const std::string& mesh, MeshPicker* picker);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Ogre::Entity& Entity() const { return *m_entity; }
    Ogre::SceneNode& Node() const { return *m_node; }

private:
    Ogre::SceneManager& m_scene;
    MeshPicker* m_picker;
    Ogre::Entity* m_entity;
    Ogre::SceneNode* m_node;
};
