#include "engine/scene/FileReaderWriter.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Document.h"
#include "engine/base/PlainFile.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>

namespace {

/// Callers have always received at least this much, zero-filled, even for an empty file.
constexpr std::size_t smallestBufferBytes = 20;

} // namespace

bool FileReaderWriter::ReadFromFile(const char* fileName, char** buffer, int* length) {
    m_fileName = fileName ? fileName : "";
    std::string bytes;
    std::string fault;
    if (!fileName || !ReadPlainFile(m_fileName, bytes, fault)) {
        // A pipe, a device or a huge file is no more use to the caller than a missing one.
        std::cout << "fis.open(" << m_fileName << ") failed\n";
        return false;
    }
    const std::size_t capacity = std::max(smallestBufferBytes, bytes.size() + 1);
    char* data = static_cast<char*>(std::calloc(capacity, 1));
    if (!data) {
        std::cout << "fis.read(" << m_fileName << ") failed\n";
        return false;
    }
    std::copy(bytes.begin(), bytes.end(), data);
    *buffer = data;
    *length = static_cast<int>(bytes.size());
    return true;
}

bool FileReaderWriter::WriteToFile(const char* fileName, const char* data, int length) {
    m_fileName = fileName ? fileName : "";
    if (fileName && length >= 0 && (data || length == 0) &&
        ReplaceFile(m_fileName, std::string_view(data ? data : "", static_cast<std::size_t>(length))))
        return true;
    std::cout << "fos.open(" << m_fileName << ") failed\n";
    return false;
}

bool DocumentToXmlFile::DocumentFromFile(const char* fileName, Document** document) {
    char* text = nullptr;
    int length = 0;
    if (!document || !*document || !ReadFromFile(fileName, &text, &length))
        return false;
    const bool parsed = (*document)->readFromCharArray(text);
    std::free(text);
    return parsed;
}

SimDocumentSaveLoad::SimDocumentSaveLoad() : m_document(std::make_unique<Document>()) {}

SimDocumentSaveLoad::~SimDocumentSaveLoad() = default;

bool SimDocumentSaveLoad::ReadSimFile(const char* fileName) {
    DocumentToXmlFile converter;
    Document* document = m_document.get();
    return converter.DocumentFromFile(fileName, &document);
}

void SimDocumentSaveLoad::ExtractSimDocument(Document** document) const {
    if (document)
        *document = m_document.get();
}
