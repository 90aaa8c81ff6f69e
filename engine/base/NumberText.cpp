#include "engine/base/NumberText.h"

#include "engine/base/SixDigits.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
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

using sixDigits::DecimalExponentOrOneBelow;
using sixDigits::digitPairs;
using sixDigits::exactPowersOfTen;
using sixDigits::largestExactPower;
using sixDigits::roundingDoubt;

/// The significant digits that the quick way takes: beyond them the error of one multiplication could decide a
/// rounding.
constexpr int quickDigits = 9;

/// "%.*g" of most numbers, written at `out` with room for 32 bytes, or null for the general conversion to take over.
/// The value is scaled by an exact power of ten, in one correctly rounded step, to a whole number of `digits` digits;
/// only a fraction within roundingDoubt of one half leaves the rounding in doubt.
char* QuickGeneral(char* out, double value, int digits) {
    if (digits < 1 || digits > quickDigits || !std::isfinite(value) || value == 0)
        return nullptr;
    const double magnitude = std::abs(value);
    const double lowest = exactPowersOfTen[digits - 1];
    const double beyond = exactPowersOfTen[digits];

    int exponent = DecimalExponentOrOneBelow(static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff));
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
    if (std::abs(fraction - 0.5) < roundingDoubt)
        return nullptr;
    if (fraction > 0.5 && ++whole == static_cast<std::uint32_t>(beyond)) {
        whole /= 10;
        ++exponent;
    }

    char figures[32] = {};
    int place = digits;
    for (; place >= 2; whole /= 100) {
        place -= 2;
        std::memcpy(figures + place, digitPairs + 2 * (whole % 100), 2);
    }
    if (place == 1)
        figures[0] = static_cast<char>('0' + whole);
    int kept = digits; // without the zeros that "%g" drops at the end
    if (value < 0)
        *out++ = '-';

    // Whole blocks are copied and the end put where it belongs, which is quicker than copying to the byte.
    constexpr std::size_t block = 16;
    if (exponent < -4 || exponent >= digits) {
        while (kept > 1 && figures[kept - 1] == '0')
            --kept;
        out[0] = figures[0];
        out[1] = '.';
        std::memcpy(out + 2, figures + 1, block);
        out += kept > 1 ? kept + 1 : 1;
        *out++ = 'e';
        *out++ = exponent < 0 ? '-' : '+';
        std::memcpy(out, digitPairs + 2 * std::abs(exponent), 2); // |exponent| <= 22 + quickDigits here
        return out + 2;
    }
    const int integerFigures = exponent >= 0 ? exponent + 1 : 0;
    while (kept > integerFigures && figures[kept - 1] == '0')
        --kept;
    if (exponent >= 0) {
        std::memcpy(out, figures, block);
        out += integerFigures;
        if (kept > integerFigures) {
            *out = '.';
            std::memcpy(out + 1, figures + integerFigures, block);
            out += 1 + kept - integerFigures;
        }
        return out;
    }
    std::memcpy(out, "0.000", 5);
    out += 1 - exponent;
    std::memcpy(out, figures, block);
    return out + kept;
}

/// The quick way for the precision at hand, or null.
char* QuickAnyGeneral(char* out, double value, int digits) {
    return digits == 6 ? sixDigits::Write(out, value) : QuickGeneral(out, value, digits);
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
    char* end = QuickAnyGeneral(buffer, value, digits);
    if (!end)
        end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, digits).ptr;
    text.append(buffer, static_cast<std::size_t>(end - buffer));
}

char* WriteGeneral(char* out, double value, int digits) {
    if (char* end = QuickAnyGeneral(out, value, digits))
        return end;
    // The longest text of up to 17 digits, "-1.2345678901234567e-308", has 24 bytes.
    return std::to_chars(out, out + generalRoom, value, std::chars_format::general, digits).ptr;
}

void AppendInteger(std::string& text, long long value) {
    char buffer[std::numeric_limits<long long>::digits10 + 3];
    text.append(buffer, static_cast<std::size_t>(std::to_chars(buffer, buffer + sizeof buffer, value).ptr - buffer));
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
