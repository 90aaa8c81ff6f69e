#include "app/shell/base/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QUrl>

#include <charconv>

namespace {

template <class Number>
QString ShortestText(Number value) {
    char buffer[32];
    const char* end = std::to_chars(buffer, std::end(buffer), value).ptr;
    return QString::fromLatin1(buffer, static_cast<int>(end - buffer));
}

} // namespace

QString TextToHtml(const QString& text, bool escapeAmpersands) {
    QString html;
    bool indenting = true;
    for (const QChar c : text) {
        if (c == '\r')
            continue;
        if (indenting && (c == ' ' || c == '\t')) {
            html += c == ' ' ? "&nbsp;" : "&nbsp; &nbsp; &nbsp; &nbsp; ";
            continue;
        }
        indenting = c == '\n';
        if (c == '\n')
            html += "<br>\r\n";
        else if (c == '<')
            html += "&lt;";
        else if (c == '>')
            html += "&gt;";
        else if (c == '&' && escapeAmpersands)
            html += "&amp;";
        else
            html += c;
    }
    return html;
}

QString PlainToolTip(const QString& text) {
    return text.isEmpty() ? text : "<p style='white-space:pre'>" + text.toHtmlEscaped() + "</p>";
}

QString UrlEncode(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text, ":/"));
}

QString XmlSafe(QString text) {
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;
            continue;
        }
        const bool control = c.unicode() < 0x20 && c != '\t' && c != '\n' && c != '\r';
        if (control || c.isSurrogate() || c.unicode() >= 0xFFFE)
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString NumberText(double value) {
    return ShortestText(value);
}

QString NumberText(float value) {
    return ShortestText(value);
}

QString FormatLocaleDateTime(const QString& date, const QString& time, bool longForm) {
    const bool current = date == "current" || time == "current";
    const QDateTime now = QDateTime::currentDateTime();
    const QDate day = current ? now.date() : QDate::fromString(date, "yyyy/M/d");
    const QTime clock = current ? now.time() : QTime::fromString(time, "H:m");

    // A text that is no date or time is shown as it was entered.
    const QLocale locale;
    QStringList parts;
    if (!date.isEmpty())
        parts << (day.isValid() ? locale.toString(day, longForm ? QLocale::LongFormat : QLocale::ShortFormat) : date);
    if (!time.isEmpty())
        parts << (clock.isValid() ? locale.toString(clock, QLocale::ShortFormat) : time);
    return parts.join(' ');
}
