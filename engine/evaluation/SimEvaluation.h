#pragma once

#include "engine/base/KeptThread.h"
#include "engine/base/SharedValue.h"
#include "engine/evaluation/FileDropCaptions.h"
#include "engine/evaluation/SimCalculator.h"
#include "engine/geometry/Coordinates.h"
#include "engine/render/RecordShelf.h"
#include "engine/render/SimRenderData.h"
#include "engine/scene/FileReaderWriter.h"
#include "engine/scene/SimulationDocument.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>

class GuiMouseEvent;
class GuiRender;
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
class SimEvaluation : public SimObject, public SimRenderData {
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
    /// What the last calculation produced; null before the first.
    const SimulationDocument* GetResultsDocument() const { return resultsDoc; }
    /// The radiations of the last ray-tracing pass, or null.
    SimulationResults* GetEvaluatedData() const;
    /// The XML element with this id in any document.
    CElement* GetSimObject(int id);
    /// The registered object, or else the scene, which is made when there is none. Null while a calculation runs.
    ActionAble* GetActionable(eActionSource source, int key) override;

    // Drawing and the client's choices. The renderers are the host's; the driver only hands them records.

    /// One set of drawing records of the whole scene. The renderers share the lists, so that a set outlives neither
    /// its last renderer nor the driver's cache.
    struct renderingStruct {
        SharedObjectRenderList objectData;
        SharedObjectRenderList profileData;
        SharedObjectRenderList fdtdData;
        SharedObjectRenderList colorScaleData;
        SharedObjectRenderList impulseData;
        SharedObjectRenderList doaData;
        SharedTextRenderList textData;
    };

    /// The rendering pass: builds the set of the current time, or takes the one drawn at that time before, and hands
    /// it to every renderer. A new calculation draws anew.
    bool UpdateRendering();
    /// Appends a renderer that the host keeps. Always false.
    bool SetOpticsRenderer(GuiRender* renderer);
    bool SetProfileRenderer() { return false; }
    bool AddPresets(const char*) { return false; }
    bool SimObjectClicked(GuiMouseEvent*, int) { return true; }
    bool ProfilePointClicked() { return true; }
    /// Whether groups rebuild their menus when they are drawn.
    bool UpdateActionsWithRendering(bool rebuild);
    /// Carries out the drawing switches and the centring of the renderer that asks, then passes the choice on.
    Action* SelectedAction(const std::string& idString, eActionSource source, GuiRender* renderer) override;
    /// Runs a choice that arrives as an ID string from the host's menus, and reloads the object it names.
    Action* ProcessActionID(const std::string& idString);
    /// Applies an edit of a document's XML, and brings the objects concerned up to date. False when no document
    /// took it.
    bool ProcessDocumentChange(const DocumentChange* change);
    /// Ends any mouse drag, and puts every renderer back into its idle state.
    bool ResetRenderState();
    const renderingStruct& GetCurrentRendering() const { return currentRendering; }
    bool SetCalcDesc(const CalculationDesc& description);

    // Running a calculation

    /// Every calculation uses up the requests.
    bool UpdateReq(eEvalReq pass, bool wanted);
    bool ResetReqUpdate();
    /// For a caller that reads nothing but GetMaxPowerdB, which stays the same to the last bit: rays that cannot tell
    /// on it are not made, and each test point keeps only its strongest. That halves the memory of a run.
    void SetPowersOnly(bool on) { m_powersOnly = on; }
    /// How many threads trace and catch rays and write the export, the calculation's own included; 1 at first. The
    /// engine counts no processors itself: its program says how many. The results are the same to the last bit for
    /// any number.
    void SetThreadCount(int count) { m_threadCount = std::max(count, 1); }
    int GetThreadCount() const { return m_threadCount; }
    /// Unless `threaded`, returns when the calculation has ended; only then may `parallel` spread the test-point pass
    /// and the field grids over the calculation's threads. False when no thread could be made.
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
    /// Loads the materials of the scene into every FDTD volume at time 0, and steps each to the simulation time later
    /// on. False when a volume has no time step to take.
    bool UpdateFDTD();
    static bool InitFDTD();
    /// Sets the simulation time and moves the objects that travel along way lines. False without a scene.
    bool SetTime(double time);
    /// False when no rays have ever been traced.
    bool UpdateTestPoints();
    bool ClearEvaluated();

