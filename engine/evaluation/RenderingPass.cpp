// The rendering pass: the drawing records of the whole scene gathered into one set, kept per simulation time and handed
// to every renderer.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/fdtd/FDTDWrapper.h"
#include "engine/geometry/ColorScale.h"
#include "engine/propagation/Profile.h"
#include "engine/propagation/TestPoint.h"
#include "engine/render/RenderOpengl.h"

namespace {

template <class List>
std::shared_ptr<const List> Finished(std::unique_ptr<List> list) {
    return std::shared_ptr<const List>(std::move(list));
}

/// Both forms of a test point's plot: the frame from the first, then a plot from each.
template <class Outline, class Plot>
SharedObjectRenderList TestPointPlots(Outline outline, Plot plot) {
    auto records = std::make_unique<ObjectRenderList>();
    const std::vector<TestPoint*>& points = TestPoint::testPointList();
    for (TestPoint* point : points) {
        if (point == points.front())
            (point->*outline)(records.get());
        (point->*plot)(records.get());
    }
    return Finished(std::move(records));
}

} // namespace

bool clearRenderVector(SharedObjectRenderList* list) {
    if (!list || !*list)
        return false;
    list->reset();
    return true;
}

bool clearRenderVector(SharedTextRenderList* list) {
    if (!list || !*list)
        return false;
    list->reset();
    return true;
}

SimEvaluation::renderingStruct SimEvaluation::BuildRendering() {
    renderingStruct set;
    auto objects = std::make_unique<ObjectRenderList>();
    auto texts = std::make_unique<TextRenderList>();
    for (SimulationDocument* document : documents) {
        for (SimulationData* scene : document->dataGroups)
            scene->ToRenderData(objects.get());
        for (SimulationResults* results : document->resultGroups)
            results->ToRenderData(objects.get());
    }
    set.objectData = Finished(std::move(objects));

    auto profiles = std::make_unique<ObjectRenderList>();
    for (Profile* profile : Profile::profiles())
        profile->ToRenderData(profiles.get());
    set.profileData = Finished(std::move(profiles));

    auto fields = std::make_unique<ObjectRenderList>();
    for (FDTDWrapper* volume : FDTDWrapper::FDTDList())
        volume->ToRenderData(fields.get());
    set.fdtdData = Finished(std::move(fields));

    auto scales = std::make_unique<ObjectRenderList>();
    for (ColorScale* scale : ColorScale::colorScales())
        scale->ToRenderData(scales.get());
    set.colorScaleData = Finished(std::move(scales));

    using Plots = bool (TestPoint::*)(ObjectRenderList*);
    set.impulseData = TestPointPlots(static_cast<Plots>(&TestPoint::ToIRRenderOutline),
                                     static_cast<Plots>(&TestPoint::ToIRRenderData));
    set.doaData = TestPointPlots(static_cast<Plots>(&TestPoint::ToDOARenderOutline),
                                 static_cast<Plots>(&TestPoint::ToDOARenderData));

    // The labels also renew the groups' menus.
    for (SimulationDocument* document : documents) {
        for (SimulationData* scene : document->dataGroups)
            scene->ToRenderData(texts.get());
        for (SimulationResults* results : document->resultGroups)
            results->ToRenderData(texts.get());
    }
    set.textData = Finished(std::move(texts));
    return set;
}

bool SimEvaluation::UpdateRendering() {
    const bool resimulated =
        reqUpdate[EVALREQ_RAYTRACING] || reqUpdate[EVALREQ_TRACEVOLUMES] || reqUpdate[EVALREQ_FDTD];
    // What was drawn for other times shows a scene that has changed since.
    if (resimulated)
        renderingMap.clear();
    const float time = static_cast<float>(SimObject::simTime);
    if (const auto cached = renderingMap.find(time); cached != renderingMap.end() && time != 0 && !resimulated) {
        currentRendering = cached->second;
    } else {
        currentRendering = BuildRendering();
        renderingMap.insert_or_assign(time, currentRendering);
    }

    for (GuiRender* renderer : guiRenders) {
        const std::lock_guard<Lockable> lock(*renderer);
        renderer->ClearObjectRenderData();
        renderer->ClearProfileRenderData();
        renderer->ClearColorScaleRenderData();
        renderer->ClearImpulseResponseRenderData();
        renderer->ClearDOARenderData();
        renderer->ClearTextRenderData();
        renderer->ClearFDTDRenderData();
        renderer->AddObjectRenderData(currentRendering.objectData);
        renderer->AddProfileRenderData(currentRendering.profileData);
        renderer->AddFDTDRenderData(currentRendering.fdtdData);
        renderer->AddColorScaleRenderData(currentRendering.colorScaleData);
        renderer->AddImpulseResponseRenderData(currentRendering.impulseData);
        renderer->AddDOARenderData(currentRendering.doaData);
        renderer->AddTextRenderData(currentRendering.textData);
    }
    return true;
}

void SimEvaluation::ForgetRenderings() {
    renderingMap.clear();
}
