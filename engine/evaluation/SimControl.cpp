#include "engine/evaluation/SimControl.h"

fileData* SimControl::Find(const std::string& fileName, const std::string& directory) {
    for (fileData& file : m_files) {
        if (file.fileName == fileName && file.directory == directory)
            return &file;
    }
    return nullptr;
}

bool SimControl::containsFile(const std::string& fileName, const std::string& directory) {
    return Find(fileName, directory) != nullptr;
}

bool SimControl::addFile(std::string fileName, std::string directory) {
    m_files.push_back({.directory = std::move(directory), .fileName = std::move(fileName)});
    return true;
}

bool SimControl::renameFile(std::string fileName, std::string directory) {
    if (m_files.empty())
        return addFile(std::move(fileName), std::move(directory));
    fileData& current = m_files.front();
    current.fileName = std::move(fileName);
    current.directory = std::move(directory);
    current.updateToFile = true;
    return true;
}

bool SimControl::removeFile(const std::string& fileName, const std::string& directory) {
    const fileData* file = Find(fileName, directory);
    if (file)
        m_files.erase(m_files.begin() + (file - m_files.data()));
    return file != nullptr;
}

bool SimControl::removeAllFiles() {
    m_files.clear();
    return true;
}

bool SimControl::updateToFile(const std::string& fileName, const std::string& directory, bool needed) {
    fileData* file = Find(fileName, directory);
    if (file)
        file->updateToFile = needed;
    return file != nullptr;
}

bool SimControl::updateFromFile(const std::string& fileName, const std::string& directory, bool needed) {
    fileData* file = Find(fileName, directory);
    if (file)
        file->updateFromFile = needed;
    return file != nullptr;
}
