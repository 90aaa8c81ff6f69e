#pragma once

#include "app/predict/model/BarrierGeometry.h"
#include "app/predict/scene/SceneObject.h"

#include <map>
#include <memory>

class PlanEditor;

/// The plan's barriers as boxes, and the tint and the notches of the selected one.
class BarrierScene {
public:
    BarrierScene(Ogre::SceneManager& scene, MeshPicker& picker, const PlanEditor& editor);
    ~BarrierScene();

    /// Builds all barriers anew.
    void LoadBarriers();
    /// Adds, changes or removes the one box, as the plan now says.
    void UpdateBarrier(int id);
    void UpdateSelection();
    void UpdateVisibility();

    /// The id of the barrier that the entity shows, or -1.
    int BarrierOf(const Ogre::Entity* entity) const;
    std::optional<Notch> NotchOf(const Ogre::Entity* entity) const;

private:
    class Box;

    void ShowBarrierSelection(const _Barrier& barrier);
    void HideBarrierSelection();

    Ogre::SceneManager& m_scene;
    MeshPicker& m_picker;
    const PlanEditor& m_editor;
    std::map<int, std::unique_ptr<Box>> m_boxes;
    int m_tintedId = -1;
    std::vector<std::pair<Notch, std::unique_ptr<SceneObject>>> m_notches;
};
