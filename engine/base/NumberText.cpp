#include "engine/base/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <locale.h>

namespace {

constexpr int fixedDecimals = 6;

template <class Number, class... Style>
std::string Format(Number value, Style... style) {
    // Room for the digits of the largest and of the smallest number in fixed notation.
    char buffer[std::numeric_limits<Number>::max_exponent10 + 64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value, style...).ptr);
}

/// The text from where from_chars can take over.
std::string_view SkipLead(std::string_view text) {
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    if (text.starts_with('+') && !text.starts_with("+-"))
        text.remove_prefix(1);
    return text;
}

/// from_chars does not say whether a number was too large or too small; strtod gives infinity or zero.
double ParseOutOfRange(std::string_view text) {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(std::string(text).c_str(), nullptr, classic);
}

} // namespace

std::string FormatFixed(double value) {
    return Format(value, std::chars_format::fixed, fixedDecimals);
}

std::string FormatFixed(long double value) {
    return Format(value, std::chars_format::fixed, fixedDecimals);
}

std::string FormatGeneral(double value, int digits) {
    return Format(value, std::chars_format::general, digits);
}

std::string FormatExact(double value) {
    std::string text = FormatFixed(value);
    return ParseDouble(text) == value ? text : Format(value, std::chars_format::fixed);
}

std::string FormatExact(float value) {
    // Readers parse a double and narrow it, which can round twice; the text of the widened value is always safe.
    const auto readsBack = [value](const std::string& text) { return static_cast<float>(ParseDouble(text)) == value; };
    if (std::string text = FormatFixed(static_cast<double>(value)); readsBack(text))
        return text;
    if (std::string text = Format(value, std::chars_format::fixed); readsBack(text))
        return text;
    return FormatExact(static_cast<double>(value));
}

double ParseDouble(std::string_view text) {
    text = SkipLead(text);
    double value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return ParseOutOfRange(text);
    return value;
}

int ParseInt(std::string_view text) {
    text = SkipLead(text);
    int value = 0;
    if (std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc::result_out_of_range)
        return text.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    return value;
}

int SaturateToInt(double value) {
    using Limits = std::numeric_limits<int>;
    if (std::isnan(value))
        return 0;
    if (value >= Limits::max())
        return Limits::max();
    return value <= Limits::min() ? Limits::min() : static_cast<int>(value);
}
