#pragma once

#include <QString>

/// For element text only: quotes are left alone. Keeps line breaks and the indentation of lines.
QString TextToHtml(const QString& text, bool escapeAmpersands = true);

/// Rich text that shows `text` literally. Qt guesses the format of a tooltip, so plain text from outside needs this.
QString PlainToolTip(const QString& text);

/// Percent-encodes the UTF-8 bytes; letters, digits and ":/-_.~" stay.
QString UrlEncode(const QString& text);

/// Replaces the characters that XML 1.0 forbids by U+FFFD.
QString XmlSafe(QString text);

/// The shortest text that reads back as the same number, with a decimal point in every locale.
QString NumberText(double value);
QString NumberText(float value);

/// Formats "YYYY/MM/DD" and "HH:MM" for the user's locale. An empty argument leaves that half out; "current" in either
/// stands for now.
QString FormatLocaleDateTime(const QString& date, const QString& time, bool longForm = false);
