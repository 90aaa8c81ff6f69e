#pragma once

#include "engine/base/ParvoBase.h"
#include "engine/render/CameraMaths.h"
#include "engine/render/RecordShelf.h"

#include <map>
#include <memory>
#include <span>

class ActionAble;
class Coordinates;
class GuiMouseEvent;
class MouseTarget;

/// What the views draw.
enum eRenderOption : int {
    RENDEROPTION_SCENE = 0, ///< The scene with its texts and colour scale.
    RENDEROPTION_IMPULSE_RESPONSE = 1,
    RENDEROPTION_DOA = 2, ///< The direction-of-arrival plots.
};

/// One 3-D view of the scene without the drawing: the record lists, the display switches, the camera and the
/// conversions between window pixels and the scene. The camera is an orbit about the origin with a zoom and a pan, kept
/// as plain matrices, so that all of it works without a graphics context. A subclass draws; this class alone draws
/// nothing and its drawing operations say so with false.
///
/// The renderer that owns the view calls everything under its lock.
class SceneView : public virtual ParvoBase {
public:
    /// The camera's field of view, and the tangent of half of it, which fits a scene's size to the window.
    static constexpr double fieldOfViewDegrees = 45.0;
    static constexpr double halfFieldTangent = 0.41421356237309503;
    static constexpr double nearPlane = 0.001;
    static constexpr double farPlane = 900.0;
    static constexpr double pickNearPlane = 0.01;

    SceneView();
    ~SceneView() override;
    SceneView(const SceneView&) = delete;
    SceneView& operator=(const SceneView&) = delete;

    /// The view's part of the window, as fractions of its width and height.
    bool setPort(double x, double y, double width, double height);
    /// Kind 1 the main scene, 2 the axes view; 3 is kept and read by nothing; others are ignored.
    bool setRenderCheck(int kind, bool on);

    bool AddObjectRenderData(SharedObjectRenderList list);
    bool AddProfileRenderData(SharedObjectRenderList list);
    bool AddFDTDRenderData(SharedObjectRenderList list);
    bool AddColorScaleRenderData(SharedObjectRenderList list);
    bool AddImpulseResponseRenderData(SharedObjectRenderList list);
    bool AddDOARenderData(SharedObjectRenderList list);
    bool AddTextRenderData(SharedTextRenderList list);
    /// Also forgets the axes record.
    bool ClearObjectRenderData();
    bool ClearProfileRenderData();
    bool ClearFDTDRenderData();
    bool ClearColorScaleRenderData();
    bool ClearImpulseResponseRenderData();
    bool ClearDOARenderData();
    /// Leaves the view's own status label, made anew from the display switches, as the only label.
    bool ClearTextRenderData();

    bool SetAxesData(ObjectRenderData* record);
    ObjectRenderData* GetAxesData() const { return m_axesRecord; }
    bool SetRenderOption(eRenderOption option);
    eRenderOption GetRenderOption() const { return m_renderOption; }

    bool RenderingObject();
    bool RenderingProfile();
    /// Toggles the labels.
    bool RenderingProfileData();
    bool ToggleRenderParts();
    bool ToggleRenderRays();
    bool SetRenderRays(bool on);
    bool ToggleRenderTraceVolume();
    bool SetRenderTraceVolume(bool on);
    bool ToggleRenderFDTDVolume();
    bool AnyRenderRays() const { return m_showRays; }

    /// Window size in pixels. A subclass also sets the viewport.
    virtual bool resize(int width, int height);
    /// Puts the camera back where it starts, and lets the next frame fit the zoom again.
    bool InitRender();
    /// Pans the main scene to the centre of the first drawn object record of that object. False when there is none.
    bool CentreOnObject(int simObjectId);

    /// Moves the camera by the interaction state that the renderer wrote into the event. The previous event is needed
    /// only for the pan. Views report no hit objects, so the result is always null.
    std::unique_ptr<MouseTarget> ProcessMouseEvent(GuiMouseEvent* event, ActionAble* driver, GuiMouseEvent* previous);
    /// The pick ray of the target's event, whose x and y are window pixels with the origin at the lower left. False,
    /// leaving the target alone, when the pointer is outside the view's port or the view has no camera.
    bool screenToSpaceCoordinates(MouseTarget* target) const;
    /// The window pixel of a scene point; false when it lies in the plane of the eye or the window is empty.
    bool spaceToScreenCoordinates(int& x, int& y, const Coordinates& point) const;
    /// Reads `hits` selection records (name count, least depth, greatest depth, names) from the buffer: the first
    /// name of each record that has one, under the mean of its two depths, each divided by 2^31. Null for no hits; a
    /// record that runs past the buffer ends the reading.
    std::unique_ptr<std::multimap<float, unsigned>> processHits(int hits, std::span<const unsigned> buffer) const;

