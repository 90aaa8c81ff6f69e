#include "engine/base/Logging.h"

#include "engine/base/NumberText.h"

#include <cerrno>
#include <cstdint>
#include <ostream>

template <class T>
void Logging::Configure(T& setting, T value) {
    if (!IsEnabled())
        return;
    const std::lock_guard lock(m_mutex);
    setting = value;
}

void Logging::SetOutput(bool on) {
    Configure(m_output, on);
}

bool Logging::GetOutput() const {
    const std::lock_guard lock(m_mutex);
    return IsEnabled() && m_output;
}

void Logging::SetIndentCharStart(char character) {
    Configure(m_indentCharStart, character);
}

void Logging::SetIndentCharStep(char character) {
    Configure(m_indentCharStep, character);
}

void Logging::SetIndentCharFollow(char character) {
    Configure(m_indentCharFollow, character);
}

void Logging::FlushAfterEachLog(bool on) {
    Configure(m_flushAfterEachLog, on);
}

void Logging::LogStraightToStream(std::ostream* stream) {
    Configure(m_straightStream, stream);
}

void Logging::AddOutputStream(std::ostream* stream) {
    if (!IsEnabled() || !stream)
        return;
    const std::lock_guard lock(m_mutex);
    m_outputStreams.push_back(stream);
}

void Logging::ToStream(std::ostream* stream) {
    if (!IsEnabled())
        return;
    const std::lock_guard lock(m_mutex);
    if (stream) {
        WriteTo(*stream);
        return;
    }
    for (std::ostream* added : m_outputStreams)
        WriteTo(*added);
    Flush();
}

void Logging::ClearLog() {
    if (!IsEnabled())
        return;
    const std::lock_guard lock(m_mutex);
    m_logText.clear();
}

std::string Logging::GetText() const {
    const std::lock_guard lock(m_mutex);
    return std::string(KeptText());
}

void Logging::Indent() {
    if (!IsEnabled())
        return;
    const std::lock_guard lock(m_mutex);
    OpenLine();
}

void Logging::PrintError() {
    PrintError(errno);
}

void Logging::PrintError(int code) {
    if (code == E2BIG)
        *this << "errno = E2BIG .. Argument list too long (POSIX.1)  \n";
    else if (code == EACCES)
        *this << "errno = EACCES .. Permission denied (POSIX.1)  \n";
    else
        *this << "errno = unknown\n";
}

bool Logging::ChangeIndent(int levels) {
    const std::lock_guard lock(m_mutex);
    m_indentLevel += levels;
    if (m_indentLevel >= 0)
        return true;
    m_indentLevel = 0;
    return false;
}

void Logging::Append(std::string_view text) {
    const std::lock_guard lock(m_mutex);
    if (m_output) {
        OpenLine();
        m_logText += text;
        m_atLineStart = text.ends_with('\n');
        // Dropping the old text in large steps keeps appending cheap.
        if (m_logText.size() > maxKeptBytes + maxKeptBytes / 4)
            m_logText.erase(0, m_logText.size() - maxKeptBytes);
        if (m_flushAfterEachLog)
            Flush();
    }
    if (m_straightStream) {
        WriteTo(*m_straightStream);
        m_logText.clear();
    }
}

void Logging::AppendText(const char* text) {
    Append(text ? text : "");
}

void Logging::AppendPointer(const void* pointer) {
    Append(std::to_string(reinterpret_cast<std::intptr_t>(pointer)));
}

void Logging::AppendReal(long double value) {
    Append(FormatFixed(value));
}

void Logging::OpenLine() {
    if (!m_atLineStart)
        return;
    for (int position = 0; position < m_indentLevel; ++position) {
        if (position % 2 == 0)
            m_logText += m_indentCharStart;
        else
            m_logText += position + 1 == m_indentLevel ? m_indentCharStep : m_indentCharFollow;
    }
    m_atLineStart = false;
}

std::string_view Logging::KeptText() const {
    const std::string_view text = m_logText;
    return text.substr(text.size() - std::min(text.size(), maxKeptBytes));
}

void Logging::WriteTo(std::ostream& stream) const {
    stream << KeptText() << std::flush;
}
