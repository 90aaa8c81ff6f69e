#include "engine/base/XmlWrapper.h"

#include "engine/base/AtomicFile.h"
#include "engine/base/PlainFile.h"
#include "engine/base/XmlScan.h"

#include <tinyxml.h>

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

std::string Print(const TiXmlDocument& document, const char* indent) {
    TiXmlPrinter printer;
    printer.SetIndent(indent);
    document.Accept(&printer);
    return {printer.CStr(), printer.Size()};
}

bool NestsDeeperThan(const TiXmlNode& node, int levels) {
    for (const TiXmlElement* child = node.FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (levels == 0 || NestsDeeperThan(*child, levels - 1))
            return true;
    }
    return false;
}

bool RefuseDepth() {
    ParvoBase::errorLog_p() << "XML elements are nested more than " << XmlWrapper::maxDepth << " deep\n";
    return false;
}

/// The length of the UTF-8 character that opens the text; 0 when it is broken.
std::size_t CharacterLength(std::string_view text) {
    const auto leadingOnes = [](char byte) { return std::countl_one(static_cast<unsigned char>(byte)); };
    const auto length = static_cast<std::size_t>(leadingOnes(text.front()));
    if (length == 0)
        return 1;
    if (length == 1 || length > 4 || length > text.size())
        return 0;
    const auto continues = [&](char byte) { return leadingOnes(byte) == 1; };
    return std::ranges::all_of(text.substr(1, length - 1), continues) ? length : 0;
}

/// Written as it is, a byte that is no UTF-8 would swallow the markup after it when it is read. It is taken for
/// Latin-1.
std::string AsUtf8(std::string_view text) {
    std::string valid;
    while (!text.empty()) {
        const std::size_t length = CharacterLength(text);
        if (length > 0) {
            valid += text.substr(0, length);
        } else {
            const auto byte = static_cast<unsigned char>(text.front());
            valid += {static_cast<char>(0xC0 | byte >> 6), static_cast<char>(0x80 | (byte & 0x3F))};
        }
        text.remove_prefix(std::max<std::size_t>(length, 1));
    }
    return valid;
}

/// XML reads every kind of line end as a line feed.
void NormaliseLineEnds(std::string& text) {
    std::size_t kept = 0;
    for (std::size_t position = 0; position < text.size(); ++position) {
        if (text[position] != '\r')
            text[kept++] = text[position];
        else if (text[position + 1] != '\n')
            text[kept++] = '\n';
    }
    text.resize(kept);
}

} // namespace

XmlWrapper::XmlWrapper() : m_xmlDocument(std::make_unique<TiXmlDocument>()) {}

XmlWrapper::~XmlWrapper() = default;

void XmlWrapper::clear() {
    m_xmlDocument->Clear();
    m_xmlDocument->ClearError();
    m_subElementPending = false;
    MoveTo(nullptr);
}

void XmlWrapper::start() {
    clear();
    m_xmlDocument->LinkEndChild(new TiXmlDeclaration("1.0", "", ""));
}

void XmlWrapper::nextElement(const char* tag) {
    TiXmlNode* container = m_xmlDocument.get();
    if (m_currentNode)
        container = m_subElementPending ? m_currentNode : m_currentNode->Parent();
    m_subElementPending = false;
    m_currentNode = container->LinkEndChild(new TiXmlElement(tag));
}

void XmlWrapper::addAttribute(const char* name, const char* value) {
    if (isElement())
        m_currentNode->ToElement()->SetAttribute(name, AsUtf8(value).c_str());
}

void XmlWrapper::addComment(const char* text) {
    if (isElement())
        m_currentNode->LinkEndChild(new TiXmlComment(text));
}

void XmlWrapper::addText(const char* text) {
    if (isElement())
        m_currentNode->LinkEndChild(new TiXmlText(AsUtf8(text).c_str()));
}

void XmlWrapper::finishSubElements() {
    if (m_currentNode)
        m_currentNode = m_currentNode->Parent();
}

bool XmlWrapper::write(const std::string& path) const {
    const std::string text = Print(*m_xmlDocument, "    ");
    // Any text can be made a tag, and a file that cannot be opened again must not take the place of one that can.
    const bool readable = XmlWrapper().readCharArray(text.c_str(), nullptr);
    if (readable && ReplaceFile(path, text))
        return true;
    const char* reason = readable ? std::strerror(errno) : "the XML could not be read again";
    errorLog_p() << path << ": " << reason << "\nnot saved\n";
    return false;
}

