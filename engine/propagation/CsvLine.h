#pragma once

#include "engine/base/NumberText.h"
#include "engine/geometry/VectorQUICK.h"

#include <string>
#include <string_view>

/// One line of comma-separated results, its fields joined by ", " and appended to the text of a whole file. Numbers
/// have six significant digits and a decimal point, whatever the locale.
class CsvLine {
public:
    explicit CsvLine(std::string& text) : m_text(text) {}
    CsvLine(const CsvLine&) = delete;
    CsvLine& operator=(const CsvLine&) = delete;

    CsvLine& operator<<(std::string_view text) {
        Separate();
        m_text.append(text);
        return *this;
    }
    CsvLine& operator<<(double number) {
        Separate();
        AppendGeneral(m_text, number);
        return *this;
    }
    CsvLine& operator<<(int number) {
        Separate();
        AppendInteger(m_text, number);
        return *this;
    }
    CsvLine& operator<<(const VectorQUICK& vector) { return *this << vector.x << vector.y << vector.z; }

private:
    void Separate() {
        if (m_started)
            m_text.append(", ");
        m_started = true;
    }

    std::string& m_text;
    bool m_started = false;
};
