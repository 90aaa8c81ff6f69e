#include "engine/render/SceneView.h"

#include "engine/geometry/Coordinates.h"
#include "engine/render/GuiMouseEvent.h"

#include <cmath>

namespace {

constexpr int statusPosition = 0;
constexpr int statusColor = 3;
constexpr double zoomStep = 0.96;

Logging& Log() {
    return ParvoBase::statusLog_p();
}

const char* ShowOrHide(bool shown) {
    return shown ? "Show " : "Hide ";
}

std::array<double, 3> Divided(const std::array<double, 3>& v, double divisor) {
    return {v[0] / divisor, v[1] / divisor, v[2] / divisor};
}

/// The point of the target's ray nearest to c.
std::array<double, 3> NearestOnRay(const MouseTarget& target, const std::array<double, 3>& c) {
    const Coordinates& n = *target.rayStart;
    const Coordinates& f = *target.rayEnd;
    const std::array<double, 3> d = {f[0] - n[0], f[1] - n[1], f[2] - n[2]};
    const double dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
    if (dd == 0)
        return {n[0], n[1], n[2]};
    const double along = (d[0] * (n[0] - c[0]) + d[1] * (n[1] - c[1]) + d[2] * (n[2] - c[2])) / dd;
    return {n[0] - along * d[0], n[1] - along * d[1], n[2] - along * d[2]};
}

} // namespace

SceneView::SceneView() = default;

SceneView::~SceneView() = default;

bool SceneView::setPort(double x, double y, double width, double height) {
    m_port = {x, y, width, height};
    return true;
}

bool SceneView::setRenderCheck(int kind, bool on) {
    switch (kind) {
    case 1:
        m_mainScene = on;
        break;
    case 2:
        m_axesView = on;
        break;
    case 3:
        m_thirdCheck = on;
        break;
    default:
        break;
    }
    return true;
}

bool SceneView::AddObjectRenderData(SharedObjectRenderList list) {
    m_objects.Add(std::move(list));
    return true;
}

bool SceneView::AddProfileRenderData(SharedObjectRenderList list) {
    m_profiles.Add(std::move(list));
    return true;
}

bool SceneView::AddFDTDRenderData(SharedObjectRenderList list) {
    m_fdtd.Add(std::move(list));
    return true;
}

bool SceneView::AddColorScaleRenderData(SharedObjectRenderList list) {
    m_colorScales.Add(std::move(list));
    return true;
}

bool SceneView::AddImpulseResponseRenderData(SharedObjectRenderList list) {
    m_impulses.Add(std::move(list));
    return true;
}

bool SceneView::AddDOARenderData(SharedObjectRenderList list) {
    m_doas.Add(std::move(list));
    return true;
}

bool SceneView::AddTextRenderData(SharedTextRenderList list) {
    m_labels.Add(std::move(list));
    return true;
}

bool SceneView::Clear(RecordShelf<ObjectRenderData>& shelf) {
    RecordsDropped(shelf.Records());
    shelf.Clear();
    return true;
}

// The mixed results of the Clear operations are kept as callers have always had them; nobody reads them.
bool SceneView::ClearObjectRenderData() {
    Clear(m_objects);
    m_axesRecord = nullptr;
    return false;
}

bool SceneView::ClearProfileRenderData() {
    Clear(m_profiles);
    return false;
}

bool SceneView::ClearFDTDRenderData() {
    Clear(m_fdtd);
    return false;
}

bool SceneView::ClearColorScaleRenderData() {
    return Clear(m_colorScales);
}

bool SceneView::ClearImpulseResponseRenderData() {
    return Clear(m_impulses);
}

bool SceneView::ClearDOARenderData() {
    return Clear(m_doas);
}

bool SceneView::ClearTextRenderData() {
    m_labels.Clear();
    auto label = std::make_unique<TextRenderData>();
    label->SetPosition(statusPosition);
    label->SetColor(statusColor);
    label->SetData(std::string(ShowOrHide(m_showParts)) + "parts\n" + ShowOrHide(m_showRays) + "Rays\n" +
                   ShowOrHide(m_showTraceVolumes) + "TRACE\n" + ShowOrHide(m_showFDTDVolume) + "FDTD\n");
    m_statusLabel = std::move(label);
    m_labels.AddKept(m_statusLabel.get());
    return false;
}

bool SceneView::SetAxesData(ObjectRenderData* record) {
    m_axesRecord = record;
    return true;
}

bool SceneView::SetRenderOption(eRenderOption option) {
    m_renderOption = option;
    return true;
}

bool SceneView::RenderingObject() {
    m_objectMode = true;
    m_profileMode = false;
    return true;
}

bool SceneView::RenderingProfile() {
    m_objectMode = false;
    m_profileMode = true;
    return true;
}

bool SceneView::RenderingProfileData() {
    m_labelDisplay = !m_labelDisplay;
    return true;
}

