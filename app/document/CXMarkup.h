#pragma once

#include <QDomDocument>

#include <vector>

/// The report definition: a "Report" element with "Item" children and at most one "ReportProperties". Changing it does
/// not mark the survey modified. A copy is a separate document.
class CXMarkup {
public:
    /// The empty report.
    CXMarkup();
    CXMarkup(const CXMarkup& other);
    CXMarkup& operator=(const CXMarkup& other);

    /// False, with nothing changed, unless the text is a well-formed report.
    [[nodiscard]] bool SetDoc(const QByteArray& xml);
    /// Always well-formed UTF-8, whatever the texts hold.
    QByteArray GetDoc() const;

    QDomElement Root() const { return m_document.documentElement(); }
    /// Quick views included, in document order.
    std::vector<QDomElement> Items() const;
    /// Null when there is none yet.
    QDomElement Properties() const { return Root().firstChildElement("ReportProperties"); }
    /// Adds the element when there is none.
    QDomElement EnsureProperties();

    /// A number that names the element for as long as it is in the document. It is never reused.
    int IdOf(const QDomElement& element) const;
    /// Null once the element has been removed.
    QDomElement ElementOf(int id) const;

    /// The first element of that name below `parent`, depth first; null when there is none.
    static QDomElement FindKey(const QDomElement& parent, const QString& key);
    /// Its trimmed text.
    static QString GetKeyValue(const QDomElement& parent, const QString& key);
    /// Appends the element when it is missing. Returns the previous text.
    static QString SetKeyValue(QDomElement parent, const QString& key, const QString& value);
    static QString GetData(const QDomElement& element, bool trim = true);

    /// Parses XML from outside. The result is null if it is ill-formed, declares entities or nests absurdly deep.
    static QDomDocument Parse(const QByteArray& xml);

private:
    QDomDocument m_document;
    mutable std::vector<QDomElement> m_numbered; ///< an element's id is its index
};

/// Drops the options that items have left empty. An empty report property stays: it overrides the default.
void RemoveEmptyElements(CXMarkup& report);
