// What a client's choices and mouse picks do to the driver's scenes.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/geometry/Layout.h"
#include "engine/objects/Action.h"
#include "engine/render/RenderOpengl.h"

bool SimEvaluation::trackPoints(const Coordinates* start, const Coordinates* finish) {
    const auto keep = [](std::unique_ptr<Coordinates>& kept, const Coordinates* point) {
        if (!point)
            return;
        if (kept)
            kept->CopyTr(*point);
        else
            kept = std::make_unique<Coordinates>(*point);
    };
    keep(trackPoint1, start);
    keep(trackPoint2, finish);
    return true;
}

bool SimEvaluation::SetOpticsRenderer(GuiRender* renderer) {
    if (renderer)
        guiRenders.push_back(renderer);
    return false;
}

bool SimEvaluation::UpdateActionsWithRendering(bool rebuild) {
    ActionAble::updateActions = rebuild;
    return true;
}

Action* SimEvaluation::SelectedAction(const std::string& idString, eActionSource source, GuiRender* renderer) {
    Action chosen;
    if (source == ACTSRC_VIEW_3D && chosen.FromIDString(idString)) {
        if (chosen.GetType() == ACTTYPE_RENDER_REQUEST) {
            using Switch = bool (RenderOpengl::*)();
            static constexpr Switch switches[] = {
                &RenderOpengl::RenderingObject,       &RenderOpengl::RenderingProfile,
                &RenderOpengl::RenderingProfileData,  &RenderOpengl::ToggleRenderParts,
                &RenderOpengl::ToggleRenderRays,      &RenderOpengl::ToggleRenderTraceVolume,
                &RenderOpengl::ToggleRenderFDTDVolume};
            const int request = chosen.GetValueID1();
            static_assert(std::size(switches) == RENDREQ_FDTD_VOLUME);
            for (GuiRender* own : guiRenders) {
                if (own == renderer && request >= RENDREQ_ELEMENTS && request <= RENDREQ_FDTD_VOLUME)
                    (own->*switches[request - RENDREQ_ELEMENTS])();
            }
        } else if (chosen.GetType() == ACTTYPE_CENTRE_VIEW) {
            if (const auto own = std::ranges::find(guiRenders, renderer); own != guiRenders.end() && renderer)
                (*own)->CentreOnObject(chosen.GetValueID1());
        } else {
            // The choice may change the scene, which the drawings of other times would not show.
            ForgetRenderings();
        }
    }
    return ActionAble::SelectedAction(idString, source, renderer);
}

Action* SimEvaluation::ProcessActionID(const std::string& idString) {
    ForgetRenderings();
    Action* action = ActionAble::SelectedAction(idString, ACTSRC_ID_STRING, nullptr);
    if (!action || action->GetSource() != ACTSRC_OBJECT_TREE || !action->getSimObject())
        return action;
    if (SimObject* object = SimObject::GetObjectGlobally(action->getSimObject()->GetSimObjectID())) {
        statusLog_p() << "found it\n";
        if (CElement* element = object->GetBoundElement())
            object->FromXml(element);
    }
    return action;
}

bool SimEvaluation::ProcessDocumentChange(const DocumentChange* change) {
    SimObject* changed = nullptr;
    SimulationDocument* accepting = nullptr;
    for (SimulationDocument* document : documents) {
        if (document->ProcessChange(change, &changed)) {
            accepting = document;
            break;
        }
    }
    if (!accepting)
        return false;
    ForgetRenderings();

    const auto typed = [](SimObject* object, const char* type) { return object && object->TestType(type); };
    if (!changed) {
        accepting->QuickSetToChildren(true);
    } else if (const auto* parameter = dynamic_cast<const Parameter*>(changed)) {
        const bool resimulate = parameter->ReSimOnChange();
        SimObject* parent = parameter->GetParent();
        SimObject* grandparent = parent ? parent->GetParent() : nullptr;
        SimObject* greatGrandparent = grandparent ? grandparent->GetParent() : nullptr;
        SimObject* above = greatGrandparent ? greatGrandparent->GetParent() : nullptr;
        if (typed(grandparent, "Translation")) {
            grandparent->QuickSetFromChildren();
            if (auto* layout = dynamic_cast<Layout*>(greatGrandparent))
                layout->Update();
        }
        if (typed(parent, "Array")) {
            dynamic_cast<Component&>(*parent).ParamUpdated();
            if (greatGrandparent)
                greatGrandparent->QuickSetToChildren(true);
        }
        for (SimObject* placed : {greatGrandparent, above}) {
            if (auto* layout = dynamic_cast<Layout*>(placed))
                layout->Update();
        }
        if (parent)
            parent->QuickSetToChildren(resimulate);
    }
    ResetRenderState();
    return true;
}

bool SimEvaluation::ResetRenderState() {
    Renderable::ClearTracking();
    for (GuiRender* renderer : guiRenders)
        renderer->SetState(RENDERER_STATE_EDIT);
    return true;
}
