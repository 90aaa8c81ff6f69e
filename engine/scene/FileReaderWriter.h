#pragma once

#include <memory>
#include <string>

class Document;

/// Whole files to and from memory.
class FileReaderWriter {
public:
    /// The buffer is allocated with malloc, is the caller's to free with free, and has at least one zero byte behind
    /// the data, so that it can serve as a text. False, leaving the out arguments alone, when the file cannot be opened
    /// or read to its end, when it is a pipe or a device, and when it is larger than maxReadFileBytes.
    [[nodiscard]] bool ReadFromFile(const char* fileName, char** buffer, int* length);
    /// Replaces the file with the bytes as a whole. False when it could not be written.
    [[nodiscard]] bool WriteToFile(const char* fileName, const char* data, int length);

    /// The file of the last read or write.
    const std::string& GetFileName() const { return m_fileName; }

private:
    std::string m_fileName;
};

/// Loads an XML file into a document.
class DocumentToXmlFile : public FileReaderWriter {
public:
    /// True when the file was read and its text parsed into the document.
    [[nodiscard]] bool DocumentFromFile(const char* fileName, Document** document);
    /// Saving goes through the simulation documents themselves, so this writes nothing.
    bool DocumentToFile(const char*, Document**) { return true; }
};

/// A converter between documents and files. Nothing implements it yet.
class DocumentConverter {
public:
    DocumentConverter() = default;
    DocumentConverter(const DocumentConverter&) = delete;
    DocumentConverter& operator=(const DocumentConverter&) = delete;

protected:
    ~DocumentConverter() = default;
};

/// The document that a simulation file was last read into.
class SimDocumentSaveLoad {
public:
    SimDocumentSaveLoad();
    ~SimDocumentSaveLoad();
    SimDocumentSaveLoad(const SimDocumentSaveLoad&) = delete;
    SimDocumentSaveLoad& operator=(const SimDocumentSaveLoad&) = delete;

    /// Reads into the held document, which a failure leaves as it was.
    [[nodiscard]] bool ReadSimFile(const char* fileName);
    /// Saving goes through the simulation documents themselves, so this saves nothing.
    bool SaveSim() { return true; }
    /// The holder keeps the document.
    void ExtractSimDocument(Document** document) const;

private:
    std::unique_ptr<Document> m_document;
};
