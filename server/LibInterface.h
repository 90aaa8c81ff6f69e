#pragma once

#include "protocol/CatalogueOptions.h"
#include "protocol/SystemWrapper.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class SimEvaluation;

/// The engine as the server and the C interface see it: a system goes in, and the same record comes back with the
/// received power of every sample point. The engine's registries are process-wide, so a process has one of these at a
/// time, used by one thread.
class LibInterface {
public:
    LibInterface();
    virtual ~LibInterface();

    /// Stops a running calculation, whose results no longer have a record to go to. A second wrapper of the
    /// current record changes nothing.
    bool SetSystem(std::unique_ptr<System_> newSystem);
    e_System_* GetSystem() const;

    /// Runs on the calculation's thread when it has ended. It applies from the next BeginUpdate on.
    void SetFinishedCallback(std::function<void()> callback) { m_finished = std::move(callback); }

    /// How many threads each calculation traces and catches rays on; 1 at first. The results do not depend on it.
    void SetThreadCount(int count) { m_threadCount = count; }

    /// Builds the scene and starts calculating; without `threaded` it returns when that is done. False, with an error
    /// line, when the system cannot be calculated.
    bool BeginUpdate(bool threaded, bool parallel);
    /// Notices a calculation that has ended.
    bool CheckState();
    bool StillProcessing() const;
    /// Only asks for the end. Always false.
    bool StopProcessing();
    void StopAndWait();
    bool Ready() const { return true; }
    /// The engine cannot tell how far it is.
    double UpdateProgress() const { return -1.0; }

    /// True once the update has ended in any way. When it succeeded, this writes the results into the record, and then
    /// deletes the scene of a large building, which nothing reads again: it would otherwise be held while the answer
    /// is written, on top of what writing takes. A smaller scene stays until the next update, as deleting it would
    /// only delay the answer.
    bool UpdateComplete();
    /// From how many wall segments on UpdateComplete deletes the scene; at first 20,000, some 170 MB of scene.
    void SetSceneDeletedFrom(std::size_t segments) { m_sceneDeletedFrom = segments; }
    /// Complete, and neither refused, stopped nor broken off.
    bool UpdateSuccessful();
    bool UpdateFailed();

    /// Deletes the calculation and its scene. False when there is none. Either way, no update is complete afterwards.
    bool ClearResults();
    bool ClearStaticSpace();
    bool SetDataLocation() { return false; }
    bool UpdateOnline() { return false; }

    // The catalogue. Each appends its entries in catalogue order.

    bool GetMaterialNames(std::vector<std::string>& names) const;
    bool GetMaterialDescriptions(std::vector<std::string>& descriptions) const;
    bool GetAPNames(std::vector<std::string>& names) const;
    bool GetAPDescriptions(std::vector<std::string>& descriptions) const;
    bool GetAPOptions(std::vector<AccessPointOption>& options) const;
    bool GetAntennaNames(std::vector<std::string>& names) const;
    bool GetAntennaDescriptions(std::vector<std::string>& descriptions) const;
    bool GetAntennaOptions(std::vector<AntennaOption>& options) const;
    static const char* GetVersion();

private:
    enum class Update { None, Failed, Started, Delivered };

    bool Start(bool threaded, bool parallel);
    bool HasEnded();
    bool Succeeded() const;
    /// Deletes the scene and its results.
    void DeleteScene();

    std::unique_ptr<System_> system;
    std::unique_ptr<SimEvaluation> eval;
    int elementId = -1;
    int m_threadCount = 1;
    Update m_update = Update::None;
    std::function<void()> m_finished;
    std::size_t m_sceneDeletedFrom = 20'000;
};
