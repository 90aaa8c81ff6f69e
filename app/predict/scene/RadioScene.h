#pragma once

#include "app/predict/model/RadioPlan.h"
#include "app/predict/scene/SceneObject.h"

#include <map>

class PlanEditor;

/// One marker for each access point that has radios, and one for each radio without an access point.
class RadioScene {
public:
    RadioScene(Ogre::SceneManager& scene, MeshPicker& picker, const PlanEditor& editor);

    /// Adds, removes, places and colours the markers, as the plan now says.
    void Update();
    /// What the entity stands for; none if it is no marker.
    RadioItemId MarkerOfEntity(const Ogre::Entity* entity) const;

private:
    const SceneObject& CreateRadioEntity(RadioItemId id);
    void UpdateRadioEntity(const SceneObject& marker, const _RadioInfo& radio);
    void UpdateRadioMaterials(const SceneObject& marker, RadioItemId id);

    Ogre::SceneManager& m_scene;
    MeshPicker& m_picker;
    const PlanEditor& m_editor;
    std::map<RadioItemId, SceneObject> m_markers;
};
