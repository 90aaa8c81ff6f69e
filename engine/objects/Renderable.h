#pragma once

#include "engine/base/ParvoBase.h"

#include <memory>

class CElement;
class Coordinates;
class TrackEvent;
class TrackingLine;
class TrackingPlane;
struct ObjectRenderData;
struct TextRenderData;

/// How an object is drawn, and the id by which the renderers and picking know it.
class Renderable : public virtual ParvoBase {
public:
    static constexpr const char* settingsTag = "RenderData";

    Renderable() = default;
    /// The copy shares the render id of its source.
    Renderable(const Renderable& other);
    Renderable& operator=(const Renderable&) = delete;
    ~Renderable() override;

    /// Takes a render id and the default settings. False, changing nothing, when the object holds a registered id.
    bool Initialize();
    /// Reads the settings from the child with their tag; true when it has all six.
    bool FromXml(CElement* element);
    /// Render settings are never saved.
    bool ToXml(CElement*) { return false; }
    bool ToRenderData(ObjectRenderData* record);
    bool ToRenderData(TextRenderData*) { return true; }

    virtual bool ReceiveTrackEvent(TrackEvent* event);
    virtual bool ReceivePressEvent(TrackEvent* event);
    virtual bool ReceiveReleaseEvent(TrackEvent* event);
    virtual bool Print();

    int GetRenderID() const { return renderId; }

    /// Forgets which render ids are in use. For the time between two simulations.
    static void ClearRenderIDs();
    /// Ends the mouse drag, if there is one.
    static void ClearTracking();

    bool willRender = false;
    bool highlighted = false;
    bool filled = false;
    int renderId = -1;
    float pointThickness = -1.0F;
    float lineThickness = -1.0F;

    // The mouse drag in progress; only the thread that handles the mouse uses these. They are shared pointers so that
    // they can be destroyed here, where the geometry classes are not known; a unique_ptr can be assigned to them.
    std::shared_ptr<Coordinates> trackStartPoint;
    std::shared_ptr<Coordinates> trackCurrentPoint;
    static inline std::shared_ptr<TrackingLine> targetLine;
    static inline std::shared_ptr<TrackingPlane> targetPlane;
    static inline Renderable* trackingObject = nullptr;
    static inline std::shared_ptr<Coordinates> trackingPoint;

    /// What the last pick selected, and which of its responses.
    static inline Renderable* selectedObject = nullptr;
    static inline int selectedResponse = 0;
};
