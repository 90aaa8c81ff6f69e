#pragma once

#include "app/predict/model/BarrierGeometry.h"
#include "app/predict/model/RadioPlan.h"

#include <QImage>
#include <QObject>

#include <memory>

class PlanEditor;
class Prediction;
class QWindow;

/// What lies under the cursor.
struct SceneHit {
    enum class Kind { Nothing, Ground, Barrier, Notch, Radio };

    Kind kind = Kind::Nothing;
    QVector3D point{};
    int barrierId = -1;
    ::Notch notch{};
    RadioItemId marker{};
};

/// The plan and its prediction in three dimensions. It follows their signals and touches only what changed; after a
/// change of survey or floor plan it builds itself anew when it is next needed. Nothing outside scene/ sees OGRE.
class PredictScene : public QObject {
    Q_OBJECT
public:
    /// Null when OpenGL cannot be started in the window.
    static std::unique_ptr<PredictScene> Create(QWindow& window, const PlanEditor& editor,
                                                const Prediction& prediction);
    ~PredictScene() override;

    void RenderFrame(const CameraRig& camera);
    /// Null on failure.
    QImage RenderToImage(const CameraRig& camera, QSize size);
    SceneHit Pick(const SceneRay& ray);

signals:
    /// The last frame is out of date.
    void Changed();

private:
    struct Contents;

    PredictScene(QWindow& window, const PlanEditor& editor, const Prediction& prediction);
    void LoadIfNeeded();
    void UpdateHeatmap();
    void UpdateProperties();

    const PlanEditor& m_editor;
    const Prediction& m_prediction;
    std::unique_ptr<Contents> m_contents;
    bool m_loaded = false;
};
