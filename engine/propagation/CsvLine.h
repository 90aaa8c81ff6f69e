#pragma once

#include "engine/base/NumberText.h"
#include "engine/geometry/VectorQUICK.h"

#include <string>
#include <string_view>

/// One line of comma-separated results, its fields joined by ", ". Numbers have six significant digits and a decimal
/// point, whatever the locale of the stream the line goes to.
class CsvLine {
public:
    CsvLine& operator<<(std::string_view text) {
        m_text.append(m_started ? ", " : "").append(text);
        m_started = true;
        return *this;
    }
    CsvLine& operator<<(double number) { return *this << FormatGeneral(number); }
    CsvLine& operator<<(int number) { return *this << std::to_string(number); }
    CsvLine& operator<<(const VectorQUICK& vector) { return *this << vector.x << vector.y << vector.z; }
    const std::string& Text() const { return m_text; }

private:
    std::string m_text;
    bool m_started = false;
};
