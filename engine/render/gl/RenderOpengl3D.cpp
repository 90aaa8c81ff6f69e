#include "engine/render/gl/RenderOpengl3D.h"

#include "engine/render/GuiMouseEvent.h"
#include "engine/render/RecordChecks.h"
#include "engine/render/gl/StrokeFont.h"

#include <GL/gl.h>

#include <algorithm>

namespace {

constexpr std::size_t maxLineLength = 99;
constexpr double textScale = 15.0;
constexpr int pickRegionPixels = 3;

Logging& Log() {
    return ParvoBase::statusLog_p();
}

void LoadProjection(const Matrix4& matrix) {
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixd(matrix.m.data());
}

Matrix4 ModelMatrix(const std::array<float, 16>& values) {
    Matrix4 matrix;
    std::copy(values.begin(), values.end(), matrix.m.begin());
    return matrix;
}

void SetEnabled(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

int VerticesPerPrimitive(RenderType type) {
    switch (type) {
    case RenderType::Lines:
        return 2;
    case RenderType::Triangles:
        return 3;
    case RenderType::Quads:
    case RenderType::AdditiveQuads:
        return 4;
    default:
        return 1;
    }
}

/// The line and point sizes of a record, raised to at least 1 and kept so; wider when it stands out.
void SetThickness(ObjectRenderData& record, bool apply) {
    record.lineThickness = std::max(record.lineThickness, 1.0);
    record.pointThickness = std::max(record.pointThickness, 1.0);
    if (!apply)
        return;
    const double emphasis = record.underMouse ? 3.0 : record.highlighted ? 2.0 : 1.0;
    glLineWidth(static_cast<GLfloat>(record.lineThickness * emphasis));
    glPointSize(static_cast<GLfloat>(record.pointThickness * emphasis));
}

void SetLight() {
    const GLfloat ambient[] = {0.2F, 0.2F, 0.2F, 1.0F};
    const GLfloat diffuse[] = {0.6F, 0.6F, 0.6F, 1.0F};
    const GLfloat specular[] = {1.0F, 1.0F, 1.0F, 1.0F};
    const GLfloat direction[] = {1.0F, 0.5F, 0.8F, 0.0F};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
    glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
    glLightfv(GL_LIGHT0, GL_POSITION, direction);
}

/// The state after a drawing step, which the texts and the host expect.
void NeutralState() {
    glDisable(GL_BLEND);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

} // namespace

RenderOpengl3D::~RenderOpengl3D() {
    for (const auto& [record, name] : m_textures)
        m_texturesToDelete.push_back(name);
    DeletePendingTextures();
}

void RenderOpengl3D::RecordsDropped(std::span<ObjectRenderData* const> records) {
    // The calculation thread may be the caller, so the names are deleted by the next frame.
    for (const ObjectRenderData* record : records)
        for (; record; record = record->attachedData.get())
            if (const auto found = m_textures.find(record); found != m_textures.end()) {
                m_texturesToDelete.push_back(found->second);
                m_textures.erase(found);
            }
}

void RenderOpengl3D::DeletePendingTextures() {
    if (m_texturesToDelete.empty())
        return;
    glDeleteTextures(static_cast<GLsizei>(m_texturesToDelete.size()), m_texturesToDelete.data());
    m_texturesToDelete.clear();
}

bool RenderOpengl3D::resize(int width, int height) {
    SceneView::resize(width, height);
    m_savedViewport[2] = width;
    m_savedViewport[3] = height;
    if (width >= 0 && height >= 0)
        glViewport(m_savedViewport[0], m_savedViewport[1], width, height);
    return true;
}

bool RenderOpengl3D::PrepareRender() {
    if (!HasWindow())
        return false;
    glGetIntegerv(GL_VIEWPORT, m_savedViewport.data());
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    m_frameProjection = Projection();
    glLoadMatrixd(m_frameProjection->m.data());
    glClearColor(0, 0, 0, 0);
    glClearDepth(1.0);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    NoteRenderMode();
    return true;
}

void RenderOpengl3D::NoteRenderMode() {
    GLint mode = GL_RENDER;
    glGetIntegerv(GL_RENDER_MODE, &mode);
    m_selecting = mode == GL_SELECT;
}

bool RenderOpengl3D::UnPrepare() {
    if (!HasWindow())
        return false;
    NeutralState();
    m_frameProjection.reset();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glDisable(GL_DEPTH_TEST);
    glViewport(m_savedViewport[0], m_savedViewport[1], m_savedViewport[2], m_savedViewport[3]);
    return true;
}

bool RenderOpengl3D::PrepareForMouse(GuiMouseEvent* event, GuiMouseEvent*) {
    if (!HasWindow() || !event)
        return false;
    glGetIntegerv(GL_VIEWPORT, m_savedViewport.data());
    glViewport(0, 0, m_width, m_height);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    // The frame that follows draws behind this projection, so that only the pick region counts.
    const Matrix4 pick = Matrix4::Pick(event->x, event->y, pickRegionPixels, pickRegionPixels, Viewport());
    m_frameProjection = pick * Matrix4::Perspective(fieldOfViewDegrees, static_cast<double>(m_width) / m_height,
                                                    pickNearPlane, farPlane);
    glLoadMatrixd(m_frameProjection->m.data());
    glDepthFunc(GL_LEQUAL);
    glClearDepth(1.0);
    NoteRenderMode();
    return true;
}

bool RenderOpengl3D::Render() {
    DeletePendingTextures();
    if (!HasWindow())
        return false;
    NoteRenderMode();
    const Matrix4 projection = FrameProjection();
    Render3DData(m_fdtd.Records(), MainCamera(projection), true);
    if (m_objectMode) {
        AutoFit(m_objects.Records(), false);
        if (m_axesView) {
            if (m_axesRecord) {
                std::vector<ObjectRenderData*> axes;
                for (const auto& axis : m_axesRecord->axesRenderData)
                    axes.push_back(axis.get());
                Render3DData(axes, AxesCamera(projection));
            }
        } else if (m_mainScene) {
            SetLight();
            Render3DData(m_objects.Records(), MainCamera(projection));
        }
    }
    if (m_profileMode) {
        AutoFit(m_profiles.Records(), true);
        if (m_mainScene) {
            Render3DData(m_profiles.Records(), ProfileCamera(projection), true);
        }
    }
    return true;
}

bool RenderOpengl3D::Render3DData(std::span<ObjectRenderData* const> records, const Matrix4& camera, bool drawnOnly) {
    for (ObjectRenderData* record : records) {
        if (drawnOnly && !record->willRender)
            continue;
        if (JoinBatch(*record, camera))
            continue;
        FlushBatch(camera);
        Render3DData(record, camera);
        if (record->attachedData)
            Render3DData(record->attachedData.get(), camera);
    }
    FlushBatch(camera);
    return true;
}

bool RenderOpengl3D::JoinBatch(ObjectRenderData& record, const Matrix4& camera) {
    // Plain records without indices, normals, labels or a texture, such as the rays, are many and small; those that
    // follow one another with the same state go to the graphics library as one draw.
    const bool plain = !m_selecting && !record.textured && record.indexCount == 0 && record.normalDimension == 0 &&
                       record.labelCount <= 0 && !record.attachedData && !record.sharedGeometry &&
                       record.type >= RenderType::Points && record.type <= RenderType::AdditiveQuads;
    if (!plain || !record.willRender || !Shows(record) || !FitsItsArrays(record))
        return false;
    SetThickness(record, false);
    const auto sameState = [](const ObjectRenderData& a, const ObjectRenderData& b) {
        return a.type == b.type && a.blended == b.blended && a.asOverlay == b.asOverlay && a.filled == b.filled &&
               a.lineThickness == b.lineThickness && a.pointThickness == b.pointThickness &&
               a.highlighted == b.highlighted && a.underMouse == b.underMouse && a.coordDimension == b.coordDimension &&
               a.colorDimension == b.colorDimension && a.modelMatrix == b.modelMatrix;
    };
    if (m_batchFirst && !sameState(*m_batchFirst, record))
        FlushBatch(camera);
    if (!m_batchFirst)
        m_batchFirst = &record;
    // Only whole primitives, so that no primitive runs from one record into the next.
    const int perPrimitive = VerticesPerPrimitive(record.type);
    const int count = std::max(record.renderCount, 0) / perPrimitive * perPrimitive;
    const std::size_t stride = static_cast<std::size_t>(VertexStride(record));
    m_batch.insert(m_batch.end(), record.vertexData.begin(),
                   record.vertexData.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(count) * stride));
    m_batchCount += count;
    return true;
}

void RenderOpengl3D::FlushBatch(const Matrix4& camera) {
    if (!m_batchFirst)
        return;
    SetThickness(*m_batchFirst, true);
    DrawArrays(*m_batchFirst, *m_batchFirst, camera, m_batch.data(), m_batchCount);
    m_batchFirst = nullptr;
    m_batch.clear();
    m_batchCount = 0;
}

bool RenderOpengl3D::Render3DData(ObjectRenderData* record, const Matrix4& camera) {
    if (!record || !Shows(*record))
        return false;
    if (m_selecting)
        glLoadName(static_cast<GLuint>(record->simRenderId));
    if (!record->willRender) {
        Log() << "renderData->WillRender == false\n";
        return false;
    }
    const RenderGeometry& geometry = record->sharedGeometry ? *record->sharedGeometry : *record;
    if (!FitsItsArrays(geometry))
        return false;
    SetThickness(*record, true);
    if (geometry.textured)
        return DrawTextured(*record, camera);
    if (!DrawArrays(*record, geometry, camera, geometry.vertexData.data(), geometry.renderCount))
        return false;
    DrawLabels(geometry, camera);
    return true;
}

bool RenderOpengl3D::DrawTextured(const ObjectRenderData& record, const Matrix4& camera) {
    const RenderGeometry& geometry = record.sharedGeometry ? *record.sharedGeometry : record;
    if (!m_textures.contains(&record)) {
        // A picture larger than the driver takes would be refused with an error; it is not drawn at all.
        GLint largest = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
        if (geometry.textureWidth > largest || geometry.textureHeight > largest)
            return false;
    }
    LoadProjection(camera);
    glPolygonMode(GL_FRONT_AND_BACK, record.filled ? GL_FILL : GL_LINE);
    SetEnabled(GL_DEPTH_TEST, !record.asOverlay);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_LIGHTING);
    glEnable(GL_TEXTURE_2D);
    auto [found, fresh] = m_textures.try_emplace(&record, 0U);
    if (fresh) {
        glGenTextures(1, &found->second);
        glBindTexture(GL_TEXTURE_2D, found->second);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, geometry.textureWidth, geometry.textureHeight, 0, GL_RGB, GL_FLOAT,
                     geometry.textureData.data());
    } else {
        glBindTexture(GL_TEXTURE_2D, found->second);
    }
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    const std::size_t stride = static_cast<std::size_t>(CornerStride(geometry));
    const float* corners = geometry.vertexData.data();
    constexpr float textureCorners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    glColor4f(1, 1, 1, 1);
    glBegin(GL_QUADS);
    for (std::size_t corner = 0; corner < 4; ++corner) {
        glTexCoord2fv(textureCorners[corner]);
        glVertex3fv(corners + corner * stride);
    }
    glEnd();
    glDisable(GL_TEXTURE_2D);
    return true;
}