bool SceneView::ToggleRenderParts() {
    m_showParts = !m_showParts;
    return true;
}

bool SceneView::ToggleRenderRays() {
    m_showRays = !m_showRays;
    return true;
}

bool SceneView::SetRenderRays(bool on) {
    m_showRays = on;
    return true;
}

bool SceneView::ToggleRenderTraceVolume() {
    m_showTraceVolumes = !m_showTraceVolumes;
    return true;
}

bool SceneView::SetRenderTraceVolume(bool on) {
    m_showTraceVolumes = on;
    return true;
}

bool SceneView::ToggleRenderFDTDVolume() {
    m_showFDTDVolume = !m_showFDTDVolume;
    return true;
}

bool SceneView::resize(int width, int height) {
    m_width = width;
    m_height = height;
    return true;
}

bool SceneView::InitRender() {
    m_rotation = m_pan = m_zoom = m_axesRotation = Matrix4::Identity();
    m_eye = {0, 0, 40};
    m_previousX = m_previousY = 0;
    m_rotationRate = 0.5;
    m_autoFitDone = false;
    return true;
}

bool SceneView::CentreOnObject(int simObjectId) {
    if (!m_mainScene)
        return false;
    for (const ObjectRenderData* record : m_objects.Records())
        if (record->willRender && record->simObjectId == simObjectId) {
            m_pan = Matrix4::Translation(-record->centre[0], -record->centre[1], -record->centre[2]);
            return true;
        }
    return false;
}

bool SceneView::Shows(const ObjectRenderData& record) const {
    if (m_renderOption != RENDEROPTION_SCENE)
        return true;
    switch (record.renderGroup) {
    case RenderGroup::Structures:
        return m_showParts;
    case RenderGroup::Rays:
        return m_showRays;
    case RenderGroup::TraceVolume:
        return m_showTraceVolumes;
    case RenderGroup::FieldSolver:
        return m_showFDTDVolume;
    case RenderGroup::Ordinary:
        break;
    }
    return true;
}

bool SceneView::AutoFit(std::span<ObjectRenderData* const> records, bool drawnOnly) {
    if (m_autoFitDone)
        return false;
    for (const ObjectRenderData* record : records) {
        if (!record->scaled || (drawnOnly && !record->willRender))
            continue;
        // A size of zero or less gives no zoom; wait for a record that has one.
        if (!(record->scaleSize > 0))
            return false;
        const double scale = m_eye[2] * halfFieldTangent / record->scaleSize;
        m_zoom = Matrix4::Scaling(scale, scale, scale) * m_zoom;
        m_autoFitDone = true;
        Log() << "event1->rendererState = RENDERER_STATE_VIEWZOOM\n";
        return true;
    }
    return false;
}

Matrix4 SceneView::Projection() const {
    const double aspect = HasWindow() ? static_cast<double>(m_width) / m_height : 1.0;
    return Matrix4::Perspective(fieldOfViewDegrees, aspect, nearPlane, farPlane);
}

Matrix4 SceneView::MainCamera(const Matrix4& projection) const {
    return ProfileCamera(projection) * m_pan;
}

Matrix4 SceneView::ProfileCamera(const Matrix4& projection) const {
    return projection * m_rotation * Matrix4::LookAt(m_eye, {0, 0, 0}, {0, 1, 0}) * m_zoom;
}

Matrix4 SceneView::AxesCamera(const Matrix4& projection) const {
    return projection * m_axesRotation * Matrix4::LookAt(Divided(m_eye, 3), {0, 0, 0}, {0, 1, 0});
}

Matrix4 SceneView::ViewCamera() const {
    return m_axesView && m_axesRecord ? AxesCamera() : MainCamera();
}

