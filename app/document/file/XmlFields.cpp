#include "app/document/file/XmlFields.h"

#include <QObject>

#include <cmath>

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

void XmlInput::FailValue(const char* name, const QString& text) {
    constexpr int kQuotedLength = 40;
    Require(false, QObject::tr("\"%1\" is not a valid %2").arg(text.left(kQuotedLength), name));
}

QString XmlInput::Finish() {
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
