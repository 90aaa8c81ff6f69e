#include "server/LibInterface.h"

#include "engine/base/HeapReserve.h"
#include "engine/evaluation/SimEvaluation.h"
#include "engine/propagation/EMRadiation.h"
#include "engine/scene/OpticElement.h"
#include "engine/structures/SimulationResources.h"
#include "engine/surfaces/Volume.h"
#include "protocol/Log.h"
#include "server/SystemCheck.h"
#include "server/SystemScene.h"

namespace {

void Trace(const char* operation, const char* step = "") {
    Log::log(OUTPUT_INFO) << "LibInterface::" << operation << "() - " << step << "\n";
}

bool Refuse(std::string_view reason) {
    Log::log(OUTPUT_ERROR) << "LibInterface::BeginUpdate() - " << reason << "\n";
    return false;
}

void WarnOfEmptyLists(const e_System_& system) {
    if (!system.barriers)
        Log::log(OUTPUT_WARNING) << "update called with no barriers";
    if (!system.accessPoints)
        Log::log(OUTPUT_WARNING) << "update called with no APs\n";
    if (!system.samplePoints)
        Log::log(OUTPUT_WARNING) << "update called with no SPs\n";
}

} // namespace

LibInterface::LibInterface() {
    SimObject::resources().init();
}

LibInterface::~LibInterface() {
    // The scene uses the catalogue, and so goes first.
    ClearResults();
    system.reset();
    SimObject::resources().Clear();
}

bool LibInterface::SetSystem(std::unique_ptr<System_> newSystem) {
    Trace("SetSystem");
    if (system && newSystem && newSystem->record == system->record) {
        newSystem->Release();
        return true;
    }
    StopAndWait();
    m_update = Update::None;
    system = std::move(newSystem);
    return true;
}

e_System_* LibInterface::GetSystem() const {
    Trace("GetSystem");
    return system ? system->record : nullptr;
}

bool LibInterface::BeginUpdate(bool threaded, bool parallel) {
    Trace("BeginUpdate");
    if (eval)
        ClearResults();
    m_update = Update::Failed;
    try {
        if (Start(threaded, parallel))
            m_update = Update::Started;
    } catch (const std::exception& error) {
        Refuse(std::string("the scene could not be built: ") + error.what());
    }
    return m_update == Update::Started;
}

bool LibInterface::Start(bool threaded, bool parallel) {
    eval = std::make_unique<SimEvaluation>();
    eval->SetFinishedCallback(m_finished);
    // The server draws nothing, so the scene builds no menus for the view that would show it.
    eval->UpdateActionsWithRendering(false);
    Trace("BeginUpdate", "new sim base");
    OpticElement* network = eval->startNewSystem(PV_TYPE_BUILDING);
    if (!network)
        return Refuse("new network failed");
    Trace("BeginUpdate", "new network");
    if (!network->TestType("OpticElement"))
        return Refuse("no element created");
    elementId = network->GetSimObjectID();

    if (!system || !system->record)
        return Refuse("no system");
    e_System_& record = *system->record;
    if (const std::optional<std::string> complaint = FindUncalculableValue(record))
        return Refuse(*complaint);
    if (const std::optional<std::string> complaint = FindOversizedScene(record))
        return Refuse(*complaint);
    WarnOfEmptyLists(record);
    BuildScene(record, *network);

    eval->SetPowersOnly(true);
    eval->SetThreadCount(m_threadCount);
    HeapPreparationMeetsCalculation(m_threadCount);
    eval->UpdateReq(EVALREQ_RAYTRACING, true);
    eval->UpdateReq(EVALREQ_TESTPOINTS, true);
    return eval->UpdateStart(threaded, parallel) ||
           Refuse("UpdateStart() failed, threaded = " + std::to_string(threaded) +
                  ", parallel = " + std::to_string(parallel));
}

bool LibInterface::CheckState() {
    Trace("CheckState");
    if (eval)
        eval->UpdateCheckDone();
    return true;
}

bool LibInterface::StillProcessing() const {
    Trace("StillProcessing");
    return eval && eval->StillProcessing();
}

bool LibInterface::StopProcessing() {
    Trace("StopProcessing");
    return eval && eval->StopProcessing();
}

void LibInterface::StopAndWait() {
    if (!eval || !eval->StillProcessing())
        return;
    Log::log(OUTPUT_INFO) << "still processing\n";
    eval->StopProcessing();
    eval->WaitUntilDone();
}

bool LibInterface::HasEnded() {
    if (m_update != Update::Started)
        return m_update == Update::Failed || m_update == Update::Delivered;
    if (!eval->UpdateCheckDone())
        return false;
    if (eval->GetOutcome() == CalculationOutcome::Failed) {
        Log::log(OUTPUT_ERROR) << "the calculation failed: " << eval->GetFailure() << "\n";
        m_update = Update::Failed;
    }
    return true;
}

bool LibInterface::Succeeded() const {
    if (m_update == Update::Delivered)
        return true;
    return m_update == Update::Started && eval->GetOutcome() == CalculationOutcome::Complete &&
           SimObject::GetObjectGlobally(elementId);
}

bool LibInterface::UpdateComplete() {
    Trace("UpdateComplete");
    const bool ended = HasEnded();
    Trace("UpdateComplete", ended ? "complete" : "not complete");
    if (ended && m_update == Update::Started && Succeeded()) {
        ReadReceivedPowers(*system->record, elementId);
        if (WallSegments(*system->record) >= m_sceneDeletedFrom) {
            DeleteScene();
            m_update = Update::Delivered;
        }
    }
    return ended;
}

bool LibInterface::UpdateSuccessful() {
    return UpdateComplete() && Succeeded();
}

bool LibInterface::UpdateFailed() {
    return HasEnded() && !Succeeded();
}

bool LibInterface::ClearResults() {
    Trace("ClearResults");
    if (!eval) {
        // A large scene went as soon as its results were delivered; the update is cleared all the same, as a small
        // one's would be.
        if (m_update == Update::Delivered)
            m_update = Update::None;
        Trace("ClearResults", "nothing");
        return false;
    }
    m_update = Update::None;
    DeleteScene();
    return true;
}

void LibInterface::DeleteScene() {
    Trace("ClearResults", "eval..");
    StopAndWait();
    eval.reset();

    Trace("ClearResults", "renderdataset");
    Renderable::ClearRenderIDs();

    Trace("ClearResults", "volumelist");
    while (!Volume::volumeMap().empty()) {
        Trace("ClearResults", "volumelist - delete one");
        delete Volume::volumeMap().begin()->second;
    }
    Trace("ClearResults", "volumelist - delete list");
    SimObject::resources().defaultVolumeId = SimulationResources::noVolume;

    Trace("ClearResults", "radiations");
    while (!EMRadiation::radMap().empty())
        delete EMRadiation::radMap().begin()->second;
    Trace("ClearResults", "done");
}

bool LibInterface::ClearStaticSpace() {
    if (eval) {
        StopAndWait();
        SimEvaluation::ClearStaticSpace();
    }
    return true;
}
