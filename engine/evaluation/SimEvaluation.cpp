// The driver's documents, and the control of its calculation.

#include "engine/evaluation/SimEvaluation.h"

#include "engine/base/StopRequest.h"
#include "engine/base/WorkerPool.h"
#include "engine/evaluation/FileDropCaptions.h"
#include "engine/objects/Action.h"
#include "engine/render/RenderOpengl.h"
#include "engine/scene/ElementPresets.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"

#include <cstdlib>
#include <iostream>
#include <optional>

namespace {

constexpr int noPreset = -1;

std::atomic<bool> dropCaptionsOffered = false;

/// The beams, rays and test points of the process are shared, so two drivers take turns.
Lockable& procMutex() {
    static auto* const lock = new Lockable;
    return *lock;
}

int PresetOfSystemType(int type) {
    const bool isNetwork = type >= PV_TYPE_BUILDING && type <= PV_TYPE_TUNNEL;
    return isNetwork ? NEW_NETWORK_BUILDING + (type - PV_TYPE_BUILDING) : noPreset;
}

bool AddPreset(SimulationData& scene, int preset) {
    Action action;
    action.SetType(ACTTYPE_NEW_ELEMENT);
    action.SetValueID1(preset);
    return scene.ForceSelected(&action, ACTSRC_OBJECT_TREE) && action.createdObject;
}

} // namespace

SimEvaluation::SimEvaluation() {
    objTypeStr = "SimEvaluation";
    alwaysQuickSet = true;
    ClearTracking();
    dropCaptionsOffered = true;
    resources().init();
    InitFDTD();
}

SimEvaluation::~SimEvaluation() {
    WaitUntilDone();
    SimEvaluation::Empty();
}

bool SimEvaluation::ClearStaticSpace() {
    dropCaptionsOffered = false;
    return OpticElement::ClearStaticSpace();
}

std::string_view SimEvaluation::fileDropOptionCaps(int response) {
    return dropCaptionsOffered ? FileDropCaption(response) : "";
}

bool SimEvaluation::Empty() {
    // The default volume outlives the driver, and must not keep the beams of its run.
    if (resultsDoc)
        ClearEvaluated();
    return SimObject::Empty();
}

void SimEvaluation::ChildrenRemoved() {
    SimObject::ChildrenRemoved();
    ForgetRenderings();
    ForgetRemoved(documents);
    ForgetRemoved(simDoc);
    ForgetRemoved(resultsDoc);
}

std::string SimEvaluation::UnusedFileName(const std::string& folder) const {
    // Saving writes every document to its file, so two documents of one name would write one over the other.
    for (int number = 1;; ++number) {
        std::string fileName = "newSim" + std::to_string(number) + ".xml";
        if (!ContainsFile(fileName, folder))
            return fileName;
    }
}

SimulationData* SimEvaluation::EnsureScene() {
    if (!simDoc) {
        const char* home = std::getenv("HOME");
        const std::string folder = home ? home : "";
        std::string fileName = UnusedFileName(folder);
        simDoc = documents.emplace_back(CreateChild<SimulationDocument>());
        simDoc->SetName("new sim");
        simDoc->SetFileDir(folder);
        simDoc->SetFileName(std::move(fileName));
        ForgetRenderings();
    }
    if (simDoc->dataGroups.empty()) {
        simDoc->dataGroups.push_back(simDoc->CreateChild<SimulationData>());
        ForgetRenderings();
    }
    SimulationData* scene = simDoc->GetTopActionable();
    scene->SetActions(ACTSRC_VIEW_3D);
    return scene;
}

ActionAble* SimEvaluation::GetActionable(eActionSource source, int key) {
    if (StillProcessing())
        return nullptr;
    ActionAble* registered = ActionAble::GetActionable(source, key);
    return registered ? registered : EnsureScene();
}

SimulationData* SimEvaluation::EmptiedScene() {
    if (StillProcessing())
        return nullptr;
    // Traced rays refer to the surfaces and volumes that are about to go.
    if (resultsDoc)
        ClearEvaluated();
    SimulationData* scene = EnsureScene();
    scene->RemoveChildrenType("OpticElement", true);
    ForgetRenderings();
    return scene;
}

OpticElement* SimEvaluation::startNewSystem(int type) {
    SimulationData* scene = EmptiedScene();
    return scene && AddPreset(*scene, PresetOfSystemType(type)) ? GetSystem() : nullptr;
}

