#include "app/predict/scene/MeshPicker.h"

#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMesh.h>
#include <OgreRay.h>
#include <OgreSceneNode.h>
#include <OgreSubMesh.h>

#include <algorithm>
#include <cstring>
#include <optional>

namespace {

/// Appends the positions, and returns the index of the first.
std::uint32_t AppendVertices(const Ogre::VertexData& data, std::vector<Ogre::Vector3>& vertices) {
    const auto first = std::uint32_t(vertices.size());
    const Ogre::VertexElement* position = data.vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::HardwareVertexBufferSharedPtr& buffer = data.vertexBufferBinding->getBuffer(position->getSource());
    const Ogre::HardwareBufferLockGuard lock(buffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const auto* bytes = static_cast<const char*>(lock.pData) + position->getOffset();
    for (size_t vertex = 0; vertex < data.vertexCount; ++vertex) {
        float xyz[3];
        std::memcpy(xyz, bytes + (data.vertexStart + vertex) * buffer->getVertexSize(), sizeof xyz);
        vertices.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    return first;
}

void AppendIndices(const Ogre::IndexData& data, std::uint32_t firstVertex, std::vector<std::uint32_t>& indices) {
    if (data.indexCount == 0)
        return;
    const Ogre::HardwareBufferLockGuard lock(data.indexBuffer, Ogre::HardwareBuffer::HBL_READ_ONLY);
    const bool wide = data.indexBuffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    for (size_t index = data.indexStart; index < data.indexStart + data.indexCount / 3 * 3; ++index) {
        indices.push_back(firstVertex + (wide ? static_cast<const std::uint32_t*>(lock.pData)[index]
                                              : static_cast<const std::uint16_t*>(lock.pData)[index]));
    }
}

} // namespace

void MeshPicker::AddObject(Ogre::Entity* entity) {
    MeshCacheEntry& entry = m_meshes[entity->getMesh().get()];
    if (entry.referenceCount++ == 0)
        ReadMesh(*entity->getMesh(), entry);
    m_objects.push_back(entity);
}

void MeshPicker::RemoveObject(Ogre::MovableObject* object) {
    const auto found = std::find(m_objects.begin(), m_objects.end(), object);
    if (found == m_objects.end())
        return;
    ReleaseMesh((*found)->getMesh().get());
    m_objects.erase(found);
}

PickResult MeshPicker::Raycast(const Ogre::Ray& ray, unsigned queryMask, Ogre::MovableObject* exclude,
                               float maxDistance, bool stopAtFirst) const {
    struct Candidate {
        Ogre::Entity* entity;
        float boxDistance;
    };
    std::vector<Candidate> candidates;
    for (Ogre::Entity* entity : m_objects) {
        if (entity == exclude || !(entity->getQueryFlags() & queryMask) || !entity->getVisible())
            continue;
        const auto [hit, distance] = ray.intersects(entity->getWorldBoundingBox(true));
        if (hit && distance < maxDistance)
            candidates.push_back({entity, distance});
    }
    if (candidates.empty())
        return {};
    std::ranges::stable_sort(candidates, {}, &Candidate::boxDistance);

    PickResult result;
    result.distance = -1;
    for (const Candidate& candidate : candidates) {
        const MeshCacheEntry& mesh = m_meshes.at(candidate.entity->getMesh().get());
        const Ogre::Affine3& worldFromMesh = candidate.entity->getParentNode()->_getFullTransform();
        const auto corner = [&](size_t index) { return worldFromMesh * mesh.vertices[mesh.indices[index]]; };
        for (size_t first = 0; first < mesh.indices.size(); first += 3) {
            const auto [hit, distance] =
                Ogre::Math::intersects(ray, corner(first), corner(first + 1), corner(first + 2), true, false);
            if (hit && distance < maxDistance && (!result.hit || distance < result.distance))
                result = {true, ray.getPoint(distance), candidate.entity, distance};
        }
        if (stopAtFirst && result.hit)
            break;
    }
    return result;
}

void MeshPicker::ReadMesh(const Ogre::Mesh& mesh, MeshCacheEntry& entry) {
    std::optional<std::uint32_t> firstShared;
    for (const Ogre::SubMesh* part : mesh.getSubMeshes()) {
        if (part->useSharedVertices && !firstShared)
            firstShared = AppendVertices(*mesh.sharedVertexData, entry.vertices);
        const std::uint32_t first =
            part->useSharedVertices ? *firstShared : AppendVertices(*part->vertexData, entry.vertices);
        AppendIndices(*part->indexData, first, entry.indices);
    }
}

void MeshPicker::ReleaseMesh(const Ogre::Mesh* mesh) {
    const auto found = m_meshes.find(mesh);
    if (--found->second.referenceCount == 0)
        m_meshes.erase(found);
}
