#pragma once

#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <cstdint>
#include <unordered_map>
#include <vector>

struct PickResult {
    bool hit = false;
    Ogre::Vector3 point = Ogre::Vector3::ZERO;
    Ogre::Entity* entity = nullptr;
    float distance = 0; ///< along the ray; -1 when it met bounding boxes but no triangle
};

/// Finds the triangle that a ray meets first. OGRE's own queries stop at bounding boxes, which cannot tell a slanted
/// wall from the floor beside it. An entity must be removed from the picker before it is destroyed.
class MeshPicker {
public:
    static constexpr unsigned kAnyObject = ~0u;
    static constexpr float kMaxDistance = 65535;

    void AddObject(Ogre::Entity* entity);
    void RemoveObject(Ogre::MovableObject* object);

    /// Only visible entities and the front sides of their triangles count. With `stopAtFirst` the first entity that
    /// is hit at all ends the search, whether or not it is the nearest.
    PickResult Raycast(const Ogre::Ray& ray, unsigned queryMask = kAnyObject, Ogre::MovableObject* exclude = nullptr,
                       float maxDistance = kMaxDistance, bool stopAtFirst = false) const;

    size_t CachedMeshCount() const { return m_meshes.size(); }

private:
    /// A mesh's triangles in its own coordinates, shared by all its entities.
    struct MeshCacheEntry {
        int referenceCount = 0;
        std::vector<Ogre::Vector3> vertices;
        std::vector<std::uint32_t> indices;
    };

    static void ReadMesh(const Ogre::Mesh& mesh, MeshCacheEntry& entry);
    void ReleaseMesh(const Ogre::Mesh* mesh);

    std::vector<Ogre::Entity*> m_objects;
    std::unordered_map<const Ogre::Mesh*, MeshCacheEntry> m_meshes;
};
