#include "app/document/file/XmlFields.h"

#include <QObject>
#include <QRegularExpression>
#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

template <class Char>
class MarkupScan {
public:
    MarkupScan(const Char* begin, const Char* end) : m_at(begin), m_end(end) {}

    QString FindCrowdedElement() {
        while (m_at != m_end) {
            if (*m_at != '<') {
                Step();
                continue;
            }
            if (StartsWith("<!--")) {
                SkipPast("-->");
            } else if (StartsWith("<![CDATA[")) {
                SkipPast("]]>");
            } else if (StartsWith("<?")) {
                SkipPast("?>");
            } else if (StartsWith("<!")) {
                return {};
            } else {
                const qint64 line = m_line;
                if (CountAttributes() > kMostAttributes)
                    return QObject::tr("line %1: an element has more than %2 attributes, the most that is read")
                        .arg(line)
                        .arg(kMostAttributes);
            }
        }
        return {};
    }

private:
    void Step() {
        m_line += *m_at == Char('\n');
        ++m_at;
    }

    bool StartsWith(std::string_view text) const {
        if (m_end - m_at < qint64(text.size()))
            return false;
        return std::equal(text.begin(), text.end(), m_at, [](char a, Char b) { return Char(a) == b; });
    }

    void SkipPast(std::string_view text) {
        while (m_at != m_end && !StartsWith(text))
            Step();
        for (std::size_t i = 0; i < text.size() && m_at != m_end; ++i)
            Step();
    }

    /// Counts the quoted values of a tag, up to its end or up to a "<" that the reader will refuse.
    int CountAttributes() {
        Step();
        int count = 0;
        std::optional<Char> quote;
        while (m_at != m_end) {
            const Char c = *m_at;
            if (quote) {
                if (c == *quote)
                    quote.reset();
            } else if (c == '"' || c == '\'') {
                quote = c;
                ++count;
            } else if (c == '>' || c == '<') {
                break;
            }
            Step();
        }
        return count;
    }

    const Char* m_at;
    const Char* m_end;
    qint64 m_line = 1;
};

constexpr int kUtf8Mib = 106;

/// The codecs other than UTF-8 that Qt's reader may take to these bytes: UTF-16 or UTF-32, by a byte-order mark or by
/// the layout of the first "<", and whatever the declaration names. In them a byte of ">" or of a quote may belong to
/// any character, so that a count of bytes would miss attributes.
std::vector<QTextCodec*> OtherReadings(const QByteArray& xml) {
    std::vector<QTextCodec*> codecs;
    const auto add = [&codecs](QTextCodec* codec) {
        if (codec && codec->mibEnum() != kUtf8Mib && std::ranges::find(codecs, codec) == codecs.end())
            codecs.push_back(codec);
    };
    // UTF-16 and UTF-32 in either byte order, and with a byte-order mark (1015 and 1017).
    const QByteArray start = xml.left(4);
    if (start.contains('\0') || start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF"))
        for (const int mib : {1013, 1014, 1015, 1017, 1018, 1019})
            add(QTextCodec::codecForMib(mib));
    static const QRegularExpression declared(R"(^\s*<\?xml[^>]*\bencoding\s*=\s*["']([A-Za-z][A-Za-z0-9._-]*)["'])");
    std::vector<QTextCodec*> readings = codecs;
    readings.push_back(QTextCodec::codecForMib(kUtf8Mib));
    for (QTextCodec* codec : readings)
        if (const QRegularExpressionMatch match = declared.match(codec->toUnicode(xml.left(256))); match.hasMatch())
            add(QTextCodec::codecForName(match.captured(1).toLatin1()));
    return codecs;
}

} // namespace

QString FindCrowdedElement(const QByteArray& xml) {
    QString fault = MarkupScan<char>(xml.constData(), xml.constData() + xml.size()).FindCrowdedElement();
    for (QTextCodec* codec : OtherReadings(xml))
        if (fault.isEmpty())
            fault = FindCrowdedElement(codec->toUnicode(xml));
    return fault;
}

QString FindCrowdedElement(const QString& xml) {
    return MarkupScan<QChar>(xml.constData(), xml.constData() + xml.size()).FindCrowdedElement();
}

QString FieldText(const QString& value) {
    return XmlSafe(value);
}

QString FieldText(bool value) {
    return value ? "true" : "false";
}

QString FieldText(int value) {
    return QString::number(value);
}

QString FieldText(qint64 value) {
    return QString::number(value);
}

// A number that is not finite would make the whole file unreadable.
QString FieldText(float value) {
    return NumberText(std::isfinite(value) ? value : 0);
}

QString FieldText(double value) {
    return NumberText(std::isfinite(value) ? value : 0);
}

bool ParseField(const QString& text, QString& value) {
    value = text;
    return true;
}

bool ParseField(const QString& text, bool& value) {
    value = text.trimmed() == "true";
    return value || text.trimmed() == "false";
}

bool ParseField(const QString& text, int& value) {
    bool ok = false;
    value = text.toInt(&ok);
    return ok;
}

bool ParseField(const QString& text, qint64& value) {
    bool ok = false;
    value = text.toLongLong(&ok);
    return ok;
}

bool ParseField(const QString& text, float& value) {
    bool ok = false;
    value = text.toFloat(&ok);
    return ok && std::isfinite(value);
}

bool ParseField(const QString& text, double& value) {
    bool ok = false;
    value = text.toDouble(&ok);
    return ok && std::isfinite(value);
}

void WriteTextElement(QXmlStreamWriter& xml, const char* name, const QString& text) {
    xml.writeStartElement(QLatin1String(name));
    // A reader turns a literal carriage return into a line feed.
    const QStringList pieces = text.split('\r');
    for (int i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            xml.writeEntityReference("#13");
        xml.writeCharacters(pieces[i]);
    }
    xml.writeEndElement();
}

bool XmlInput::EnterRoot() {
    while (!m_reader.atEnd() && m_reader.readNext() != QXmlStreamReader::StartElement)
        Require(!m_reader.isDTD(), QObject::tr("a document type is not allowed"));
    return m_reader.isStartElement();
}

void XmlInput::Require(bool condition, const QString& fault) {
    if (!condition && !m_reader.hasError())
        m_reader.raiseError(fault);
}

void XmlInput::Refuse(const QString& fault) {
    if (fault.isEmpty())
        return;
    m_refusal = fault;
    m_reader.raiseError(fault);
}

void XmlInput::FailValue(const char* name, const QString& text) {
    constexpr int kQuotedLength = 40;
    Require(false, QObject::tr("\"%1\" is not a valid %2").arg(text.left(kQuotedLength), name));
}

QString XmlInput::Finish() {
    if (!m_refusal.isEmpty())
        return m_refusal;
    while (!m_reader.atEnd())
        m_reader.readNext();
    if (!m_reader.hasError())
        return {};
    const qint64 line = m_reader.lineNumber();
    if (m_reader.error() == QXmlStreamReader::PrematureEndOfDocumentError)
        return QObject::tr("line %1: the survey breaks off here, as if the file had not been written or copied to the "
                           "end. Open an earlier copy of it")
            .arg(line);
    // The callers end the message with their own full stop.
    QString reason = m_reader.errorString();
    while (reason.endsWith('.'))
        reason.chop(1);
    if (m_reader.error() == QXmlStreamReader::NotWellFormedError)
        return QObject::tr("line %1: the file is damaged there (%2). Open an earlier copy of it").arg(line).arg(reason);
    return QObject::tr("line %1: %2").arg(line).arg(reason);
}