    /// Writes the results of the last calculation as comma-separated files: one per test point with every ray it
    /// caught, the strongest ray of each, the power summed over the beams at each, and every ray of every beam. They
    /// go to the desktop, or to the home folder when there is no desktop, written on the calculation's threads. False
    /// when a file could not be written.
    [[nodiscard]] bool ExportSimResults();

    // The documents by their files. None may be removed while a calculation runs.

    bool ContainsFile(const std::string& fileName, const std::string& folder) const;
    /// A new, empty document for the file; false when there is one already.
    bool AddFile(const std::string& fileName, const std::string& folder);
    SimulationDocument* GetSimDoc(const std::string& fileName, const std::string& folder) const;
    /// Deletes the document, with the results of the last run. False when there is none.
    bool RemoveFile(const std::string& fileName, const std::string& folder);
    bool RemoveAllFiles();
    /// Deletes the documents without groups, and those whose scenes are all empty.
    bool ClearEmptySimDocs();
    bool InitEmptySimDocs() { return true; }
    /// Reads every document's file; false when any could not be read. The scenes stay as they were.
    [[nodiscard]] bool SourceFilesToDocuments();
    /// Writes every document's scene to its file; false when any could not be written.
    [[nodiscard]] bool DocumentsToSourceFiles();
    /// Replaces the scenes by those that were read; false when a document holds none, or is no simulation, and then
    /// keeps its scenes, and when one could not be read whole, which leaves it without scenes and its file unwritten.
    [[nodiscard]] bool DocumentsToData();
    bool DataToDocuments();

    /// Keeps copies of the two points of the last pick ray, from the start to the finish.
    bool trackPoints(const Coordinates* start, const Coordinates* finish);

    // Dropped files

    /// What may be done with the file, in the order to offer it.
    std::vector<eDropFileResponse> getFileDropOptions(const std::string& fileName) const;
    /// Does it; the id of the element that it worked on, or -1 when it did nothing.
    int DropFile(const std::string& fileName, eDropFileResponse response);

    /// The children.
    std::vector<SimulationDocument*> documents;

protected:
    void ChildrenRemoved() override;

private:
    /// All that the calculation thread does.
    static void callUpdateSim(SimEvaluation* driver);
    SimulationData* EnsureScene();
    /// The first of "newSim1.xml", "newSim2.xml" ... that no document in the folder has.
    std::string UnusedFileName(const std::string& folder) const;
    bool RemoveDocument(SimulationDocument* document);
    /// Null when the scene cannot be changed now.
    SimulationData* EmptiedScene();
    /// Lets go of the results and the drawings, which show the scene as it was.
    void SceneChanging();
    /// False when a pass was requested that cannot be run.
    bool RunPasses();
    void AbandonRadiations();
    /// Runs a stage on every data group, and tells whether it was true for any.
    bool RunStage(const std::function<bool(SimulationData&)>& stage);
    /// Has the sources send their beams into their volumes.
    void TransmitSourcesToVolumes();
    void Propagate(Volume* openSpace);
    void CollectRadiations();
    renderingStruct BuildRendering();
    /// After every change of the scene: the drawings of other times would show it as it was.
    void ForgetRenderings();

    KeptThread calcThread;
    std::array<bool, EVALREQ_RENDERING + 1> reqUpdate = {};
    std::vector<EMRadiation*> radiations; ///< Made by the running pass, and not yet given to its results group.
    SimCalculator calculator;
    SimDocumentSaveLoad simFileReader;
    CalculationDesc calcDesc;
    SimulationDocument* simDoc = nullptr;
    SimulationDocument* resultsDoc = nullptr;
    renderingStruct currentRendering;
    std::map<float, renderingStruct> renderingMap;
    std::vector<GuiRender*> guiRenders;
    std::unique_ptr<Coordinates> trackPoint1;
    std::unique_ptr<Coordinates> trackPoint2;
    bool m_parallel = false;
    bool m_powersOnly = false;
    int m_threadCount = 1;
    SharedValue stopFlag{true};
    std::atomic<CalculationOutcome> m_outcome = CalculationOutcome::NotStarted;
    std::string m_failure;
    std::function<void()> m_finishedCallback;
};

/// Lets go of the driver's share of a list of drawing records; false when it held none.
bool clearRenderVector(SharedObjectRenderList* list);
bool clearRenderVector(SharedTextRenderList* list);