std::unique_ptr<MouseTarget> SceneView::ProcessMouseEvent(GuiMouseEvent* event, ActionAble*, GuiMouseEvent* previous) {
    Log() << "RenderOpengl3D::ProcessMouseEvent\n";
    if (!event)
        return nullptr;
    const double dx = event->x - m_previousX;
    const double dy = event->y - m_previousY;
    const int state = event->rendererState;
    const std::string_view name = RendererStateName(state);
    switch (state) {
    case RENDERER_STATE_VIEWROTATE: {
        Log() << "event1->rendererState = " << name << "\n";
        const auto turn = [&](const std::array<double, 3>& eye) {
            return Matrix4::Translation(-eye[0], -eye[1], -eye[2]) * Matrix4::Rotation(m_rotationRate * dx, 0, 1, 0) *
                   Matrix4::Rotation(-m_rotationRate * dy, 1, 0, 0) * Matrix4::Translation(eye[0], eye[1], eye[2]);
        };
        m_rotation = turn(m_eye) * m_rotation;
        m_axesRotation = turn(Divided(m_eye, 3)) * m_axesRotation;
        break;
    }
    case RENDERER_STATE_VIEWZOOM:
        if (event->y != m_previousY) {
            Log() << "event1->rendererState = " << name << "\n";
            const double scale = event->y > m_previousY ? zoomStep : 1.0 / zoomStep;
            m_zoom = Matrix4::Scaling(scale, scale, scale) * m_zoom;
        }
        break;
    case RENDERER_STATE_VIEWTRANSLATE: {
        Log() << "event1->rendererState = " << name << "\n";
        if (!previous)
            break;
        MouseTarget now(event);
        MouseTarget before(previous);
        if (!screenToSpaceCoordinates(&now) || !screenToSpaceCoordinates(&before))
            break;
        std::array<double, 3> shift = {};
        if (!m_objects.Empty()) {
            const std::array<double, 3>& c = m_objects.Records().front()->centre;
            const std::array<double, 3> a = NearestOnRay(now, c);
            const std::array<double, 3> b = NearestOnRay(before, c);
            shift = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
        }
        m_pan = Matrix4::Translation(shift[0], shift[1], shift[2]) * m_pan;
        break;
    }
    case RENDERER_STATE_EDITPLANECURSORTRACK:
        Log() << "event1->rendererState = RENDERER_STATE_EDITCURSORTRACK\n";
        break;
    default:
        Log() << "event1->rendererState = " << (name.empty() ? "-default-" : name) << "\n";
        break;
    }
    m_previousX = event->x;
    m_previousY = event->y;
    // The selection hook: views name no hit objects.
    return nullptr;
}

bool SceneView::screenToSpaceCoordinates(MouseTarget* target) const {
    if (!target || !target->event || !HasWindow())
        return false;
    const int x = target->event->x;
    const int y = target->event->y;
    const auto left = static_cast<int>(std::trunc(m_port[0] * m_width));
    const auto bottom = static_cast<int>(std::trunc(m_port[1] * m_height));
    const auto width = static_cast<int>(std::trunc(m_port[2] * m_width));
    const auto height = static_cast<int>(std::trunc(m_port[3] * m_height));
    if (x < left || x > left + width || y < bottom || y > bottom + height)
        return false;
    const Matrix4 camera = ViewCamera();
    Log() << "Coordinates at cursor are" << x << ", " << y << "\n";
    const std::optional<std::array<double, 3>> start = Unproject(camera, {double(x), double(y), 0}, Viewport());
    const std::optional<std::array<double, 3>> end = Unproject(camera, {double(x), double(y), 1}, Viewport());
    if (!start || !end)
        return false;
    Log() << "World coords at z=0.0 are (" << (*start)[0] << ", " << (*start)[1] << ", " << (*start)[2] << ")\n";
    Log() << "World coords at z=1.0 are  (" << (*end)[0] << ", " << (*end)[1] << ", " << (*end)[2] << ")\n";
    target->rayStart = std::make_unique<Coordinates>((*start)[0], (*start)[1], (*start)[2]);
    target->rayEnd = std::make_unique<Coordinates>((*end)[0], (*end)[1], (*end)[2]);
    return true;
}

bool SceneView::spaceToScreenCoordinates(int& x, int& y, const Coordinates& point) const {
    if (!HasWindow() || point.Rows() < 3)
        return false;
    const std::optional<WindowPoint> window = Project(ViewCamera(), {point[0], point[1], point[2]}, Viewport());
    if (!window)
        return false;
    Log() << "World coords at z=0.0 are (" << (*window)[0] << ", " << (*window)[1] << ", " << (*window)[2] << ")\n";
    x = static_cast<int>((*window)[0]);
    y = static_cast<int>((*window)[1]);
    return true;
}

std::unique_ptr<std::multimap<float, unsigned>> SceneView::processHits(int hits,
                                                                       std::span<const unsigned> buffer) const {
    if (hits <= 0)
        return nullptr;
    constexpr double depthUnit = 2147483648.0; // 2^31
    auto found = std::make_unique<std::multimap<float, unsigned>>();
    std::size_t at = 0;
    for (int hit = 0; hit < hits; ++hit) {
        if (buffer.size() - at < 3)
            break;
        const unsigned names = buffer[at];
        const unsigned nearest = buffer[at + 1];
        const unsigned farthest = buffer[at + 2];
        at += 3;
        if (buffer.size() - at < names)
            break;
        Log() << " number of names for hit = " << names << "\n";
        Log() << " z1 is " << nearest / depthUnit << "; z2 is " << farthest / depthUnit << "\n";
        Log() << "    the name is ";
        for (unsigned name = 0; name < names; ++name)
            Log() << buffer[at + name] << " ";
        Log() << "\n";
        if (names > 0)
            found->emplace(static_cast<float>((nearest / depthUnit + farthest / depthUnit) / 2), buffer[at]);
        at += names;
    }
    return found;
}
