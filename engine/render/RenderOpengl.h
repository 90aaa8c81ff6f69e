#pragma once

#include "engine/base/Lockable.h"
#include "engine/base/ParvoBase.h"
#include "engine/render/GuiMouseEvent.h"
#include "engine/render/SceneView.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ActionAble;

/// The renderer a host window talks to. It owns its 3-D views, hands each of them the record lists, runs the
/// interaction state machine over the mouse and key events, and draws a frame through the views.
///
/// The calculation thread replaces the record lists while it holds the renderer's lock; every operation here takes
/// the same (recursive) lock, so drawing and mouse handling never see a list half replaced. All drawing happens on the
/// thread that owns the host's graphics context.
class RenderOpengl : public Lockable, public virtual ParvoBase {
public:
    /// Text of the status line shown while nothing is loaded.
    static constexpr const char* emptySceneText = "Right-click here to begin";

    RenderOpengl();
    /// Lets go of the views' records before the views themselves.
    ~RenderOpengl() override;
    RenderOpengl(const RenderOpengl&) = delete;
    RenderOpengl& operator=(const RenderOpengl&) = delete;

    /// Appends a view to the 3-D views; a null view is not added.
    void AddView(std::unique_ptr<SceneView> view);
    const std::vector<std::unique_ptr<SceneView>>& Views() const { return m_views; }

    // Each of these does the same on every 3-D view, in order, and returns true.

    bool AddObjectRenderData(const SharedObjectRenderList& list);
    bool AddProfileRenderData(const SharedObjectRenderList& list);
    bool AddFDTDRenderData(const SharedObjectRenderList& list);
    bool AddColorScaleRenderData(const SharedObjectRenderList& list);
    bool AddImpulseResponseRenderData(const SharedObjectRenderList& list);
    bool AddDOARenderData(const SharedObjectRenderList& list);
    bool AddTextRenderData(const SharedTextRenderList& list);
    bool ClearObjectRenderData();
    bool ClearProfileRenderData();
    bool ClearFDTDRenderData();
    bool ClearColorScaleRenderData();
    bool ClearImpulseResponseRenderData();
    bool ClearDOARenderData();
    bool ClearTextRenderData();

    bool RenderingObject();
    bool RenderingProfileData();
    bool RenderingProfile();
    bool ToggleRenderParts();
    bool ToggleRenderRays();
    bool SetRenderRays(bool on);
    bool ToggleRenderTraceVolume();
    bool SetRenderTraceVolume(bool on);
    bool ToggleRenderFDTDVolume();
    /// Centres every main-scene view on the first drawn record of the object with this SimObjectID.
    bool CentreOnObject(int simObjectId);
    bool InitRender();
    bool PrepareForMouse(GuiMouseEvent* event, GuiMouseEvent* previous);
    void resize(int width, int height);
    bool SetRenderOption(eRenderOption option);
    eRenderOption GetRenderOption() const { return m_renderOption; }

    /// Whether any view draws rays; a producer that asks may leave them out.
    bool AnyRenderRays() const;
    /// The pick ray from the first view that can give one.
    bool screenToSpaceCoordinates(MouseTarget* target) const;

    /// Draws one frame through the views, then the status line. The host clears the colour buffer before and swaps
    /// buffers after.
    bool Render();

    /// Handles one event of the host; `previous` is the event it passed before. The driver, when there is one, names
    /// the default target of the pointer. The result always has a pick ray, (0, 0, 0) to (0, 0, 0) when no view
    /// could give one.
    std::unique_ptr<MouseTarget> ProcessMouseEvent(GuiMouseEvent* event, ActionAble* driver, GuiMouseEvent* previous);
    /// Lets every view handle the event; the last target with hit objects wins, or else a new one whose hit object is
    /// the driver's object for the 3-D view.
    std::unique_ptr<MouseTarget> SubProcessMouseEvent(GuiMouseEvent* event, ActionAble* driver,
                                                      GuiMouseEvent* previous);

    int GetState() const;
    /// For a reset from outside; the state machine moves by itself otherwise.
    void SetState(int state);
    /// Set while a calculation runs on another thread.
    void SetBusy(bool busy) { m_busy = busy; }
    bool IsBusy() const { return m_busy; }
    /// "Pointer mode: " and the state, with a mark while busy.
    std::string StatusText() const;
    const GuiMouseEvent* PendingPress() const { return m_pendingPress.get(); }

private:
    template <class Call>
    bool ForEachView(const Call& call) {
        const std::lock_guard<Lockable> guard(*this);
        for (const auto& view : m_views)
            call(*view);
        return true;
    }
    bool HasObjectRecords() const;
    /// The cursor-tracking step that follows the views while an object is dragged.
    void TrackCursor(GuiMouseEvent& event, MouseTarget& target);

    std::vector<std::unique_ptr<SceneView>> m_views;
    std::unique_ptr<GuiMouseEvent> m_pendingPress;
    eRenderOption m_renderOption = RENDEROPTION_SCENE;
    int m_state = RENDERER_STATE_EDIT;
    std::atomic<bool> m_busy = false;
};

/// A renderer with one view over the whole window. Without a view given, the view keeps the records but draws nothing;
/// a host passes the drawing view of the graphics library.
class DataRenderer : public RenderOpengl {
public:
    explicit DataRenderer(std::unique_ptr<SceneView> mainView = nullptr);

    SceneView& MainView() const { return *Views().front(); }
    /// Holds the lock while it draws.
    bool Render();
};

/// The renderer of an interactive window, which the calculation driver keeps in its list.
class GuiRender : public DataRenderer {
public:
    using DataRenderer::DataRenderer;
};