bool RenderOpengl3D::DrawArrays(const ObjectRenderData& record, const RenderGeometry& geometry, const Matrix4& camera,
                                const float* vertices, int count) {
    GLenum mode = GL_POINTS;
    switch (geometry.type) {
    case RenderType::Points:
        mode = GL_POINTS;
        break;
    case RenderType::Lines:
        mode = GL_LINES;
        break;
    case RenderType::Triangles:
        mode = GL_TRIANGLES;
        break;
    case RenderType::Quads:
    case RenderType::AdditiveQuads:
        mode = GL_QUADS;
        break;
    default:
        Log() << "RenderOpengl3D::Render3DData(ObjectRenderData *renderData) .. oops\n";
        return false;
    }
    LoadProjection(camera * ModelMatrix(record.modelMatrix));

    // Every state a record relies on is set here, whatever the record before it left.
    const bool additive = geometry.type == RenderType::Lines || geometry.type == RenderType::AdditiveQuads;
    const bool surface = geometry.type != RenderType::Points && geometry.type != RenderType::Lines;
    glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    SetEnabled(GL_BLEND, record.blended);
    SetEnabled(GL_DEPTH_TEST, !record.asOverlay && !(surface && record.blended));
    glPolygonMode(GL_FRONT_AND_BACK, record.filled ? GL_FILL : GL_LINE);
    glDisable(GL_TEXTURE_2D);

    const int stride = VertexStride(geometry);
    const GLsizei strideBytes = static_cast<GLsizei>(stride * sizeof(float));
    if (geometry.coordDimension > 0) {
        glEnableClientState(GL_VERTEX_ARRAY);
        glVertexPointer(geometry.coordDimension, GL_FLOAT, strideBytes, vertices + geometry.colorDimension);
    }
    if (geometry.colorDimension > 0) {
        glEnableClientState(GL_COLOR_ARRAY);
        glColorPointer(geometry.colorDimension, GL_FLOAT, strideBytes, vertices);
    } else {
        glColor4f(m_plainColour[0], m_plainColour[1], m_plainColour[2], 1);
    }
    const bool lit = geometry.normalDimension > 0;
    if (lit) {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, strideBytes, vertices + geometry.colorDimension + geometry.coordDimension);
        glShadeModel(GL_SMOOTH);
        glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_TRUE);
        glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
        glColorMaterial(GL_FRONT_AND_BACK, GL_AMBIENT_AND_DIFFUSE);
        glEnable(GL_COLOR_MATERIAL);
        glEnable(GL_LIGHT0);
    }
    SetEnabled(GL_LIGHTING, lit);

    const bool indexed = mode != GL_POINTS && geometry.indexCount > 0;
    if (geometry.coordDimension > 0) {
        if (indexed)
            glDrawElements(mode, static_cast<GLsizei>(geometry.indexCount), GL_UNSIGNED_INT, geometry.indexData.data());
        else if (count > 0)
            glDrawArrays(mode, 0, count);
    }

    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisable(GL_LIGHTING);
    glDisable(GL_COLOR_MATERIAL);
    return true;
}

