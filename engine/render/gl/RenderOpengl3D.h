#pragma once

#include "engine/render/SceneView.h"

#include <map>
#include <optional>
#include <vector>

/// The drawing view: a SceneView drawn with the fixed-function pipeline of the graphics library. Every call needs the
/// host's context to be current, on the thread that owns it.
///
/// The camera lives on the projection matrix, loaded whole for each record; the model-view matrix stays at identity.
/// Each record sets every state it depends on (polygon mode, blending, depth test, texturing, lighting), so that
/// nothing of one record carries over to the next.
class RenderOpengl3D : public SceneView {
public:
    RenderOpengl3D() = default;
    /// Deletes the view's texture objects; the host's context should be current.
    ~RenderOpengl3D() override;

    bool resize(int width, int height) override;
    bool PrepareRender() override;
    bool Render() override;
    bool UnPrepare() override;
    bool RenderText() override;
    bool RenderColorScale() override;
    bool RenderImpulseResponse() override;
    bool RenderDOA() override;
    /// Sets up a selection pass over 3 x 3 pixels around the event; the host follows its pass with UnPrepare.
    bool PrepareForMouse(GuiMouseEvent* event, GuiMouseEvent* previous) override;
    bool DrawScreenText(const std::string& text, double x, double y) override;

    /// Draws every record of the list, each followed by its attached record.
    bool Render3DData(std::span<ObjectRenderData* const> records, const Matrix4& camera, bool drawnOnly = false);
    /// False, drawing nothing, for a record that is hidden, filtered out, of no known type or that does not fit its
    /// arrays.
    bool Render3DData(ObjectRenderData* record, const Matrix4& camera);

protected:
    void RecordsDropped(std::span<ObjectRenderData* const> records) override;

private:
    bool DrawTextured(const ObjectRenderData& record, const Matrix4& camera);
    /// Draws `count` vertices from `vertices`, or the geometry's indices, with the record's state.
    bool DrawArrays(const ObjectRenderData& record, const RenderGeometry& geometry, const Matrix4& camera,
                    const float* vertices, int count);
    /// False when the record has to be drawn on its own.
    bool JoinBatch(ObjectRenderData& record, const Matrix4& camera);
    void FlushBatch(const Matrix4& camera);
    void DrawLabels(const RenderGeometry& geometry, const Matrix4& camera);
    bool DrawPlots(std::span<ObjectRenderData* const> records);
    /// Lines of text from `start` down, 2 units apart; returns the number of lines drawn.
    int DrawLines(const std::string& text, const Matrix4& start);
    void DeletePendingTextures();
    Matrix4 TextOrigin(double x, double y) const;
    /// The projection that the last preparation set up: the window's, or that of a pick region.
    Matrix4 FrameProjection() const { return m_frameProjection.value_or(Projection()); }
    /// Whether the host draws for a selection pass rather than for the window.
    void NoteRenderMode();

    std::array<int, 4> m_savedViewport = {};
    std::optional<Matrix4> m_frameProjection;
    /// The colour of a record that brings none: white in the scene, green in the plots.
    std::array<float, 3> m_plainColour = {1, 1, 1};
    bool m_selecting = false;
    std::map<const ObjectRenderData*, unsigned> m_textures;
    ObjectRenderData* m_batchFirst = nullptr; ///< Whose state the batch is drawn with.
    std::vector<float> m_batch;
    int m_batchCount = 0;
    std::vector<unsigned> m_texturesToDelete;
};
