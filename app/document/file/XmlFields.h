#pragma once

#include "app/shell/base/Text.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <type_traits>

// A record lists its fields once, in a function that calls `field(name, member)` for each. The visitors here turn that
// one list into attributes or child elements, and back. A field that is absent keeps its default.

/// Leaves room to count on from any id that was read.
inline constexpr int kHighestStoredId = 2'000'000'000;

QString FieldText(const QString& value);
QString FieldText(bool value);
QString FieldText(int value);
QString FieldText(qint64 value);
QString FieldText(float value);
QString FieldText(double value);
template <class Enum>
requires std::is_enum_v<Enum> QString FieldText(Enum value) {
    return FieldText(static_cast<int>(value));
}

// These are false for a text that is not a value of the type; infinity and NaN are none.
bool ParseField(const QString& text, QString& value);
bool ParseField(const QString& text, bool& value);
bool ParseField(const QString& text, int& value);
bool ParseField(const QString& text, qint64& value);
bool ParseField(const QString& text, float& value);
bool ParseField(const QString& text, double& value);
template <class Enum>
requires std::is_enum_v<Enum>
bool ParseField(const QString& text, Enum& value) {
    int number = 0;
    const bool ok = ParseField(text, number);
    value = static_cast<Enum>(number);
    return ok;
}

void WriteTextElement(QXmlStreamWriter& xml, const char* name, const QString& text);

inline auto AsAttributes(QXmlStreamWriter& xml) {
    return [&xml](const char* name, const auto& value) { xml.writeAttribute(QLatin1String(name), FieldText(value)); };
}

inline auto AsElements(QXmlStreamWriter& xml) {
    return [&xml](const char* name, const auto& value) { WriteTextElement(xml, name, FieldText(value)); };
}

/// No record of ours has more than some twenty attributes. Qt's reader takes time in the square of an element's
/// attributes, so that tens of thousands of them would freeze the window: such an element is refused unread.
inline constexpr int kMostAttributes = 1000;

/// Empty, or names the line of the first start tag with more than kMostAttributes attributes. It only counts, in one
/// pass, and leaves all other judgement to the reader. A document type ends the count: the readers refuse it.
QString FindCrowdedElement(const QByteArray& xml);
QString FindCrowdedElement(const QString& xml);

/// Reads XML from outside. After the first fault all further reading does nothing, so callers check once, at the end.
class XmlInput {
public:
    explicit XmlInput(const QByteArray& xml) : m_reader(xml) { Refuse(FindCrowdedElement(xml)); }
    explicit XmlInput(const QString& xml) : m_reader(xml) { Refuse(FindCrowdedElement(xml)); }

    /// Moves to the root element.
    bool EnterRoot();
    bool At(const char* name) const { return m_reader.isStartElement() && m_reader.name() == QLatin1String(name); }

    /// Calls `read` at each child of the current element. A child that it does not read to its end is skipped.
    template <class Read>
    void ForEachChild(Read read) {
        while (m_reader.readNextStartElement()) {
            read();
            if (m_reader.isStartElement())
                m_reader.skipCurrentElement();
        }
    }
    template <class Read>
    void ForEach(const char* name, Read read) {
        ForEachChild([&] {
            if (At(name))
                read();
        });
    }

    /// A visitor that fills fields from the current element's attributes.
    auto Attributes() {
        return [this, attributes = m_reader.attributes()](const char* name, auto& value) {
            if (attributes.hasAttribute(QLatin1String(name)))
                Parse(name, attributes.value(QLatin1String(name)).toString(), value);
        };
    }
    /// A visitor that fills the one field that the current element is named after.
    auto Element() {
        return [this](const char* name, auto& value) {
            if (At(name))
                Parse(name, Text(), value);
        };
    }
    QString Text() { return m_reader.readElementText(); }

    void Require(bool condition, const QString& fault);
    /// Reads to the end of the document. Empty if all was well.
    QString Finish();

private:
    template <class Value>
    void Parse(const char* name, const QString& text, Value& value) {
        if (!ParseField(text, value))
            FailValue(name, text);
    }
    void FailValue(const char* name, const QString& text);
    void Refuse(const QString& fault);

    QXmlStreamReader m_reader;
    QString m_refusal;
};
