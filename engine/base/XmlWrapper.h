#pragma once

#include "engine/base/ParvoBase.h"

#include <memory>
#include <string>

class TiXmlAttribute;
class TiXmlDocument;
class TiXmlNode;

/// A cursor over a TinyXML document, through which an element tree is written or read once.
class XmlWrapper : public virtual ParvoBase {
public:
    /// Parsing, loading and freeing a tree all recurse, so deeper XML is refused.
    static constexpr int maxDepth = 256;

    XmlWrapper();
    ~XmlWrapper() override;

    // Writing

    /// Empties the document and adds the declaration.
    void start();
    /// Adds the root, a sibling of the current element or, after startSubElements, its child, and moves there.
    void nextElement(const char* tag);
    void addAttribute(const char* name, const char* value);
    void addComment(const char* text);
    void addText(const char* text);
    void startSubElements() { m_subElementPending = true; }
    void finishSubElements();

    /// Replaces the file atomically, and only by XML that can be read again.
    [[nodiscard]] bool write(const std::string& path) const;
    void writeToChar(std::unique_ptr<char[]>* buffer, int* length) const;
    void writeToString(std::string& text) const;

    // Reading. Each of the three leaves the cursor on the root element.

    [[nodiscard]] bool read(const std::string& path);
    [[nodiscard]] bool read(const TiXmlDocument& parsed);
    [[nodiscard]] bool readCharArray(const char* text, const char** end);

    const char* getElementValue() const;
    bool isElement() const;
    bool isComment() const;
    bool isText() const;

    bool attributeExists() const { return m_currentAttribute != nullptr; }
    void nextAttribute();
    const char* getAttributeName() const;
    const char* getAttributeValue() const;
    /// Goes to the first attribute of the current node.
    void checkAttribute();

    bool hasChildren() const;
    void startChildren();
    void finishChildren();
    bool currentHasNextSibling() const;
    void nextElement();

    TiXmlDocument* getxmlp() { return m_xmlDocument.get(); }
    void clear();

private:
    void MoveTo(TiXmlNode* node);
    bool MoveToRoot();

    std::unique_ptr<TiXmlDocument> m_xmlDocument;
    TiXmlNode* m_currentNode = nullptr;
    const TiXmlAttribute* m_currentAttribute = nullptr;
    bool m_subElementPending = false;
};
