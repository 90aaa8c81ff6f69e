#include "app/document/CXMarkup.h"

#include "app/document/file/XmlFields.h"
#include "app/shell/base/Text.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr int kDeepestNesting = 64;

bool IsHarmless(const QByteArray& xml) {
    if (!FindCrowdedElement(xml).isEmpty())
        return false;
    QXmlStreamReader reader(xml);
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        depth += reader.isStartElement() - reader.isEndElement();
        if (reader.isDTD() || depth > kDeepestNesting)
            return false;
    }
    return !reader.hasError();
}

} // namespace

CXMarkup::CXMarkup() {
    m_document.appendChild(m_document.createElement("Report"));
}

CXMarkup::CXMarkup(const CXMarkup& other) : m_document(other.m_document.cloneNode().toDocument()) {}

CXMarkup& CXMarkup::operator=(const CXMarkup& other) {
    m_document = other.m_document.cloneNode().toDocument();
    std::ranges::fill(m_numbered, QDomElement());
    return *this;
}

QDomDocument CXMarkup::Parse(const QByteArray& xml) {
    QDomDocument document;
    return IsHarmless(xml) && document.setContent(xml) ? document : QDomDocument();
}

bool CXMarkup::SetDoc(const QByteArray& xml) {
    const QDomDocument parsed = Parse(xml);
    if (parsed.documentElement().tagName() != "Report")
        return false;
    // Only the root is kept: a declaration could name another encoding than the one we write.
    m_document = QDomDocument();
    m_document.appendChild(m_document.importNode(parsed.documentElement(), true));
    std::ranges::fill(m_numbered, QDomElement());
    return true;
}

QByteArray CXMarkup::GetDoc() const {
    return XmlSafe(m_document.toString(2)).toUtf8();
}

std::vector<QDomElement> CXMarkup::Items() const {
    std::vector<QDomElement> items;
    for (QDomElement item = Root().firstChildElement("Item"); !item.isNull(); item = item.nextSiblingElement("Item"))
        items.push_back(item);
    return items;
}

QDomElement CXMarkup::EnsureProperties() {
    if (Properties().isNull())
        Root().appendChild(m_document.createElement("ReportProperties"));
    return Properties();
}

int CXMarkup::IdOf(const QDomElement& element) const {
    if (element.isNull())
        return -1;
    const auto id = std::find(m_numbered.begin(), m_numbered.end(), element) - m_numbered.begin();
    if (id == std::ssize(m_numbered))
        m_numbered.push_back(element);
    return static_cast<int>(id);
}

QDomElement CXMarkup::ElementOf(int id) const {
    if (id < 0 || id >= std::ssize(m_numbered))
        return {};
    for (QDomNode node = m_numbered[id]; !node.isNull(); node = node.parentNode())
        if (node == Root())
            return m_numbered[id];
    return {};
}

QDomElement CXMarkup::FindKey(const QDomElement& parent, const QString& key) {
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement()) {
        const QDomElement found = child.tagName() == key ? child : FindKey(child, key);
        if (!found.isNull())
            return found;
    }
    return {};
}

QString CXMarkup::GetKeyValue(const QDomElement& parent, const QString& key) {
    return GetData(FindKey(parent, key));
}

QString CXMarkup::SetKeyValue(QDomElement parent, const QString& key, const QString& value) {
    if (parent.isNull())
        return {};
    QDomElement element = FindKey(parent, key);
    if (element.isNull())
        element = parent.appendChild(parent.ownerDocument().createElement(key)).toElement();
    const QString previous = GetData(element);
    while (element.hasChildNodes())
        element.removeChild(element.firstChild());
    if (!value.isEmpty())
        element.appendChild(parent.ownerDocument().createTextNode(XmlSafe(value)));
    return previous;
}

QString CXMarkup::GetData(const QDomElement& element, bool trim) {
    return trim ? element.text().trimmed() : element.text();
}

void RemoveEmptyElements(CXMarkup& report) {
    for (QDomElement item : report.Items()) {
        for (QDomElement child = item.firstChildElement(); !child.isNull();) {
            const QDomElement next = child.nextSiblingElement();
            if (CXMarkup::GetData(child).isEmpty())
                item.removeChild(child);
            child = next;
        }
    }
}
