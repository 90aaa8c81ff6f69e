#pragma once

#include "engine/base/NumberText.h"
#include "engine/base/SixDigits.h"
#include "engine/geometry/VectorQUICK.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>

/// The start time that the results files give every ray: a trace keeps none.
inline constexpr int csvStartTime = 0;

/// One line of comma-separated results, its fields joined by ", " and appended to the text of a whole file by End.
/// Numbers have six significant digits and a decimal point, whatever the locale.
///
/// Files hold millions of short fields, so the line is gathered in a buffer of its own and goes to the text in one
/// piece; only a field too long for the buffer goes straight to the text.
class CsvLine {
public:
    explicit CsvLine(std::string& text) : m_text(text) {}
    CsvLine(const CsvLine&) = delete;
    CsvLine& operator=(const CsvLine&) = delete;
    ~CsvLine() { Flush(); }

    CsvLine& operator<<(std::string_view text) {
        Separate();
        if (text.size() > m_room)
            Flush();
        if (text.size() > m_room) {
            m_text.append(text);
        } else {
            std::memcpy(m_end, text.data(), text.size());
            Advance(text.size());
        }
        return *this;
    }
    CsvLine& operator<<(double number) {
        Separate();
        MakeRoom(generalRoom);
        char* end = sixDigits::Write(m_end, number);
        Advance(static_cast<std::size_t>((end ? end : WriteGeneral(m_end, number)) - m_end));
        return *this;
    }
    CsvLine& operator<<(int number) {
        Separate();
        MakeRoom(integerRoom);
        Advance(static_cast<std::size_t>(std::to_chars(m_end, m_end + integerRoom, number).ptr - m_end));
        return *this;
    }
    CsvLine& operator<<(const VectorQUICK& vector) { return *this << vector.x << vector.y << vector.z; }

    /// Ends the line with these bytes and hands it to the text.
    void End(std::string_view end) {
        m_started = false;
        *this << end;
        m_started = false;
        Flush();
    }

private:
    static constexpr std::size_t integerRoom = 12;
    static constexpr std::size_t size = 512;

    void Separate() {
        if (m_started) {
            MakeRoom(2);
            std::memcpy(m_end, ", ", 2);
            Advance(2);
        }
        m_started = true;
    }
    void MakeRoom(std::size_t bytes) {
        if (bytes > m_room)
            Flush();
    }
    void Advance(std::size_t bytes) {
        m_end += bytes;
        m_room -= bytes;
    }
    void Flush() {
        m_text.append(m_line, static_cast<std::size_t>(m_end - m_line));
        m_end = m_line;
        m_room = size;
    }

    std::string& m_text;
    char m_line[size];
    char* m_end = m_line;
    std::size_t m_room = size;
    bool m_started = false;
};
