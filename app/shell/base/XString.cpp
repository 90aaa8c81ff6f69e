#include "app/shell/base/XString.h"

#include <QStringList>

#include <algorithm>
#include <climits>

namespace XString {

int ToInt(QStringView text) {
    text = text.trimmed();
    const bool negative = text.startsWith('-');
    if (negative || text.startsWith('+'))
        text = text.mid(1);
    qint64 magnitude = 0;
    for (const QChar c : text) {
        if (c < '0' || c > '9' || magnitude > INT_MAX)
            break;
        magnitude = magnitude * 10 + c.digitValue();
    }
    return static_cast<int>(std::clamp<qint64>(negative ? -magnitude : magnitude, INT_MIN, INT_MAX));
}

QString GetField(const QString& text, int index, QChar delimiter) {
    return index < 0 ? QString() : text.section(delimiter, index, index);
}

int GetFieldInt(const QString& text, int index, QChar delimiter) {
    return ToInt(GetField(text, index, delimiter));
}

QString SetField(const QString& text, int index, const QString& value, QChar delimiter) {
    if (index < 0)
        return text;
    QStringList fields = text.split(delimiter);
    while (fields.size() <= index)
        fields.append(QString());
    fields[index] = value;
    return fields.join(delimiter);
}

int FindField(const QString& text, const QString& value, QChar delimiter) {
    return text.split(delimiter).indexOf(value);
}

int FindIntField(const QString& text, int value, QChar delimiter) {
    const QStringList fields = text.split(delimiter);
    for (int i = 0; i < fields.size(); ++i)
        if (!fields[i].isEmpty() && ToInt(fields[i]) == value)
            return i;
    return -1;
}

QString Sort(const QString& text, QChar delimiter) {
    QStringList fields = text.split(delimiter);
    fields.sort();
    return fields.join(delimiter);
}

QString SortNumeric(const QString& text, QChar delimiter) {
    QStringList fields = text.split(delimiter);
    for (QString& field : fields)
        field = QString::number(ToInt(field));
    std::sort(fields.begin(), fields.end(), [](const QString& a, const QString& b) { return ToInt(a) < ToInt(b); });
    return fields.join(delimiter);
}

} // namespace XString
