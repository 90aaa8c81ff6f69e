#include "engine/render/RenderOpengl.h"

#include "engine/objects/ActionAble.h"

#include <mutex>

namespace {

using Guard = std::lock_guard<Lockable>;

constexpr double statusLeft = -0.98;
constexpr double statusTop = -0.89;
constexpr double emptySceneLeft = -0.7;
constexpr double emptySceneTop = 0.0;

} // namespace

RenderOpengl::RenderOpengl() = default;

RenderOpengl::~RenderOpengl() {
    const Guard guard(*this);
    for (const auto& view : m_views)
        view->ClearObjectRenderData();
}

void RenderOpengl::AddView(std::unique_ptr<SceneView> view) {
    const Guard guard(*this);
    if (view)
        m_views.push_back(std::move(view));
}

bool RenderOpengl::AddObjectRenderData(const SharedObjectRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddObjectRenderData(list); });
}
bool RenderOpengl::AddProfileRenderData(const SharedObjectRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddProfileRenderData(list); });
}
bool RenderOpengl::AddFDTDRenderData(const SharedObjectRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddFDTDRenderData(list); });
}
bool RenderOpengl::AddColorScaleRenderData(const SharedObjectRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddColorScaleRenderData(list); });
}
bool RenderOpengl::AddImpulseResponseRenderData(const SharedObjectRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddImpulseResponseRenderData(list); });
}
bool RenderOpengl::AddDOARenderData(const SharedObjectRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddDOARenderData(list); });
}
bool RenderOpengl::AddTextRenderData(const SharedTextRenderList& list) {
    return ForEachView([&](SceneView& view) { view.AddTextRenderData(list); });
}
bool RenderOpengl::ClearObjectRenderData() {
    return ForEachView([&](SceneView& view) { view.ClearObjectRenderData(); });
}
bool RenderOpengl::ClearProfileRenderData() {
    return ForEachView([&](SceneView& view) { view.ClearProfileRenderData(); });
}
bool RenderOpengl::ClearFDTDRenderData() {
    return ForEachView([&](SceneView& view) { view.ClearFDTDRenderData(); });
}
bool RenderOpengl::ClearColorScaleRenderData() {
    return ForEachView([&](SceneView& view) { view.ClearColorScaleRenderData(); });
}
bool RenderOpengl::ClearImpulseResponseRenderData() {
    return ForEachView([&](SceneView& view) { view.ClearImpulseResponseRenderData(); });
}
bool RenderOpengl::ClearDOARenderData() {
    return ForEachView([&](SceneView& view) { view.ClearDOARenderData(); });
}
bool RenderOpengl::ClearTextRenderData() {
    return ForEachView([&](SceneView& view) { view.ClearTextRenderData(); });
}
bool RenderOpengl::RenderingObject() {
    return ForEachView([&](SceneView& view) { view.RenderingObject(); });
}
bool RenderOpengl::RenderingProfileData() {
    return ForEachView([&](SceneView& view) { view.RenderingProfileData(); });
}
bool RenderOpengl::RenderingProfile() {
    return ForEachView([&](SceneView& view) { view.RenderingProfile(); });
}
bool RenderOpengl::ToggleRenderParts() {
    return ForEachView([&](SceneView& view) { view.ToggleRenderParts(); });
}
bool RenderOpengl::ToggleRenderRays() {
    return ForEachView([&](SceneView& view) { view.ToggleRenderRays(); });
}
bool RenderOpengl::SetRenderRays(bool on) {
    return ForEachView([&](SceneView& view) { view.SetRenderRays(on); });
}
bool RenderOpengl::ToggleRenderTraceVolume() {
    return ForEachView([&](SceneView& view) { view.ToggleRenderTraceVolume(); });
}
bool RenderOpengl::SetRenderTraceVolume(bool on) {
    return ForEachView([&](SceneView& view) { view.SetRenderTraceVolume(on); });
}
bool RenderOpengl::ToggleRenderFDTDVolume() {
    return ForEachView([&](SceneView& view) { view.ToggleRenderFDTDVolume(); });
}
bool RenderOpengl::CentreOnObject(int simObjectId) {
    return ForEachView([&](SceneView& view) { view.CentreOnObject(simObjectId); });
}
bool RenderOpengl::InitRender() {
    return ForEachView([&](SceneView& view) { view.InitRender(); });
}
bool RenderOpengl::PrepareForMouse(GuiMouseEvent* event, GuiMouseEvent* previous) {
    return ForEachView([&](SceneView& view) { view.PrepareForMouse(event, previous); });
}

