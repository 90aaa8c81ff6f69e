#pragma once

// Six significant digits, as "%g" writes them, inline for the files of millions of numbers. NumberText.h has the
// general conversion, which this leaves the numbers to that it cannot decide.

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace sixDigits {

inline constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                              1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
inline constexpr int largestExactPower = 22;

/// The pairs of digits of 0 to 99.
inline constexpr char digitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                     "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                     "8081828384858687888990919293949596979899";

/// 10^k for k from -16 to 27 at index k + 16: the decimal exponents of six significant digits that the quick way
/// scales by an exact power of ten.
inline constexpr double powersOfTen[] = {1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6,
                                         1e-5,  1e-4,  1e-3,  1e-2,  1e-1,  1e0,   1e1,   1e2,  1e3,  1e4,  1e5,
                                         1e6,   1e7,   1e8,   1e9,   1e10,  1e11,  1e12,  1e13, 1e14, 1e15, 1e16,
                                         1e17,  1e18,  1e19,  1e20,  1e21,  1e22,  1e23,  1e24, 1e25, 1e26, 1e27};
inline constexpr int lowestPowerOfTen = -16;

/// The decimal exponent of a finite, non-zero number of that biased binary exponent, or one below it: the binary
/// exponent times log10(2), rounded down.
inline int DecimalExponentOrOneBelow(int biasedExponent) {
    return ((biasedExponent - 1023) * 78913) >> 18;
}

/// Scaled by an exact power of ten in one correctly rounded step, a number errs by far less than this: only a fraction
/// this close to one half leaves its rounding in doubt.
inline constexpr double roundingDoubt = 1e-6;

/// "%.6g", the precision of every results file, written at `out` with room for 32 bytes; gives the end. The digits are
/// gathered in one word and the exponent found by one comparison, with no branch on the digits, in about half the time
/// of the general loop. Null where the general conversion has to decide.
inline char* Write(char* out, double value) {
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
    int exponent = DecimalExponentOrOneBelow(biasedExponent);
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
    if (std::abs(fraction - 0.5) < roundingDoubt)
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

} // namespace sixDigits