void XmlWrapper::writeToChar(std::unique_ptr<char[]>* buffer, int* length) const {
    const std::string text = Print(*m_xmlDocument, "\t");
    *buffer = std::make_unique<char[]>(text.size());
    text.copy(buffer->get(), text.size());
    *length = static_cast<int>(text.size());
}

void XmlWrapper::writeToString(std::string& text) const {
    text += Print(*m_xmlDocument, "\t");
}

bool XmlWrapper::read(const std::string& path) {
    statusLog_p() << "XmlWrapper::read(const char *fileName)\n";
    if (std::string text, fault; ReadPlainFile(path, text, fault)) {
        NormaliseLineEnds(text);
        if (readCharArray(text.c_str(), nullptr))
            return true;
    } else {
        errorLog_p() << "Failed to open file: " << fault << "\n";
    }
    errorLog_p() << path << "\ndoc.LoadFile(fileName) failed\n";
    return false;
}

bool XmlWrapper::read(const TiXmlDocument& parsed) {
    if (NestsDeeperThan(parsed, maxDepth))
        return RefuseDepth();
    if (&parsed != m_xmlDocument.get()) {
        clear();
        if (const TiXmlElement* root = parsed.RootElement())
            m_xmlDocument->InsertEndChild(*root);
    }
    return MoveToRoot();
}

bool XmlWrapper::readCharArray(const char* text, const char** end) {
    if (end)
        *end = nullptr;
    if (!text)
        return false;
    clear();
    const XmlScan scan = ScanXml(text);
    if (scan.depth > maxDepth)
        return RefuseDepth();
    if (scan.rootEnd == 0) {
        errorLog_p() << "The XML is malformed or cut short\n";
        return false;
    }
    m_xmlDocument->Parse(std::string(text, scan.rootEnd).c_str());
    if (m_xmlDocument->Error()) {
        errorLog_p() << m_xmlDocument->ErrorDesc() << "\n";
        return false;
    }
    if (!MoveToRoot())
        return false;
    if (end)
        *end = text + scan.rootEnd;
    return true;
}

void XmlWrapper::MoveTo(TiXmlNode* node) {
    m_currentNode = node;
    checkAttribute();
}

bool XmlWrapper::MoveToRoot() {
    MoveTo(m_xmlDocument->RootElement());
    if (!m_currentNode)
        errorLog_p() << "The XML has no root element\n";
    return m_currentNode != nullptr;
}

const char* XmlWrapper::getElementValue() const {
    return m_currentNode ? m_currentNode->Value() : "";
}

bool XmlWrapper::isElement() const {
    return m_currentNode && m_currentNode->ToElement();
}

bool XmlWrapper::isComment() const {
    return m_currentNode && m_currentNode->ToComment();
}

bool XmlWrapper::isText() const {
    return m_currentNode && m_currentNode->ToText();
}

void XmlWrapper::nextAttribute() {
    if (m_currentAttribute)
        m_currentAttribute = m_currentAttribute->Next();
}

const char* XmlWrapper::getAttributeName() const {
    return m_currentAttribute ? m_currentAttribute->Name() : "";
}

const char* XmlWrapper::getAttributeValue() const {
    return m_currentAttribute ? m_currentAttribute->Value() : "";
}

void XmlWrapper::checkAttribute() {
    m_currentAttribute = isElement() ? m_currentNode->ToElement()->FirstAttribute() : nullptr;
}

bool XmlWrapper::hasChildren() const {
    return m_currentNode && m_currentNode->FirstChild();
}

void XmlWrapper::startChildren() {
    if (hasChildren())
        MoveTo(m_currentNode->FirstChild());
}

void XmlWrapper::finishChildren() {
    if (m_currentNode)
        MoveTo(m_currentNode->Parent());
}

bool XmlWrapper::currentHasNextSibling() const {
    return m_currentNode && m_currentNode->NextSibling();
}

void XmlWrapper::nextElement() {
    if (m_currentNode)
        MoveTo(m_currentNode->NextSibling());
}