void RenderOpengl3D::DrawLabels(const RenderGeometry& geometry, const Matrix4& camera) {
    if (geometry.labelCount <= 0 || geometry.labelPositions.empty())
        return;
    const std::size_t stride = static_cast<std::size_t>(geometry.coordDimension + geometry.colorDimension);
    for (std::size_t label = 0; label < static_cast<std::size_t>(geometry.labelCount); ++label) {
        const float* at = geometry.labelPositions.data() + label * stride;
        const double size = geometry.labelSizes[label];
        LoadProjection(camera * Matrix4::Translation(at[3], at[4], at[5]) * Matrix4::Scaling(size, size, size));
        glColor3f(at[0], at[1], at[2]);
        StrokeFont::DrawString(geometry.labelTexts[label]);
    }
}

Matrix4 RenderOpengl3D::TextOrigin(double x, double y) const {
    return Matrix4::Translation(x, y, 0) * Matrix4::Scaling(textScale / m_width, textScale / m_height, 1) *
           Matrix4::Translation(1, -1, 0);
}

int RenderOpengl3D::DrawLines(const std::string& text, const Matrix4& start) {
    int line = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        const std::string_view content(text.data() + at, std::min(end - at, maxLineLength));
        LoadProjection(start * Matrix4::Translation(0, -StrokeFont::lineHeight * line, 0));
        StrokeFont::DrawString(content);
        ++line;
        at = end + 1;
    }
    return line;
}

