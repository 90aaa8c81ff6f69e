#pragma once

#include "engine/base/Element.h"

#include <memory>
#include <string>

class TiXmlDocument;

/// The root element of an XML file. Reading adds to what the document holds; a failed read changes nothing and leaves
/// its reason in the error log.
class Document : public CElement {
public:
    Document();
    ~Document() override;

    /// Replaces the file atomically.
    [[nodiscard]] bool write(const std::string& path) const;
    /// The folder and the name are joined as they are, so the folder ends with its separator.
    [[nodiscard]] bool write(const std::string& fileName, const std::string& folder) const;
    /// The buffer has no terminating zero.
    void writeToChar(std::unique_ptr<char[]>* buffer, int* length) const;
    /// Appends to the text.
    void writeToString(std::string& text) const;

    [[nodiscard]] bool read(const std::string& path);
    [[nodiscard]] bool read(const std::string& fileName, const std::string& folder);
    [[nodiscard]] bool read(const TiXmlDocument& parsed);
    /// `end` receives the position just after the XML, or null when the text does not parse.
    [[nodiscard]] bool readFromCharArray(const char* text, const char** end = nullptr);

    bool duplicate(const Document* source);

    /// The tree as TinyXML nodes, valid until the next call, clearXmlOut or clear.
    XmlWrapper* getxmlp();
    void clearXmlOut();
    void clear();

    using CElement::print;
    virtual void print() const;

private:
    std::unique_ptr<XmlWrapper> ToCursor() const;

    std::unique_ptr<XmlWrapper> m_cachedOutput;
};
