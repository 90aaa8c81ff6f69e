#include "engine/base/NumberText.h"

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

constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr int largestExactPower = 22;
/// The significant digits that the quick way takes: beyond them the error of one multiplication could decide a
/// rounding.
constexpr int quickDigits = 9;

/// The pairs of digits of 0 to 99.
constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                              "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                              "8081828384858687888990919293949596979899";

/// "%.*g" of most numbers, written at `out` with room for 32 bytes, or null for the general conversion to take over.
/// The value is scaled by an exact power of ten, in one correctly rounded step, to a whole number of `digits` digits;
/// that step errs by far less than 1e-6, so only a fraction that close to one half leaves the rounding in doubt.
char* QuickGeneral(char* out, double value, int digits) {
    if (digits < 1 || digits > quickDigits || !std::isfinite(value) || value == 0)
        return nullptr;
    const double magnitude = std::abs(value);
    const double lowest = exactPowersOfTen[digits - 1];
    const double beyond = exactPowersOfTen[digits];

    // The binary exponent times log10(2), rounded down: the decimal exponent or one below it.
    const int binaryExponent = static_cast<int>((std::bit_cast<std::uint64_t>(magnitude) >> 52) & 0x7ff) - 1023;
    int exponent = (binaryExponent * 78913) >> 18;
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

/// 10^k for k from -16 to 28 at index k + 16: the decimal exponents of six significant digits that the quick way
/// scales by an exact power of ten.
constexpr double powersOfTen[] = {1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5,
                                  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,   1e3,  1e4,  1e5,  1e6,  1e7,
                                  1e8,   1e9,   1e10,  1e11,  1e12,  1e13,  1e14,  1e15, 1e16, 1e17, 1e18, 1e19,
                                  1e20,  1e21,  1e22,  1e23,  1e24,  1e25,  1e26,  1e27, 1e28};
constexpr int lowestPowerOfTen = -16;

/// QuickGeneral for six digits, the precision of every results file, with the digits gathered in one word and the
/// exponent found by one comparison and no branch on the digits, in about half the time of the general loop. Null where
/// the general conversion has to decide.
char* QuickSixDigits(char* out, double value) {
    constexpr int digits = 6;
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7ff);
    if (biasedExponent == 0 || biasedExponent == 0x7ff) {
        // "%g" writes zero as "0" and "-0"; subnormals, infinities and NaN go the general way.
        if ((bits << 1) != 0)
            return nullptr;
        if (std::signbit(value))
            *out++ = '-';
        *out = '0';
        return out + 1;
    }
    const double magnitude = std::abs(value);
    // The binary exponent times log10(2), rounded down, is the decimal exponent or one below it.
    int exponent = ((biasedExponent - 1023) * 78913) >> 18;
    const int shift = digits - 1 - exponent;
    // Within these bounds both possible scales are exact powers and the table holds the power compared with.
    if (shift > largestExactPower || shift - 1 < -largestExactPower)
        return nullptr;
    // Powers of ten below one are rounded, so only the range test below is sure of the exponent.
    const bool above = magnitude >= powersOfTen[exponent + 1 - lowestPowerOfTen];
    exponent += above;
    const int scale = shift - above;
    const double scaled = scale >= 0 ? magnitude * exactPowersOfTen[scale] : magnitude / exactPowersOfTen[-scale];
    if (scaled < 1e5 || scaled >= 1e6)
        return nullptr;
    auto whole = static_cast<std::uint32_t>(scaled);
    const double fraction = scaled - whole;
    // The scaling errs by far less than 1e-6, so only a fraction this close to one half needs the exact value.
    if (std::abs(fraction - 0.5) < 1e-6)
        return nullptr;
    // Without branches where the data decides: a guess that fails costs more than the whole conversion.
    whole += fraction > 0.5;
    if (whole == 1000000) {
        whole = 100000;
        ++exponent;
    }

    // The six digits as the bytes of a word, the first digit lowest, with two zero bytes beyond them.
    static_assert(std::endian::native == std::endian::little);
    const auto pair = [](std::uint32_t number) {
        std::uint16_t two = 0;
        std::memcpy(&two, digitPairs + 2 * number, 2);
        return std::uint64_t{two};
    };
    const std::uint32_t low = whole % 10000;
    const std::uint64_t figures = pair(whole / 10000) | pair(low / 100) << 16 | pair(low % 100) << 32;
    // The first digit is never zero, so the last one that is not lies within the word.
    constexpr std::uint64_t zeros = 0x303030303030;
    const int kept = (63 - std::countl_zero(figures ^ zeros)) / 8 + 1; // without the zeros that "%g" drops at the end
    *out = '-';
    out += value < 0;

    // Whole words are written and the end put where it belongs; the room of 32 bytes holds the longest spill.
    if (exponent < -4 || exponent >= digits) {
        out[0] = static_cast<char>(figures);
        out[1] = '.';
        const std::uint64_t rest = figures >> 8;
        std::memcpy(out + 2, &rest, sizeof rest);
        out += kept > 1 ? kept + 1 : 1;
        out[0] = 'e';
        out[1] = exponent < 0 ? '-' : '+';
        std::memcpy(out + 2, digitPairs + 2 * std::abs(exponent), 2);
        return out + 4;
    }
    if (exponent >= 0) {
        const int integerFigures = exponent + 1;
        std::memcpy(out, &figures, sizeof figures);
        out[integerFigures] = '.';
        const std::uint64_t rest = figures >> (8 * integerFigures);
        std::memcpy(out + integerFigures + 1, &rest, sizeof rest);
        return kept > integerFigures ? out + kept + 1 : out + integerFigures;
    }
    std::memcpy(out, "0.000", 5);
    out += 1 - exponent;
    std::memcpy(out, &figures, sizeof figures);
    return out + kept;
}

/// The quick way for the precision at hand, or null.
char* QuickAnyGeneral(char* out, double value, int digits) {
    return digits == 6 ? QuickSixDigits(out, value) : QuickGeneral(out, value, digits);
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
