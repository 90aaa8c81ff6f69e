#include "app/predict/scene/BarrierScene.h"

#include "app/document/plan/Catalogues.h"
#include "app/predict/model/BarrierFaces.h"
#include "app/predict/model/PlanEditor.h"
#include "app/predict/scene/SceneMaterials.h"
#include "app/predict/scene/SceneMeshes.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreEntity.h>
#include <OgreMaterialManager.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>
#include <OgreTechnique.h>

namespace {

constexpr float kNotchScale = 0.6f;
/// With these, a stretched picture runs from near its start to its end at the face's centre, and is mirrored there.
constexpr float kPictureScale = 0.55f;
constexpr float kTextureScroll = 0.5f;
constexpr float kMetresPerRepeat = 5;

Ogre::MaterialPtr SourceMaterial(int row) {
    return Ogre::MaterialManager::getSingleton().getByName(MaterialTable()[row].ogreMaterial.toStdString(),
                                                           kSceneGroup);
}

Ogre::Quaternion Orientation(const BarrierBox& box) {
    return {Ogre::Radian(box.yawRadians), Ogre::Vector3::UNIT_Y};
}

/// The one light hangs far overhead and leaves all upright faces equally bright. Shading them by direction shows the
/// corners, and dark tops make walls stand out from a white plan.
float Shade(int face, const _Barrier& barrier, const BarrierBox& box) {
    const float facing = 0.12f * std::cos(2 * box.yawRadians);
    const float shades[kFaceCount] = {1 + facing, 1 + facing, 1 - facing, IsWall(barrier.type) ? 0.35f : 1.05f, 0.7f};
    return shades[face];
}

} // namespace

/// One barrier's entity, with a material of its own for each face.
class BarrierScene::Box {
public:
    Box(Ogre::SceneManager& scene, MeshPicker& picker, int id)
        : m_id(id), m_object(scene, "barrier" + std::to_string(id), kCubeMesh, &picker) {}

    ~Box() {
        for (Face& face : m_faces)
            RemoveMaterial(face);
    }

    const SceneObject& Object() const { return m_object; }

    void PlaceBarrierNode(const BarrierBox& box) {
        m_object.Node().setPosition(ToOgre(box.base));
        m_object.Node().setScale(ToOgre(box.size) / kCubeSize);
        m_object.Node().setOrientation(Orientation(box));
    }

    void UpdateBarrierMaterials(const _Barrier& barrier, const BarrierBox& box) {
        // Nobody can see under a wall that stands on the floor, and every face costs a draw call.
        m_object.Entity().getSubEntity(kFaceCount - 1)->setVisible(!IsWall(barrier.type) || barrier.elevation > 0);

        const std::array<BarrierFace, kFaceCount> looks = BarrierFaces(barrier);
        for (int index = 0; index < kFaceCount; ++index) {
            Ogre::Pass& pass = FirstPass(UpdateMaterial(index, looks[index].materialRow));
            UpdateBarrierTextureScale(*pass.getTextureUnitState(0), looks[index]);
            // Furniture has open sides, through which the insides of its other faces show.
            pass.setCullingMode(IsWall(barrier.type) || IsOpening(barrier.type) ? Ogre::CULL_CLOCKWISE
                                                                                : Ogre::CULL_NONE);
            const float shade = Shade(index, barrier, box);
            pass.setAmbient(shade, shade, shade);
            pass.setSelfIllumination(Ogre::ColourValue::Black);
        }
    }

    /// Tints the faces red until their materials are next updated.
    void ApplySelectionMaterials() {
        constexpr float kOtherColoursKept = 0.4f;
        for (const Face& face : m_faces) {
            Ogre::Pass& pass = FirstPass(face.material);
            pass.setAmbient(1, pass.getAmbient().g * kOtherColoursKept, pass.getAmbient().b * kOtherColoursKept);
            pass.setSelfIllumination(Ogre::ColourValue::Red);
        }
    }

private:
    struct Face {
        int row = -1;
        Ogre::MaterialPtr material;
    };

    const Ogre::MaterialPtr& UpdateMaterial(int index, int row) {
        Face& face = m_faces[index];
        if (face.row != row) {
            RemoveMaterial(face);
            face = {row, SourceMaterial(row)->clone(std::to_string(m_id) + "_" + kFaceSuffixes[index])};
            m_object.Entity().getSubEntity(index)->setMaterial(face.material);
        }
        return face.material;
    }

