#include "app/predict/scene/SceneMeshes.h"

#include "app/predict/scene/SceneMaterials.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreHardwareBufferManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubMesh.h>

#include <numbers>

namespace {

using Ogre::Vector3;

struct Vertex {
    Vector3 position;
    Vector3 normal;
    Ogre::Vector2 texture;
};

/// The triangles of one sub-mesh.
struct Surface {
    std::string material;
    std::vector<Vertex> vertices{};
    std::vector<std::uint16_t> indices{};

    /// The corners run anticlockwise as seen from outside, from the bottom left of the texture.
    void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d) {
        const Vector3 normal = (c - a).crossProduct(d - b).normalisedCopy();
        for (int corner : {0, 1, 2, 0, 2, 3})
            indices.push_back(std::uint16_t(vertices.size() + corner));
        vertices.insert(vertices.end(),
                        {{a, normal, {0, 1}}, {b, normal, {1, 1}}, {c, normal, {1, 0}}, {d, normal, {0, 0}}});
    }
};

void CreateMesh(const std::string& name, const std::vector<Surface>& surfaces) {
    constexpr auto kUsage = Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY;
    constexpr bool kKeepReadableCopy = true;
    Ogre::HardwareBufferManager& buffers = Ogre::HardwareBufferManager::getSingleton();
    const Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, kSceneGroup);
    Ogre::AxisAlignedBox bounds;
    for (const Surface& surface : surfaces) {
        Ogre::SubMesh* part = mesh->createSubMesh();
        part->setMaterialName(surface.material, kSceneGroup);
        part->useSharedVertices = false;
        part->vertexData = new Ogre::VertexData; // the sub-mesh owns it
        part->vertexData->vertexCount = surface.vertices.size();

        Ogre::VertexDeclaration& layout = *part->vertexData->vertexDeclaration;
        layout.addElement(0, offsetof(Vertex, position), Ogre::VET_FLOAT3, Ogre::VES_POSITION);
        layout.addElement(0, offsetof(Vertex, normal), Ogre::VET_FLOAT3, Ogre::VES_NORMAL);
        layout.addElement(0, offsetof(Vertex, texture), Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES);
        const auto vertices =
            buffers.createVertexBuffer(sizeof(Vertex), surface.vertices.size(), kUsage, kKeepReadableCopy);
        vertices->writeData(0, vertices->getSizeInBytes(), surface.vertices.data(), true);
        part->vertexData->vertexBufferBinding->setBinding(0, vertices);

        const auto indices = buffers.createIndexBuffer(Ogre::HardwareIndexBuffer::IT_16BIT, surface.indices.size(),
                                                       kUsage, kKeepReadableCopy);
        indices->writeData(0, indices->getSizeInBytes(), surface.indices.data(), true);
        part->indexData->indexBuffer = indices;
        part->indexData->indexCount = surface.indices.size();

        for (const Vertex& vertex : surface.vertices)
            bounds.merge(vertex.position);
    }
    mesh->_setBounds(bounds);
    mesh->_setBoundingSphereRadius(Ogre::Math::boundingRadiusFromAABB(bounds));
    mesh->load();
}

/// The front, the back, the two ends, the top and the bottom of a box.
std::vector<Surface> BoxSurfaces(const Vector3& low, const Vector3& high, const std::string& material) {
    const auto at = [&](bool right, bool up, bool front) {
        return Vector3(right ? high.x : low.x, up ? high.y : low.y, front ? high.z : low.z);
    };
    std::vector<Surface> faces(5, Surface{material});
    faces[0].AddQuad(at(0, 0, 1), at(1, 0, 1), at(1, 1, 1), at(0, 1, 1));
    faces[1].AddQuad(at(1, 0, 0), at(0, 0, 0), at(0, 1, 0), at(1, 1, 0));
    faces[2].AddQuad(at(0, 0, 0), at(0, 0, 1), at(0, 1, 1), at(0, 1, 0));
    faces[2].AddQuad(at(1, 0, 1), at(1, 0, 0), at(1, 1, 0), at(1, 1, 1));
    faces[3].AddQuad(at(0, 1, 1), at(1, 1, 1), at(1, 1, 0), at(0, 1, 0));
    faces[4].AddQuad(at(0, 0, 0), at(1, 0, 0), at(1, 0, 1), at(0, 0, 1));
    return faces;
}

/// Turns an outline of (radius, height) points, given from the bottom up, about the y axis.
Surface TurnedSurface(const std::vector<Ogre::Vector2>& outline, const std::string& material) {
    constexpr int kSegments = 24;
    const auto at = [&](size_t point, int segment) {
        const float angle = 2 * std::numbers::pi_v<float> * float(segment % kSegments) / kSegments;
        return Vector3(outline[point].x * std::sin(angle), outline[point].y, outline[point].x * std::cos(angle));
    };
    Surface surface{material};
    for (size_t point = 0; point + 1 < outline.size(); ++point) {
        for (int segment = 0; segment < kSegments; ++segment)
            surface.AddQuad(at(point, segment), at(point, segment + 1), at(point + 1, segment + 1),
                            at(point + 1, segment));
    }
    return surface;
}

} // namespace

void CreateSceneMeshes() {
    constexpr float kHalf = kCubeSize / 2;
    CreateMesh(kCubeMesh, BoxSurfaces({-kHalf, 0, -kHalf}, {kHalf, kCubeSize, kHalf}, kMarkerBodyMaterial));
    CreateMesh(kNotchMesh, BoxSurfaces(Vector3(-0.2f), Vector3(0.2f), kNotchMaterial));
    CreateMesh(kAccessPointMesh,
               {TurnedSurface({{0, -0.08f}, {0.26f, -0.08f}, {0.32f, -0.02f}, {0.32f, 0.03f}, {0.19f, 0.08f}},
                              kMarkerBodyMaterial),
                TurnedSurface({{0.19f, 0.08f}, {0.13f, 0.13f}, {0, 0.15f}}, kCheckedLampMaterial)});
}
