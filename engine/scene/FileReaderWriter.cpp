#include "engine/scene/FileReaderWriter.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/Document.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <limits>
#include <utility>

#include <sys/stat.h>

namespace {

/// Callers have always received at least this much, zero-filled, even for an empty file.
constexpr std::size_t smallestBufferBytes = 20;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

} // namespace

bool FileReaderWriter::ReadFromFile(const char* fileName, char** buffer, int* length) {
    m_fileName = fileName ? fileName : "";
    const std::unique_ptr<std::FILE, FileCloser> file(fileName ? std::fopen(fileName, "rb") : nullptr);
    if (!file) {
        std::cout << "fis.open(" << m_fileName << ") failed\n";
        return false;
    }

    // One read of the whole file; the size is only a first guess, as the file may change meanwhile, and something
    // that is not a plain file has none.
    struct stat status = {};
    const bool plain = fstat(fileno(file.get()), &status) == 0 && S_ISREG(status.st_mode);
    const auto sizeGuess = plain ? static_cast<std::size_t>(status.st_size) : 0;
    std::size_t capacity = std::max(smallestBufferBytes, static_cast<std::size_t>(sizeGuess) + 1);
    char* data = static_cast<char*>(std::calloc(capacity, 1));
    std::size_t used = 0;
    while (data) {
        used += std::fread(data + used, 1, capacity - 1 - used, file.get());
        if (used < capacity - 1 || std::ferror(file.get()))
            break;
        const int next = std::fgetc(file.get());
        if (next == EOF)
            break;
        // The file grew: make room, keeping the zero behind the data.
        char* larger = static_cast<char*>(std::realloc(data, capacity * 2));
        if (!larger) {
            std::free(std::exchange(data, nullptr));
            break;
        }
        std::fill(larger + capacity, larger + capacity * 2, '\0');
        data = larger;
        capacity *= 2;
        data[used++] = static_cast<char>(next);
    }
    const bool complete = data && !std::ferror(file.get()) && used <= std::numeric_limits<int>::max();
    if (!complete) {
        std::free(data);
        std::cout << "fis.read(" << m_fileName << ") failed\n";
        return false;
    }
    *buffer = data;
    *length = static_cast<int>(used);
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
