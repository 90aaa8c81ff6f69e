#include "app/predict/scene/RadioScene.h"

#include "app/predict/model/PlanEditor.h"
#include "app/predict/scene/SceneMaterials.h"
#include "app/predict/scene/SceneMeshes.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreEntity.h>
#include <OgreSceneNode.h>
#include <OgreSubEntity.h>

RadioScene::RadioScene(Ogre::SceneManager& scene, MeshPicker& picker, const PlanEditor& editor)
    : m_scene(scene), m_picker(picker), m_editor(editor) {}

void RadioScene::Update() {
    std::set<RadioItemId> wanted;
    for (const _RadioInfo& radio : m_editor.Plan().radios.Items()) {
        // An access point stands where its first radio does.
        const RadioItemId id = MarkerOf(radio);
        if (!wanted.insert(id).second)
            continue;
        const SceneObject& marker = m_markers.contains(id) ? m_markers.at(id) : CreateRadioEntity(id);
        UpdateRadioEntity(marker, radio);
        UpdateRadioMaterials(marker, id);
    }
    std::erase_if(m_markers, [&wanted](const auto& marker) { return !wanted.contains(marker.first); });
}

RadioItemId RadioScene::MarkerOfEntity(const Ogre::Entity* entity) const {
    for (const auto& [id, object] : m_markers) {
        if (&object.Entity() == entity)
            return id;
    }
    return {};
}

const SceneObject& RadioScene::CreateRadioEntity(RadioItemId id) {
    const std::string name =
        id.apId >= 0 ? "radio_" + std::to_string(id.apId) + "_" : "radio__" + std::to_string(id.radioId);
    return m_markers.try_emplace(id, m_scene, name, kAccessPointMesh, &m_picker).first->second;
}

void RadioScene::UpdateRadioEntity(const SceneObject& marker, const _RadioInfo& radio) {
    // Markers grow with the plan, so that they can still be seen when all of it is in view.
    constexpr double kSmallestScale = 0.6;
    constexpr double kScalePerMetre = 0.013 / 1.5;
    const double smallerSideM = std::min(m_editor.Floor().widthM, m_editor.Floor().depthM);
    marker.Node().setScale(Ogre::Vector3(float(kSmallestScale + smallerSideM * kScalePerMetre)));
    marker.Node().setPosition(radio.position.x, float(AntennaHeight(radio, m_editor.CeilingHeight())),
                              radio.position.z);
}

void RadioScene::UpdateRadioMaterials(const SceneObject& marker, RadioItemId id) {
    const QList<int> radios = RadiosOf(m_editor.Plan(), id);
    const bool selected = radios.contains(m_editor.SelectedRadioId());
    const bool checked = CheckStateOf(m_editor.Plan(), radios) != Qt::Unchecked;
    marker.Entity().getSubEntity(0)->setMaterialName(selected ? kSelectedBodyMaterial : kMarkerBodyMaterial,
                                                     kSceneGroup);
    marker.Entity().getSubEntity(1)->setMaterialName(checked ? kCheckedLampMaterial : kUncheckedLampMaterial,
                                                     kSceneGroup);
}