    /// Whether the scene filters let a record of this category be drawn.
    bool Shows(const ObjectRenderData& record) const;
    /// Fits the zoom, once in the view's life, to the first record of the list whose scale size is set. With
    /// `drawnOnly` only records that will be drawn count.
    bool AutoFit(std::span<ObjectRenderData* const> records, bool drawnOnly);

    // The drawing steps of a frame; see the subclass. Here they draw nothing and return false.
    virtual bool PrepareRender() { return false; }
    virtual bool Render() { return false; }
    virtual bool UnPrepare() { return false; }
    virtual bool RenderText() { return false; }
    virtual bool RenderColorScale() { return false; }
    virtual bool RenderImpulseResponse() { return false; }
    virtual bool RenderDOA() { return false; }
    virtual bool PrepareForMouse(GuiMouseEvent*, GuiMouseEvent*) { return false; }
    /// Draws lines of green text on the whole window, the first starting at (x, y) in device coordinates.
    virtual bool DrawScreenText(const std::string&, double, double) { return false; }

    // The camera. Every product maps the scene to clip coordinates.

    Matrix4 Projection() const;
    Matrix4 MainCamera() const { return MainCamera(Projection()); }
    Matrix4 AxesCamera() const { return AxesCamera(Projection()); }
    /// The main camera without its pan.
    Matrix4 ProfileCamera() const { return ProfileCamera(Projection()); }
    // The same cameras behind another projection, such as that of a pick region.
    Matrix4 MainCamera(const Matrix4& projection) const;
    Matrix4 AxesCamera(const Matrix4& projection) const;
    Matrix4 ProfileCamera(const Matrix4& projection) const;
    const Matrix4& Rotation() const { return m_rotation; }
    const Matrix4& Zoom() const { return m_zoom; }
    const Matrix4& Pan() const { return m_pan; }
    std::array<int, 4> Viewport() const { return {0, 0, m_width, m_height}; }
    bool HasWindow() const { return m_width > 0 && m_height > 0; }

    const std::vector<ObjectRenderData*>& ObjectRecords() const { return m_objects.Records(); }
    const std::vector<ObjectRenderData*>& ProfileRecords() const { return m_profiles.Records(); }
    const std::vector<ObjectRenderData*>& FDTDRecords() const { return m_fdtd.Records(); }
    const std::vector<ObjectRenderData*>& ColorScaleRecords() const { return m_colorScales.Records(); }
    const std::vector<ObjectRenderData*>& ImpulseResponseRecords() const { return m_impulses.Records(); }
    const std::vector<ObjectRenderData*>& DOARecords() const { return m_doas.Records(); }
    const std::vector<TextRenderData*>& TextRecords() const { return m_labels.Records(); }

protected:
    /// Called before the records of a list are let go, for a subclass that keeps something per record.
    virtual void RecordsDropped(std::span<ObjectRenderData* const>) {}
    /// Uses the camera that the view's kind calls for.
    Matrix4 ViewCamera() const;

    bool m_mainScene = false;
    bool m_axesView = false;
    bool m_thirdCheck = false;
    std::array<double, 4> m_port = {0, 0, 1, 1};
    int m_width = 0;
    int m_height = 0;
    bool m_objectMode = true;
    bool m_profileMode = false;
    bool m_labelDisplay = true;
    bool m_showParts = true;
    bool m_showRays = true;
    bool m_showTraceVolumes = true;
    bool m_showFDTDVolume = true;
    eRenderOption m_renderOption = RENDEROPTION_SCENE;
    ObjectRenderData* m_axesRecord = nullptr;

    RecordShelf<ObjectRenderData> m_objects;
    RecordShelf<ObjectRenderData> m_profiles;
    RecordShelf<ObjectRenderData> m_fdtd;
    RecordShelf<ObjectRenderData> m_colorScales;
    RecordShelf<ObjectRenderData> m_impulses;
    RecordShelf<ObjectRenderData> m_doas;
    RecordShelf<TextRenderData> m_labels;
    std::unique_ptr<TextRenderData> m_statusLabel;

private:
    bool Clear(RecordShelf<ObjectRenderData>& shelf);

    std::array<double, 3> m_eye = {0, 0, 40};
    double m_previousX = 0;
    double m_previousY = 0;
    double m_rotationRate = 0.5; ///< Degrees per pixel of drag.
    Matrix4 m_rotation;
    Matrix4 m_pan;
    Matrix4 m_zoom;
    Matrix4 m_axesRotation;
    bool m_autoFitDone = false;
};
