#include "engine/base/Document.h"

#include "engine/base/XmlWrapper.h"

Document::Document() {
    MakeRoot();
}

Document::~Document() = default;

std::unique_ptr<XmlWrapper> Document::ToCursor() const {
    auto cursor = std::make_unique<XmlWrapper>();
    cursor->start();
    CElement::write(cursor.get());
    return cursor;
}

bool Document::write(const std::string& path) const {
    return ToCursor()->write(path);
}

bool Document::write(const std::string& fileName, const std::string& folder) const {
    return write(folder + fileName);
}

void Document::writeToChar(std::unique_ptr<char[]>* buffer, int* length) const {
    ToCursor()->writeToChar(buffer, length);
}

void Document::writeToString(std::string& text) const {
    ToCursor()->writeToString(text);
}

bool Document::read(const std::string& path) {
    statusLog_p() << "Document::read( const char *fnamein)\n";
    XmlWrapper cursor;
    if (!cursor.read(path)) {
        errorLog_p() << "xml->read( filename ) failed\n";
        return false;
    }
    CElement::read(&cursor);
    return true;
}

bool Document::read(const std::string& fileName, const std::string& folder) {
    return read(folder + fileName);
}

bool Document::read(const TiXmlDocument& parsed) {
    XmlWrapper cursor;
    if (!cursor.read(parsed))
        return false;
    CElement::read(&cursor);
    return true;
}

bool Document::readFromCharArray(const char* text, const char** end) {
    XmlWrapper cursor;
    if (!cursor.readCharArray(text, end))
        return false;
    CElement::read(&cursor);
    return true;
}

bool Document::duplicate(const Document* source) {
    const bool copied = CElement::duplicate(source);
    // A root is its own parent; the source may not live as long as the copy.
    MakeRoot();
    return copied;
}

XmlWrapper* Document::getxmlp() {
    m_cachedOutput = ToCursor();
    return m_cachedOutput.get();
}

void Document::clearXmlOut() {
    m_cachedOutput.reset();
}

void Document::clear() {
    clearXmlOut();
    Empty();
}

void Document::print() const {
    CElement::print(4);
}
