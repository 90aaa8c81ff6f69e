#include "app/predict/scene/PredictScene.h"

#include "app/document/CZubDoc.h"
#include "app/predict/model/PlanEditor.h"
#include "app/predict/run/Prediction.h"
#include "app/predict/scene/BarrierScene.h"
#include "app/predict/scene/FloorScene.h"
#include "app/predict/scene/MeshPicker.h"
#include "app/predict/scene/OgreWindow.h"
#include "app/predict/scene/RadioScene.h"
#include "app/predict/scene/SceneMaterials.h"
#include "app/predict/scene/SceneMeshes.h"
#include "app/predict/scene/SceneTypes.h"

#include <OgreRay.h>

namespace {

void createScene() {
    CreateSceneMaterials();
    CreateSceneMeshes();
}

} // namespace

/// In the order of their dependencies: OGRE must outlive all that it has handed out.
struct PredictScene::Contents {
    Contents(QWindow& window, const PlanEditor& editor)
        : ogre(window), floor(ogre.Scene(), picker), barriers(ogre.Scene(), picker, editor),
          radios(ogre.Scene(), picker, editor) {
        createScene();
    }

    OgreWindow ogre;
    MeshPicker picker;
    FloorScene floor;
    BarrierScene barriers;
    RadioScene radios;
};

std::unique_ptr<PredictScene> PredictScene::Create(QWindow& window, const PlanEditor& editor,
                                                   const Prediction& prediction) {
    try {
        return std::unique_ptr<PredictScene>(new PredictScene(window, editor, prediction));
    } catch (const std::exception& error) {
        qWarning("The predictive view could not be started: %s", error.what());
        return nullptr;
    }
}

PredictScene::PredictScene(QWindow& window, const PlanEditor& editor, const Prediction& prediction)
    : m_editor(editor), m_prediction(prediction), m_contents(std::make_unique<Contents>(window, editor)) {
    const auto follow = [this](const auto* sender, auto signal, std::function<void()> update) {
        connect(sender, signal, this, [this, update] {
            if (m_loaded)
                update();
            emit Changed();
        });
    };
    follow(&editor, &PlanEditor::DocumentLoaded, [this] { m_loaded = false; });
    follow(&editor, &PlanEditor::FloorChanged, [this] { m_loaded = false; });
    follow(&editor, &PlanEditor::BarriersHiddenChanged, [this] { m_contents->barriers.UpdateVisibility(); });
    follow(&editor, &PlanEditor::RadiosChanged, [this] { m_contents->radios.Update(); });
    follow(&editor, &PlanEditor::PropertiesChanged, [this] { UpdateProperties(); });
    follow(&prediction, &Prediction::HeatmapChanged, [this] { UpdateHeatmap(); });
    follow(&editor, &PlanEditor::SelectionChanged, [this] {
        m_contents->barriers.UpdateSelection();
        m_contents->radios.Update();
    });
    connect(&editor, &PlanEditor::BarrierChanged, this, [this](int id) {
        if (m_loaded)
            m_contents->barriers.UpdateBarrier(id);
        emit Changed();
    });
}

PredictScene::~PredictScene() = default;

void PredictScene::RenderFrame(const CameraRig& camera) {
    LoadIfNeeded();
    m_contents->ogre.RenderFrame(camera);
}

QImage PredictScene::RenderToImage(const CameraRig& camera, QSize size) {
    LoadIfNeeded();
    return m_contents->ogre.RenderToImage(camera, size);
}

SceneHit PredictScene::Pick(const SceneRay& ray) {
    LoadIfNeeded();
    const PickResult picked = m_contents->picker.Raycast(Ogre::Ray(ToOgre(ray.origin), ToOgre(ray.direction)));
    if (!picked.hit)
        return {};
    const QVector3D point = ToQt(picked.point);
    if (const std::optional<Notch> notch = m_contents->barriers.NotchOf(picked.entity))
        return {
            .kind = SceneHit::Kind::Notch, .point = point, .barrierId = m_editor.SelectedBarrierId(), .notch = *notch};
    if (const RadioItemId marker = m_contents->radios.MarkerOfEntity(picked.entity); !marker.IsNone())
        return {.kind = SceneHit::Kind::Radio, .point = point, .marker = marker};
    const int barrierId = m_contents->barriers.BarrierOf(picked.entity);
    return {.kind = barrierId >= 0 ? SceneHit::Kind::Barrier : SceneHit::Kind::Ground,
            .point = point,
            .barrierId = barrierId};
}

void PredictScene::LoadIfNeeded() {
    if (std::exchange(m_loaded, true))
        return;
    m_contents->floor.SetFloorplanTexture(m_editor.Floor(), QImage::fromData(m_editor.Document().mapImage));
    m_contents->barriers.LoadBarriers();
    UpdateHeatmap();
    UpdateProperties();
}

void PredictScene::UpdateHeatmap() {
    m_contents->floor.SetHeatmapTexture(m_prediction.Heatmap() ? m_prediction.Heatmap()->Picture() : QImage());
}

void PredictScene::UpdateProperties() {
    m_contents->floor.SetHeatmapOpacity(m_editor.Plan().properties.legendTransparency);
    m_contents->radios.Update();
}
