// The driver's documents by their files, and the transfers between files, XML and objects.

#include "engine/evaluation/SimEvaluation.h"

#include <algorithm>

namespace {

bool IsEmptyScene(const SimulationData& scene) {
    return scene.childGroups.empty() && scene.opticElements.empty() && scene.emRadiations.empty();
}

/// A document that holds nothing worth keeping: no groups at all, or only scenes that are empty.
bool IsEmptyDocument(const SimulationDocument& document) {
    if (document.dataGroups.empty())
        return document.resultGroups.empty();
    return std::ranges::all_of(document.dataGroups, [](const SimulationData* scene) { return IsEmptyScene(*scene); });
}

} // namespace

bool SimEvaluation::ContainsFile(const std::string& fileName, const std::string& folder) const {
    return GetSimDoc(fileName, folder) != nullptr;
}

bool SimEvaluation::AddFile(const std::string& fileName, const std::string& folder) {
    if (ContainsFile(fileName, folder))
        return false;
    SimulationDocument* document = documents.emplace_back(CreateChild<SimulationDocument>());
    document->SetFileName(fileName);
    document->SetFileDir(folder);
    return true;
}

SimulationDocument* SimEvaluation::GetSimDoc(const std::string& fileName, const std::string& folder) const {
    const auto found = std::ranges::find_if(documents, [&](const SimulationDocument* document) {
        return document->TestFileName(fileName) && document->TestFileDir(folder);
    });
    return found == documents.end() ? nullptr : *found;
}

bool SimEvaluation::RemoveDocument(SimulationDocument* document) {
    if (!document || StillProcessing())
        return false;
    // The rays of the last run may have met the document's surfaces.
    if (resultsDoc)
        ClearEvaluated();
    return RemoveChild(document, true);
}

bool SimEvaluation::RemoveFile(const std::string& fileName, const std::string& folder) {
    return RemoveDocument(GetSimDoc(fileName, folder));
}

bool SimEvaluation::RemoveAllFiles() {
    while (!documents.empty()) {
        if (!RemoveDocument(documents.front()))
            return false;
    }
    return true;
}

bool SimEvaluation::ClearEmptySimDocs() {
    for (std::size_t position = 0; position < documents.size();) {
        if (IsEmptyDocument(*documents[position])) {
            if (!RemoveDocument(documents[position]))
                return false;
        } else {
            ++position;
        }
    }
    return true;
}

bool SimEvaluation::SourceFilesToDocuments() {
    bool allRead = true;
    for (SimulationDocument* document : documents)
        allRead = document->LoadFileToDocument() && allRead;
    return allRead;
}

bool SimEvaluation::DocumentsToSourceFiles() {
    bool allWritten = true;
    for (SimulationDocument* document : documents)
        allWritten = document->LoadDataToDocument(false) && document->LoadDocumentToFile() && allWritten;
    return allWritten;
}

bool SimEvaluation::DocumentsToData() {
    if (StillProcessing())
        return false;
    // The scenes that the last run traced are about to be replaced.
    SceneChanging();
    bool allLoaded = true;
    for (SimulationDocument* document : std::vector(documents)) {
        // A file of another kind leaves the document's scene as it was.
        if (!document->testName("SimulationDocument")) {
            errorLog_p() << document->GetFileDir() << "/" << document->GetFileName()
                         << " is no simulation: its root is \"" << document->getName() << "\"\n";
            allLoaded = false;
            continue;
        }
        allLoaded = document->LoadDocumentToData() && allLoaded;
    }
    return allLoaded;
}

bool SimEvaluation::DataToDocuments() {
    for (SimulationDocument* document : documents)
        document->LoadDataToDocument(false);
    return true;
}
