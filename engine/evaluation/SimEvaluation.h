#pragma once

#include "engine/base/SharedValue.h"
#include "engine/evaluation/SimCalculator.h"
#include "engine/scene/SimulationDocument.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <thread>

class Volume;

/// The passes of a calculation, in the order in which they run.
enum eEvalReq : int {
    EVALREQ_NONE = 0,
    EVALREQ_RAYTRACING = 1,
    EVALREQ_TRACEVOLUMES = 2,
    EVALREQ_FDTD = 3,
    EVALREQ_TESTPOINTS = 4,
    EVALREQ_RENDERING = 5, ///< Includes the test points.
};

enum class CalculationOutcome {
    NotStarted,
    Running,
    Complete, ///< Every requested pass ran to its end. Only now do the test points hold a result.
    Stopped,
    Failed, ///< The error log says why.
};

/// The calculation driver. It owns the documents of one system and runs the requested passes over them, on a thread of
/// its own or on the caller's. While StillProcessing is true the caller leaves the scene alone.
class SimEvaluation : public SimObject {
public:
    SimEvaluation();
    /// Waits for a running calculation; call StopProcessing first for a quick end.
    ~SimEvaluation() override;

    static bool ClearStaticSpace();
    /// The caption of one of the responses to a dropped file, 1 to 31; empty for any other number.
    static std::string_view fileDropOptionCaps(int response);

    bool Empty() override;

    // The scene

    /// Replaces the scene by the network element of a PN_SYSTYP keyword. Null for any other keyword, and while a
    /// calculation runs.
    OpticElement* startNewSystem(int type);
    /// The same, but `type` may also be one of the edit commands that add a building or a city.
    bool StartWirelessNetwork(int type);
    /// The first element of the scene, or null.
    OpticElement* GetSystem() const;
    SimulationDocument* GetWorkingDocument() const { return simDoc; }
    /// The radiations of the last ray-tracing pass, or null.
    SimulationResults* GetEvaluatedData() const;
    /// The XML element with this id in any document.
    CElement* GetSimObject(int id);
    /// The registered object, or else the scene, which is made when there is none. Null while a calculation runs.
    ActionAble* GetActionable(eActionSource source, int key) override;
    bool SetCalcDesc(const CalculationDesc& description);

    // Running a calculation

    /// Every calculation uses up the requests.
    bool UpdateReq(eEvalReq pass, bool wanted);
    bool ResetReqUpdate();
    /// For a caller that reads nothing but GetMaxPowerdB, which stays the same to the last bit: rays that cannot tell
    /// on it are not made, and each test point keeps only its strongest. That halves the memory of a run.
    void SetPowersOnly(bool on) { m_powersOnly = on; }
    /// How many threads trace and catch rays, the calculation's own included; 1 at first. The results are the same to
    /// the last bit for any number.
    void SetThreadCount(int count) { m_threadCount = std::max(count, 1); }
    int GetThreadCount() const { return m_threadCount; }
    /// Unless `threaded`, returns when the calculation has ended; only then may `parallel` spread the test-point pass
    /// over the processors. False when no thread could be made.
    [[nodiscard]] bool UpdateStart(bool threaded, bool parallel);
    /// Joins a calculation that has ended. True when none is running any more.
    bool UpdateCheckDone();
    /// Waits for the calculation to end, and joins it.
    void WaitUntilDone();
    /// True from UpdateStart until the calculation has been joined.
    bool StillProcessing() const { return calcThread.joinable(); }
    /// May be called from any thread. Always false.
    bool StopProcessing();
    CalculationOutcome GetOutcome() const { return m_outcome; }
    /// What the last calculation threw, if anything. Not while one runs.
    const std::string& GetFailure() const { return m_failure; }
    /// Called on the calculation thread as its last act, so that a caller can sleep until UpdateCheckDone will succeed.
    void SetFinishedCallback(std::function<void()> callback) { m_finishedCallback = std::move(callback); }

    // The passes. Each ends early when a stop is requested, which is also the state before the first UpdateStart.

    /// Runs the requested passes under the calculation lock of the process. Always false.
    bool UpdateSim(bool parallel);
    bool UpdateRayTracing();
    static bool AssignSourcesToVolumes();
    bool UpdateTraceVolumes() { return true; }
    /// False when no rays have ever been traced.
    bool UpdateTestPoints();
    bool ClearEvaluated();

    /// The children.
    std::vector<SimulationDocument*> documents;

protected:
    void ChildrenRemoved() override;

private:
    /// All that the calculation thread does.
    static void callUpdateSim(SimEvaluation* driver);
    SimulationData* EnsureScene();
    /// Null when the scene cannot be changed now.
    SimulationData* EmptiedScene();
    /// False when a pass was requested that cannot be run.
    bool RunPasses();
    void AbandonRadiations();
    /// Runs a stage on every data group, and tells whether it was true for any.
    bool RunStage(const std::function<bool(SimulationData&)>& stage);
    void Propagate(Volume* openSpace);
    void CollectRadiations();

    std::thread calcThread;
    std::array<bool, EVALREQ_RENDERING + 1> reqUpdate = {};
    std::vector<EMRadiation*> radiations; ///< Made by the running pass, and not yet given to its results group.
    SimCalculator calculator;
    CalculationDesc calcDesc;
    SimulationDocument* simDoc = nullptr;
    SimulationDocument* resultsDoc = nullptr;
    bool m_parallel = false;
    bool m_powersOnly = false;
    int m_threadCount = 1;
    SharedValue stopFlag{true};
    std::atomic<CalculationOutcome> m_outcome = CalculationOutcome::NotStarted;
    std::string m_failure;
    std::function<void()> m_finishedCallback;
};