bool SimEvaluation::StartWirelessNetwork(int type) {
    if (type == EDIT_ADD_BUILDING_2D || type == EDIT_ADD_BUILDING_3D)
        type = PV_TYPE_BUILDING;
    else if (type == EDIT_ADD_CITY_2D || type == EDIT_ADD_CITY_3D)
        type = PV_TYPE_URBAN_CITY;
    return startNewSystem(type) != nullptr;
}

OpticElement* SimEvaluation::GetSystem() const {
    const SimulationData* scene = simDoc ? simDoc->GetTopActionable() : nullptr;
    return scene && !scene->opticElements.empty() ? scene->opticElements.front() : nullptr;
}

SimulationResults* SimEvaluation::GetEvaluatedData() const {
    return resultsDoc && !resultsDoc->resultGroups.empty() ? resultsDoc->resultGroups.back() : nullptr;
}

CElement* SimEvaluation::GetSimObject(int id) {
    for (SimulationDocument* document : documents) {
        if (CElement* element = document->GetSimObject(id))
            return element;
    }
    return nullptr;
}

bool SimEvaluation::SetCalcDesc(const CalculationDesc& description) {
    calcDesc = description;
    return true;
}

bool SimEvaluation::UpdateReq(eEvalReq pass, bool wanted) {
    if (pass < EVALREQ_NONE || pass > EVALREQ_RENDERING)
        return false;
    reqUpdate[pass] = wanted;
    return true;
}

bool SimEvaluation::ResetReqUpdate() {
    reqUpdate = {};
    return true;
}

bool SimEvaluation::UpdateStart(bool threaded, bool parallel) {
    // A running calculation keeps its stop request: one that has skipped work must not end as complete.
    if (threaded && StillProcessing())
        return true;
    WaitUntilDone();
    stopFlag.Set(false);
    m_outcome = CalculationOutcome::Running;
    if (!threaded) {
        UpdateSim(parallel);
        return true;
    }
    try {
        calcThread.Start([this] { callUpdateSim(this); });
    } catch (const std::system_error&) {
        std::cerr << "Error - CreateThread() failed.\n";
        m_outcome = CalculationOutcome::Failed;
        return false;
    }
    for (GuiRender* renderer : guiRenders)
        renderer->SetBusy(true);
    return true;
}

void SimEvaluation::callUpdateSim(SimEvaluation* driver) {
    driver->UpdateSim(false);
    if (driver->m_finishedCallback)
        driver->m_finishedCallback();
}

bool SimEvaluation::UpdateCheckDone() {
    if (StillProcessing() && m_outcome == CalculationOutcome::Running)
        return false;
    WaitUntilDone();
    return true;
}

void SimEvaluation::WaitUntilDone() {
    if (!calcThread.joinable())
        return;
    calcThread.join();
    for (GuiRender* renderer : guiRenders)
        renderer->SetBusy(false);
}

bool SimEvaluation::StopProcessing() {
    stopFlag.Set(true);
    return false;
}

bool SimEvaluation::UpdateSim(bool parallel) {
    m_parallel = parallel;
    m_failure.clear();
    CalculationOutcome outcome = CalculationOutcome::Failed;
    {
        const std::lock_guard lock(procMutex());
        const StopRequest::Scope stoppable(stopFlag);
        try {
            // Kept for the next run, also after a failure: a failing share leaves the pool as it was.
            const auto keep = [](WorkerPool* pool) { WorkerPool::Keep(std::unique_ptr<WorkerPool>(pool)); };
            const std::unique_ptr<WorkerPool, decltype(keep)> pool(
                m_threadCount > 1 ? WorkerPool::Reuse(m_threadCount).release() : nullptr, keep);
            const WorkerPool::Scope shared(pool.get());
            if (RunPasses())
                outcome = stopFlag.Get() ? CalculationOutcome::Stopped : CalculationOutcome::Complete;
        } catch (const std::exception& exception) {
            AbandonRadiations();
            m_failure = exception.what();
            errorLog_p() << "The calculation failed: " << m_failure << "\n";
        }
        ResetReqUpdate();
    }
    m_outcome = outcome;
    return false;
}

bool SimEvaluation::RunPasses() {
    const auto due = [this](eEvalReq pass) { return reqUpdate[pass] && !stopFlag.Get(); };
    bool allRan = true;

    if (due(EVALREQ_RAYTRACING))
        UpdateRayTracing();
    if (due(EVALREQ_TRACEVOLUMES))
        UpdateTraceVolumes();
    if (due(EVALREQ_FDTD) && !UpdateFDTD())
        allRan = false;
    if (due(EVALREQ_TESTPOINTS) || due(EVALREQ_RENDERING))
        UpdateTestPoints();
    if (due(EVALREQ_RENDERING))
        UpdateRendering();
    return allRan;
}
