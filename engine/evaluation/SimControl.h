#pragma once

#include <string>
#include <vector>

struct fileData {
    std::string directory;
    std::string fileName;
    bool updateToFile = false;   ///< The file has to be written from the simulation.
    bool updateFromFile = false; ///< The simulation has to be read from the file.
};

/// A list of simulation files, each with the direction in which it has to be brought up to date. An operation acts on
/// the first entry with the name and the directory, and is false when there is none.
class SimControl {
public:
    bool containsFile(const std::string& fileName, const std::string& directory);
    bool addFile(std::string fileName, std::string directory);
    /// Renames the first entry, the current file, and marks it to be written. Adds the file to an empty list.
    bool renameFile(std::string fileName, std::string directory);
    bool removeFile(const std::string& fileName, const std::string& directory);
    bool removeAllFiles();
    bool updateToFile(const std::string& fileName, const std::string& directory, bool needed);
    bool updateFromFile(const std::string& fileName, const std::string& directory, bool needed);

    int countFiles() const { return static_cast<int>(m_files.size()); }
    const std::vector<fileData>& files() const { return m_files; }

private:
    fileData* Find(const std::string& fileName, const std::string& directory);

    std::vector<fileData> m_files;
};