    static void UpdateBarrierTextureScale(Ogre::TextureUnitState& unit, const BarrierFace& look) {
        unit.setTextureScroll(kTextureScroll, kTextureScroll);
        if (look.tiledSize.isEmpty()) {
            unit.setTextureScale(kPictureScale, kPictureScale);
            return;
        }
        const Ogre::TextureUnitState& source = *FirstPass(SourceMaterial(look.materialRow)).getTextureUnitState(0);
        unit.setTextureScale(kMetresPerRepeat / float(look.tiledSize.width()) * source.getTextureUScale(),
                             kMetresPerRepeat / float(look.tiledSize.height()) * source.getTextureVScale());
    }

    static void RemoveMaterial(const Face& face) {
        if (face.material)
            Ogre::MaterialManager::getSingleton().remove(face.material);
    }

    int m_id;
    SceneObject m_object;
    std::array<Face, kFaceCount> m_faces;
};

BarrierScene::BarrierScene(Ogre::SceneManager& scene, MeshPicker& picker, const PlanEditor& editor)
    : m_scene(scene), m_picker(picker), m_editor(editor) {}

BarrierScene::~BarrierScene() = default;

void BarrierScene::LoadBarriers() {
    m_boxes.clear();
    m_notches.clear();
    for (const _Barrier& barrier : m_editor.Plan().barriers.Items())
        UpdateBarrier(barrier.id);
}

void BarrierScene::UpdateBarrier(int id) {
    const _Barrier* barrier = m_editor.Plan().barriers.Find(id);
    if (!barrier) {
        m_boxes.erase(id);
        return;
    }
    std::unique_ptr<Box>& box = m_boxes[id];
    if (!box)
        box = std::make_unique<Box>(m_scene, m_picker, id);
    const double largerSideM = std::max(m_editor.Floor().widthM, m_editor.Floor().depthM);
    const BarrierBox drawn = DrawnBox(*barrier, FindParent(m_editor.Plan(), id), largerSideM);
    box->PlaceBarrierNode(drawn);
    box->UpdateBarrierMaterials(*barrier, drawn);
    box->Object().Node().setVisible(!m_editor.BarriersHidden());
    if (id == m_editor.SelectedBarrierId())
        ShowBarrierSelection(*barrier);
}

void BarrierScene::UpdateSelection() {
    HideBarrierSelection();
    UpdateBarrier(m_editor.SelectedBarrierId());
}

void BarrierScene::HideBarrierSelection() {
    m_notches.clear();
    UpdateBarrier(std::exchange(m_tintedId, -1));
}

void BarrierScene::UpdateVisibility() {
    for (const auto& [id, box] : m_boxes)
        box->Object().Node().setVisible(!m_editor.BarriersHidden());
    UpdateSelection();
}

int BarrierScene::BarrierOf(const Ogre::Entity* entity) const {
    for (const auto& [id, box] : m_boxes) {
        if (&box->Object().Entity() == entity)
            return id;
    }
    return -1;
}

std::optional<Notch> BarrierScene::NotchOf(const Ogre::Entity* entity) const {
    for (const auto& [notch, object] : m_notches) {
        if (&object->Entity() == entity)
            return notch;
    }
    return std::nullopt;
}

void BarrierScene::ShowBarrierSelection(const _Barrier& barrier) {
    m_boxes.at(barrier.id)->ApplySelectionMaterials();
    m_tintedId = barrier.id;

    const _Barrier* parent = FindParent(m_editor.Plan(), barrier.id);
    if (m_notches.empty() && !m_editor.BarriersHidden()) {
        for (const Notch& notch : NotchesOf(parent != nullptr)) {
            const QString name = QString("SelNotch_%1_%2_%3").arg(notch.along).arg(notch.level).arg(notch.side);
            m_notches.emplace_back(notch,
                                   std::make_unique<SceneObject>(m_scene, name.toStdString(), kNotchMesh, &m_picker));
        }
    }
    const BarrierBox box = NotchBox(barrier, parent);
    for (const auto& [notch, object] : m_notches) {
        object->Node().setPosition(ToOgre(notch.Position(box)));
        object->Node().setOrientation(Orientation(box));
        object->Node().setScale(Ogre::Vector3(kNotchScale));
    }
}
