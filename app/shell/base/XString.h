#pragma once

#include <QString>

/// Texts made of delimited fields, as report options are. Fields count from 0. To visit them all, split the text once.
namespace XString {

/// Reads a leading whole number: blanks and a sign may precede it, anything may follow, and no digits give 0.
int ToInt(QStringView text);

/// Empty beyond the last field.
QString GetField(const QString& text, int index, QChar delimiter = '|');
int GetFieldInt(const QString& text, int index, QChar delimiter = '|');
/// A copy with the field replaced; missing fields before it are added empty.
QString SetField(const QString& text, int index, const QString& value, QChar delimiter = '|');

/// The index of the first matching field, or -1.
int FindField(const QString& text, const QString& value, QChar delimiter = '|');
int FindIntField(const QString& text, int value, QChar delimiter = '|');

QString Sort(const QString& text, QChar delimiter = '|');
/// An empty text is one field, and so gives "0".
QString SortNumeric(const QString& text, QChar delimiter = '|');

} // namespace XString
