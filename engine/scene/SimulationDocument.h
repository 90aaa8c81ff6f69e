#pragma once

#include "engine/base/Document.h"
#include "engine/base/DocumentChange.h"
#include "engine/scene/ElementGroup.h"

/// One simulation as it is kept in a file. It is both the root of the objects and the root of their XML elements;
/// saving is LoadDataToDocument and then LoadDocumentToFile, loading is LoadFileToDocument and then LoadDocumentToData.
class SimulationDocument : public SimObject, public Document {
public:
    SimulationDocument();

    /// Empties the document and takes an id.
    bool Initialize() override;
    bool Empty() override;

    void SetFileName(std::string fileName) {
        m_fileName = std::move(fileName);
        m_partlyRead = false;
    }
    const std::string& GetFileName() const { return m_fileName; }
    bool TestFileName(std::string_view fileName) const { return m_fileName == fileName; }
    /// Without a trailing separator.
    void SetFileDir(std::string folder) {
        m_fileDir = std::move(folder);
        m_partlyRead = false;
    }
    const std::string& GetFileDir() const { return m_fileDir; }
    bool TestFileDir(std::string_view folder) const { return m_fileDir == folder; }

    /// After a failure the elements are gone, and the objects untouched.
    [[nodiscard]] bool LoadFileToDocument();
    /// Stamps the root with the version and the time, and writes the file. False, writing nothing, while the file is
    /// one that could not be read whole.
    [[nodiscard]] bool LoadDocumentToFile();
    /// Replaces the data groups. False, keeping them, when the elements hold none. False, and without any, when an
    /// element of a scene could not be loaded; until it is read whole, or the document names another, the file is not
    /// written over.
    [[nodiscard]] bool LoadDocumentToData();
    bool LoadDataToDocument(bool compact);

    bool FromXml(CElement* element) override;
    using SimObject::ToXml;
    virtual bool ToXml(CElement* element);

    /// Gives every element that has an id a fresh one. Null stands for the root.
    bool CheckSimObjectID(CElement* element = nullptr);
    CElement* GetSimObject(int id);

    /// Applies an edit to its element and then to the object, which is handed back when it took the edit. False when no
    /// element has the id, the tag and the attribute.
    bool ProcessChange(const DocumentChange* change, SimObject** changed);
    bool TryChange(CElement* element, const DocumentChange* change, SimObject** changed);

    /// The first data group, or null.
    SimulationData* GetTopActionable() const { return dataGroups.empty() ? nullptr : dataGroups.front(); }

    // The children by kind. A child that is deleted leaves its list.
    std::vector<SimulationData*> dataGroups;
    std::vector<SimulationResults*> resultGroups;

protected:
    void ChildrenRemoved() override;

private:
    std::string Path() const { return m_fileDir + "/" + m_fileName; }
    void HideStamps();

    std::string m_fileName;
    std::string m_fileDir;
    bool m_partlyRead = false;
};

/// EMRadiation::TransmitToElements over the scene elements of all the documents' data groups.
bool TransmitToElements(EMRadiation& radiation, const std::vector<SimulationDocument*>& documents);
