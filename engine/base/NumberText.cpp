#include "engine/base/NumberText.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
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

namespace {

constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestExactPower = 22;
/// The significant digits that the quick way takes: beyond them the error of one multiplication could decide a
/// rounding.
constexpr int quickDigits = 9;

/// "%.*g" of most numbers, written at `out`, or null for the general conversion to take over. The value is scaled by
/// an exact power of ten, in one correctly rounded step, to a whole number of `digits` digits; that step errs by far
/// less than 1e-6, so only a fraction that close to one half leaves the rounding in doubt.
char* QuickGeneral(char* out, double value, int digits) {
    if (digits < 1 || digits > quickDigits || !std::isfinite(value) || value == 0)
        return nullptr;
    const double magnitude = std::abs(value);
    const double lowest = exactPowersOfTen[digits - 1];
    const double beyond = exactPowersOfTen[digits];

    // log10(2) times the binary exponent is the decimal one or one below it.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    int exponent = static_cast<int>(std::floor(binaryExponent * 0.30102999566398120));
    double scaled = 0;
    for (int attempt = 0;; ++attempt) {
        const int shift = digits - 1 - exponent;
        if (attempt == 3 || shift > largestExactPower || shift < -largestExactPower)
            return nullptr;
        scaled = shift >= 0 ? magnitude * exactPowersOfTen[shift] : magnitude / exactPowersOfTen[-shift];
        if (scaled < lowest)
            --exponent;
        else if (scaled >= beyond)
            ++exponent;
        else
            break;
    }
    auto whole = static_cast<std::uint32_t>(scaled);
    const double fraction = scaled - whole;
    if (std::abs(fraction - 0.5) < 1e-6)
        return nullptr;
    if (fraction > 0.5 && ++whole == static_cast<std::uint32_t>(beyond)) {
        whole /= 10;
        ++exponent;
    }

    char figures[quickDigits];
    for (int place = digits - 1; place >= 0; --place, whole /= 10)
        figures[place] = static_cast<char>('0' + whole % 10);
    int kept = digits; // without the zeros that "%g" drops at the end
    if (value < 0)
        *out++ = '-';
    const auto copy = [&out](const char* from, int count) {
        for (int i = 0; i < count; ++i)
            *out++ = from[i];
    };

    if (exponent < -4 || exponent >= digits) {
        while (kept > 1 && figures[kept - 1] == '0')
            --kept;
        *out++ = figures[0];
        if (kept > 1) {
            *out++ = '.';
            copy(figures + 1, kept - 1);
        }
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        const int size = std::abs(exponent);
        *out++ = static_cast<char>('0' + size / 10); // |exponent| <= 22 + quickDigits here
        *out++ = static_cast<char>('0' + size % 10);
        return out;
    }
    const int integerFigures = exponent >= 0 ? exponent + 1 : 0;
    while (kept > integerFigures && figures[kept - 1] == '0')
        --kept;
    if (exponent >= 0) {
        copy(figures, integerFigures);
        if (kept > integerFigures) {
            *out++ = '.';
            copy(figures + integerFigures, kept - integerFigures);
        }
        return out;
    }
    *out++ = '0';
    *out++ = '.';
    for (int zero = -1; zero > exponent; --zero)
        *out++ = '0';
    copy(figures, kept);
    return out;
}

} // namespace

std::string FormatFixed(double value) {
    return Format(value, std::chars_format::fixed, fixedDecimals);
}

std::string FormatFixed(long double value) {
    return Format(value, std::chars_format::fixed, fixedDecimals);
}

std::string FormatGeneral(double value, int digits) {
    std::string text;
    AppendGeneral(text, value, digits);
    return text;
}

void AppendGeneral(std::string& text, double value, int digits) {
    char buffer[std::numeric_limits<double>::max_exponent10 + 64];
    char* end = QuickGeneral(buffer, value, digits);
    if (!end)
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits).ptr;
    text.append(buffer, end);
}

void AppendInteger(std::string& text, long long value) {
    char buffer[std::numeric_limits<long long>::digits10 + 3];
    text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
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