bool RenderOpengl3D::DrawScreenText(const std::string& text, double x, double y) {
    if (!HasWindow())
        return false;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glColor3f(0, 1, 0);
    DrawLines(text, TextOrigin(x, y));
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    return true;
}

bool RenderOpengl3D::RenderText() {
    if (!m_labelDisplay || !HasWindow())
        return false;
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glColor3f(0, 1, 0);
    Matrix4 origin = TextOrigin(-0.95, 0.95);
    for (const TextRenderData* label : m_labels.Records()) {
        const int lines = DrawLines(label->text, origin);
        origin = origin * Matrix4::Translation(0, -StrokeFont::lineHeight * (lines + 1), 0);
    }
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    return true;
}

bool RenderOpengl3D::DrawPlots(std::span<ObjectRenderData* const> records) {
    if (!HasWindow())
        return false;
    NoteRenderMode();
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glColor3f(0, 1, 0);
    m_plainColour = {0, 1, 0};
    Render3DData(records, Matrix4::Identity());
    m_plainColour = {1, 1, 1};
    NeutralState();
    glDisable(GL_DEPTH_TEST);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    return true;
}

bool RenderOpengl3D::RenderColorScale() {
    if (m_colorScales.Empty())
        return true;
    return DrawPlots(std::span(m_colorScales.Records()).first(1));
}

bool RenderOpengl3D::RenderImpulseResponse() {
    return DrawPlots(m_impulses.Records());
}

bool RenderOpengl3D::RenderDOA() {
    return DrawPlots(m_doas.Records());
}