void RenderOpengl::resize(int width, int height) {
    const Guard guard(*this);
    for (const auto& view : m_views)
        view->resize(width, height);
}

bool RenderOpengl::SetRenderOption(eRenderOption option) {
    const Guard guard(*this);
    m_renderOption = option;
    for (const auto& view : m_views)
        view->SetRenderOption(option);
    return true;
}

bool RenderOpengl::AnyRenderRays() const {
    const Guard guard(const_cast<RenderOpengl&>(*this));
    for (const auto& view : m_views)
        if (view->AnyRenderRays())
            return true;
    return false;
}

bool RenderOpengl::screenToSpaceCoordinates(MouseTarget* target) const {
    const Guard guard(const_cast<RenderOpengl&>(*this));
    for (const auto& view : m_views)
        if (view->screenToSpaceCoordinates(target))
            return true;
    return false;
}

bool RenderOpengl::HasObjectRecords() const {
    for (const auto& view : m_views)
        if (!view->ObjectRecords().empty())
            return true;
    return false;
}

int RenderOpengl::GetState() const {
    const Guard guard(const_cast<RenderOpengl&>(*this));
    return m_state;
}

void RenderOpengl::SetState(int state) {
    const Guard guard(*this);
    m_state = state;
}

std::string RenderOpengl::StatusText() const {
    std::string text = "Pointer mode: ";
    text += RendererStateText(GetState());
    if (m_busy)
        text += " .. calculating ...";
    return text;
}

bool RenderOpengl::Render() {
    const Guard guard(*this);
    for (const auto& view : m_views) {
        switch (m_renderOption) {
        case RENDEROPTION_SCENE:
            view->PrepareRender();
            view->Render();
            view->UnPrepare();
            view->RenderText();
            view->RenderColorScale();
            break;
        case RENDEROPTION_IMPULSE_RESPONSE:
            view->RenderImpulseResponse();
            break;
        case RENDEROPTION_DOA:
            view->RenderDOA();
            break;
        }
    }
    statusLog_p().IndentDecrease(2);
    if (m_views.empty())
        return true;
    SceneView& first = *m_views.front();
    first.DrawScreenText(StatusText(), statusLeft, statusTop);
    if (!HasObjectRecords())
        first.DrawScreenText(emptySceneText, emptySceneLeft, emptySceneTop);
    return true;
}

std::unique_ptr<MouseTarget> RenderOpengl::SubProcessMouseEvent(GuiMouseEvent* event, ActionAble* driver,
                                                                GuiMouseEvent* previous) {
    const Guard guard(*this);
    std::unique_ptr<MouseTarget> result;
    for (const auto& view : m_views) {
        std::unique_ptr<MouseTarget> target = view->ProcessMouseEvent(event, driver, previous);
        if (target && !target->hitObjects.empty())
            result = std::move(target);
    }
    if (result)
        return result;
    result = std::make_unique<MouseTarget>(event);
    if (driver)
        if (ActionAble* actionable = driver->GetActionable(ACTSRC_VIEW_3D, -1))
            result->hitObjects.push_back(actionable);
    return result;
}

DataRenderer::DataRenderer(std::unique_ptr<SceneView> mainView) {
    if (!mainView)
        mainView = std::make_unique<SceneView>();
    mainView->setPort(0, 0, 1, 1);
    mainView->setRenderCheck(1, true);
    mainView->setRenderCheck(2, false);
    mainView->setRenderCheck(3, false);
    AddView(std::move(mainView));
}

bool DataRenderer::Render() {
    const std::lock_guard<Lockable> guard(*this);
    RenderOpengl::Render();
    return true;
}
