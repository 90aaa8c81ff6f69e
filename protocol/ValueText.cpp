#include "protocol/ValueText.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <optional>

namespace {

/// from_chars takes neither the leading blanks nor the plus sign that other writers may use.
std::string_view NumberText(const char* attribute) {
    // What our writers send starts with a digit or a minus, and has nothing to strip.
    if (attribute && ((*attribute >= '0' && *attribute <= '9') || *attribute == '-'))
        return attribute;
    std::string_view text = attribute ? attribute : "";
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    if (text.starts_with('+') && !text.starts_with("+-")) {
        text.remove_prefix(1);
    }
    return text;
}

/// The reading of a decimal of sixteen to nineteen digits, the whole of `text` up to `end`, which the digits as a whole
/// number, the count of them after the point and the sign tell apart from any other: the seventeen digits that our
/// writers give a double, such as a thickness of 0.1 that has been through one, cost several times a short decimal to
/// read, and a building repeats its thicknesses and the rows and columns of its test points many times over. So the
/// readings met last are kept, one for each of 128 places that those three choose. False where from_chars refuses the
/// text, which the general path then reads.
[[gnu::noinline]] bool ReadKeptDecimal(const char* text, const char* end, std::uint64_t digits, std::uint64_t shape,
                                       double& value) {
    struct Kept {
        std::uint64_t digits = 0;
        /// One, and twice the digits after the point, and one for a minus; zero while the place is empty.
        std::uint64_t shape = 0;
        double value = 0;
    };
    constexpr int placeBits = 7;
    thread_local std::array<Kept, std::size_t{1} << placeBits> kept;
    Kept& place = kept[((digits ^ shape) * keySpreading) >> (64 - placeBits)];
    if (place.shape == shape && place.digits == digits) {
        value = place.value;
        return true;
    }
    double read = 0;
    if (std::from_chars(text, end, read).ec != std::errc{})
        return false;
    place = {digits, shape, read};
    value = read;
    return true;
}

/// The value of a short decimal such as "-12.5", which most numbers of a system are, or of a decimal of sixteen to
/// nineteen digits without an exponent, or false for any other text. With at most fifteen digits, both the digits as a
/// whole number and the power of ten are doubles exactly, so their quotient is the double nearest to the decimal, which
/// is what from_chars gives; the longer ones are ReadKeptDecimal's.
bool ReadShortDecimal(const char* text, double& value) {
    constexpr int maxDigits = 15;
    // Static, or the table is built on the stack at every call.
    static constexpr std::array<double, maxDigits + 1> powersOfTen = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                                      1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = *text == '-';
    const char* p = text + (negative ? 1 : 0);
    // The whole part and the fraction each in a loop of its own, which tests nothing but the character. Past twenty
    // digits the sum wraps round, but the count then refuses it.
    std::uint64_t digits = 0;
    const auto readDigits = [&digits](const char* from) {
        // The digit of an unsigned character, which then needs no widening with its sign.
        for (unsigned digit = 0; (digit = static_cast<unsigned char>(*from) - unsigned{'0'}) < 10; ++from)
            digits = digits * 10 + digit;
        return from;
    };
    const char* const wholeStart = p;
    p = readDigits(p);
    const std::ptrdiff_t wholeDigits = p - wholeStart;
    std::ptrdiff_t fractionDigits = 0;
    if (*p == '.') {
        const char* const fractionStart = ++p;
        p = readDigits(p);
        fractionDigits = p - fractionStart;
    }
    const std::ptrdiff_t count = wholeDigits + fractionDigits;
    // Nineteen digits are a whole number that the sum holds without wrapping round.
    constexpr int mostKeptDigits = 19;
    if (count > maxDigits && count <= mostKeptDigits && *p == '\0')
        return ReadKeptDecimal(text, p, digits, 1 + 2 * static_cast<std::uint64_t>(fractionDigits) + negative, value);
    if (count > maxDigits)
        return false;
    // An exponent, or no digit at all, is from_chars's to read.
    if (count == 0 || *p == 'e' || *p == 'E')
        return false;
    const double magnitude = static_cast<double>(static_cast<std::int64_t>(digits)) / powersOfTen[fractionDigits];
    value = negative ? -magnitude : magnitude;
    return true;
}

/// from_chars doesn't say whether a number was too large or too small; this gives infinity or zero.
double ReadBeyondRange(const char* text) {
    static const locale_t classic = newlocale(LC_ALL_MASK, "C", nullptr);
    return strtod_l(text, nullptr, classic);
}

/// Any number that ReadShortDecimal does not read. Out of line, so that reading a short one saves no registers.
[[gnu::noinline]] bool ReadLongValue(const char* attribute, double& value) {
    const std::string_view text = NumberText(attribute);
    // A value of seventeen digits with an exponent, as our writers give a double below 10^-4 or of 10^17 and more, is
    // read in full, which costs several times a short one (the decimals of seventeen digits without one are kept by
    // their digits before they come here). So the readings of the long texts met last are kept, one for each of 64
    // places that the first and last eight characters choose, and a text read before takes the value it gave then.
    struct Kept {
        std::array<char, 32> text{};
        std::size_t length = 0;
        double value = 0;
    };
    constexpr std::size_t shortest = 16;
    constexpr int placeBits = 6;
    thread_local std::array<Kept, std::size_t{1} << placeBits> kept;
    Kept* place = nullptr;
    if (text.size() >= shortest && text.size() < Kept{}.text.size()) {
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, text.data(), sizeof head);
        std::memcpy(&tail, text.data() + text.size() - sizeof tail, sizeof tail);
        place = &kept[((head ^ (tail * keySpreading)) * keySpreading) >> (64 - placeBits)];
        if (place->length == text.size() && std::memcmp(place->text.data(), text.data(), text.size()) == 0) {
            value = place->value;
            return true;
        }
    }
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (place && error == std::errc{}) {
        std::memcpy(place->text.data(), text.data(), text.size());
        place->length = text.size();
        place->value = value;
    }
    if (error == std::errc::result_out_of_range) {
        value = ReadBeyondRange(text.data());
    }
    return error != std::errc::invalid_argument;
}

/// The text of a normal double of magnitude from 10^-16 to below 10^17, as the general form with seventeen significant
/// digits gives it, written at `out` with no NUL; null, having written nothing, for any other value. The standard
/// formatter spends some 800 instructions on such a number, which a result of a thousand walls has a thousand of: here
/// the magnitude, a 53-bit integer m times 2^e, is brought to seventeen digits before the point by a power of ten
/// 10^p as m times 5^p, in 128 bits, shifted by e + p, so that both the digits and the remainder that decides their
/// rounding are exact.
char* PrintSeventeenDigits(double value, char* out) {
    constexpr int significantDigits = 17;
    constexpr int mostFives = 32; // 5^32 times a 53-bit integer stays below 2^128.
    constexpr int mantissaBits = 52;
    constexpr int exponentBias = 1023;
    constexpr std::uint64_t lowest = 10'000'000'000'000'000U; // 10^16, the least number of seventeen digits
    using Wide = unsigned __int128;
    static constexpr std::array<Wide, mostFives + 1> powersOfFive = [] {
        std::array<Wide, mostFives + 1> powers{};
        powers[0] = 1;
        for (std::size_t i = 1; i < powers.size(); ++i)
            powers[i] = powers[i - 1] * 5;
        return powers;
    }();

    const auto bits = std::bit_cast<std::uint64_t>(value);
    const int biased = static_cast<int>((bits >> mantissaBits) & 0x7ff);
    const int binaryExponent = biased - exponentBias; // |value| lies in [2^binaryExponent, 2^(binaryExponent + 1))
    // Zeros and subnormals (and infinities and NaNs, which lie beyond) are the standard formatter's.
    if (biased == 0 || binaryExponent < -55 || binaryExponent > 56)
        return nullptr;
    const std::uint64_t mantissa =
        (bits & ((std::uint64_t{1} << mantissaBits) - 1)) | (std::uint64_t{1} << mantissaBits);

    /// |value| times 10^(16 - exponent): its whole part, and how its fraction compares with one half.
    struct Scaled {
        Wide whole = 0;
        int fraction = 0; ///< -1, 0 or 1 for a fraction below, at or above one half.
    };
    const auto scale = [mantissa, binaryExponent](int exponent) -> std::optional<Scaled> {
        const int fives = significantDigits - 1 - exponent;
        if (fives < 0 || fives > mostFives)
            return std::nullopt;
        const Wide scaled = mantissa * powersOfFive[fives];
        const int shift = binaryExponent - mantissaBits + fives; // within -75 and 4 for this range of exponents
        if (shift >= 0)
            return Scaled{scaled << shift, -1};
        const Wide rest = scaled & ((Wide{1} << -shift) - 1);
        const Wide half = Wide{1} << (-shift - 1);
        return Scaled{scaled >> -shift, rest < half ? -1 : rest == half ? 0 : 1};
    };
    // floor(log10 |value|) is that of 2^binaryExponent or one more; 78913 / 2^18 is log10 2 closely enough for every
    // exponent of this range.
    int decimalExponent = (binaryExponent * 78913) >> 18;
    std::optional<Scaled> scaled = scale(decimalExponent);
    if (scaled && scaled->whole >= 10 * lowest)
        scaled = scale(++decimalExponent);
    if (!scaled)
        return nullptr;
    auto digits = static_cast<std::uint64_t>(scaled->whole);
    // To nearest, and a tie to the even digit, as the standard formatter rounds.
    if (scaled->fraction > 0 || (scaled->fraction == 0 && (digits & 1) != 0))
        ++digits;
    if (digits == 10 * lowest) {
        digits = lowest;
        ++decimalExponent;
    }

    // Two digits at a time from a table of the hundred pairs, the last sixteen in two halves of eight, which 32 bits
    // hold: dividing by ten for each digit cost more than all the rest.
    static constexpr std::array<char, 200> pairs = [] {
        std::array<char, 200> table{};
        for (std::size_t pair = 0; pair < 100; ++pair) {
            table[2 * pair] = static_cast<char>('0' + pair / 10);
            table[2 * pair + 1] = static_cast<char>('0' + pair % 10);
        }
        return table;
    }();
    std::array<char, significantDigits> text{};
    const auto eightDigits = [&text](int at, std::uint32_t eight) {
        const auto pair = [&text](int to, std::uint32_t twoDigits) {
            std::memcpy(&text[to], &pairs[2 * twoDigits], 2);
        };
        const std::uint32_t high = eight / 10000;
        const std::uint32_t low = eight % 10000;
        pair(at, high / 100);
        pair(at + 2, high % 100);
        pair(at + 4, low / 100);
        pair(at + 6, low % 100);
    };
    constexpr std::uint64_t eightUnit = 100'000'000;
    text[0] = static_cast<char>('0' + digits / (eightUnit * eightUnit));
    eightDigits(1, static_cast<std::uint32_t>(digits / eightUnit % eightUnit));
    eightDigits(9, static_cast<std::uint32_t>(digits % eightUnit));
    int length = significantDigits; // Without the zeros that end the digits, which the general form leaves out.
    while (length > 1 && text[length - 1] == '0')
        --length;

    if (bits >> 63)
        *out++ = '-';
    const auto copy = [&out, &text](int from, int to) {
        std::memcpy(out, &text[from], to - from);
        out += to - from;
    };
    if (decimalExponent < -4 || decimalExponent >= significantDigits) {
        *out++ = text[0];
        if (length > 1) {
            *out++ = '.';
            copy(1, length);
        }
        // Two digits, which every exponent of this range has.
        const int magnitude = decimalExponent < 0 ? -decimalExponent : decimalExponent;
        *out++ = 'e';
        *out++ = decimalExponent < 0 ? '-' : '+';
        *out++ = static_cast<char>('0' + magnitude / 10);
        *out++ = static_cast<char>('0' + magnitude % 10);
    } else if (decimalExponent < 0) {
        *out++ = '0';
        *out++ = '.';
        for (int zero = -1; zero > decimalExponent; --zero)
            *out++ = '0';
        copy(0, length);
    } else {
        const int wholeDigits = decimalExponent + 1;
        copy(0, wholeDigits);
        if (length > wholeDigits) {
            *out++ = '.';
            copy(wholeDigits, length);
        }
    }
    return out;
}

/// A text of a padded number, as the words that ReadPaddedValue finds it by, and its reading.
struct KeptText {
    using Word = std::uint64_t;
    static constexpr std::size_t wordCount = 3;
    std::array<Word, wordCount> words{};
    double value = 0;
};

/// Reads the text in full and keeps the reading in the place, where a like text is found next. Out of line, so that
/// finding one saves no registers.
[[gnu::noinline]] bool ReadAndKeep(const char* text, double& value, KeptText& place,
                                   const std::array<KeptText::Word, KeptText::wordCount>& words) {
    double read = value;
    if (!ReadValue(text, read))
        return false;
    place = {words, read};
    value = read;
    return true;
}

} // namespace

ValueText::ValueText(double value) {
    // A whole number below 2^53 is held exactly, and seventeen digits in the general form print it as its integer
    // without a point or an exponent: the integer's own digits are the same text for a fraction of the cost. A zero
    // keeps its sign, which the integer would lose.
    constexpr double exactLimit = 9007199254740992.0; // 2^53
    if (value != 0 && value > -exactLimit && value < exactLimit) {
        const auto whole = static_cast<std::int64_t>(value);
        if (static_cast<double>(whole) == value) {
            length = std::to_chars(text.data(), text.data() + text.size() - 1, whole).ptr - text.data();
            return;
        }
    }
    if (const char* end = PrintSeventeenDigits(value, text.data())) {
        length = end - text.data();
        return;
    }
    length = std::to_chars(text.data(), text.data() + text.size() - 1, value, std::chars_format::general,
                           std::numeric_limits<double>::max_digits10)
                 .ptr -
             text.data();
}

ValueText::ValueText(int value) {
    length = std::to_chars(text.data(), text.data() + text.size() - 1, value).ptr - text.data();
}

bool ReadValue(const char* attribute, double& value) {
    // A lone digit before anything that the general reading of a short decimal saves and tests.
    if (ReadLoneDigit(attribute, value) || (attribute && ReadShortDecimal(attribute, value)))
        return true;
    return ReadLongValue(attribute, value);
}

bool ReadPaddedValue(const char* attribute, double& value) {
    // The seventeen digits that our writers give most doubles, such as a thickness of 0.1 that has been through one or
    // the column of a test point, are read in full by ReadValue, at several times the cost of a short number, and a
    // building repeats them many times over, as it does the short numbers of its corners. A text of up to 23
    // characters is found here by its three words, those past its NUL cleared, among those met last: one for each of
    // 128 places that the words choose. A text has no NUL within it, so that the words tell it from any other, and an
    // empty place, whose first word is zero, from any but the empty text.
    if constexpr (std::endian::native == std::endian::little) {
        using Word = KeptText::Word;
        std::array<Word, KeptText::wordCount> words{};
        static_assert(paddedValueReach == sizeof words);
        constexpr Word ones = 0x0101010101010101U;
        constexpr Word highBits = 0x80 * ones;
        // The lowest byte marked is the first NUL; those above it may be marked wrongly, which matters not.
        const auto nulBytes = [](Word word) { return (word - ones) & ~word & highBits; };
        // The bytes of the word before the first marked one.
        const auto before = [](Word marks) { return ((marks & (~marks + 1)) >> 7) - 1; };
        if (attribute)
            std::memcpy(words.data(), attribute, sizeof words);
        // The empty text, the one whose words are all zero, is ReadValue's.
        if (attribute && *attribute != '\0') {
            if (const Word firstMarks = nulBytes(words[0]); firstMarks != 0) {
                words[0] &= before(firstMarks);
                words[1] = 0;
                words[2] = 0;
            } else if (const Word marks = nulBytes(words[1]); marks != 0) {
                words[1] &= before(marks);
                words[2] = 0;
            } else if (const Word lastMarks = nulBytes(words[2]); lastMarks != 0) {
                words[2] &= before(lastMarks);
            } else {
                return ReadValue(attribute, value);
            }
            constexpr int placeBits = 7;
            thread_local std::array<KeptText, std::size_t{1} << placeBits> kept;
            const Word mixed = words[0] ^ (words[1] * keySpreading) ^ (words[2] * keySpreading * keySpreading);
            KeptText& place = kept[(mixed * keySpreading) >> (64 - placeBits)];
            if (place.words == words) {
                value = place.value;
                return true;
            }
            return ReadAndKeep(attribute, value, place, words);
        }
    }
    return ReadValue(attribute, value);
}

bool ReadValue(const char* attribute, int& value) {
    // Our writers' integers, a minus perhaps and a few digits, in a loop that tests nothing but the character: nine
    // digits make no int overflow, and any other text, or more digits, take the general way.
    if (attribute) {
        constexpr std::ptrdiff_t mostDigits = 9;
        const bool negative = *attribute == '-';
        const char* const start = attribute + (negative ? 1 : 0);
        const char* p = start;
        int magnitude = 0;
        for (; static_cast<unsigned>(*p - '0') < 10 && p - start < mostDigits; ++p)
            magnitude = magnitude * 10 + (*p - '0');
        if (p != start && *p == '\0') {
            value = negative ? -magnitude : magnitude;
            return true;
        }
    }
    const std::string_view text = NumberText(attribute);
    const std::errc error = std::from_chars(text.data(), text.data() + text.size(), value).ec;
    if (error == std::errc::result_out_of_range) {
        // Keeping the default would pass an absurd value off as a sound one.
        value = text.starts_with('-') ? std::numeric_limits<int>::min() : std::numeric_limits<int>::max();
    }
    return error != std::errc::invalid_argument;
}

bool ReadValue(const char* attribute, bool& value) {
    // Neither word reads as an integer, so the order of the two tests changes no result; the words, which our writers
    // send, are the cheaper test, a character at a time, which never reads past the end of a shorter text.
    const auto is = [attribute](std::string_view word) {
        for (std::size_t at = 0; at < word.size(); ++at) {
            if (attribute[at] != word[at])
                return false;
        }
        return attribute[word.size()] == '\0';
    };
    const bool isTrue = attribute && is("true");
    if (isTrue || (attribute && is("false"))) {
        value = isTrue;
        return true;
    }
    if (int number = 0; ReadValue(attribute, number)) {
        value = number != 0;
        return true;
    }
    return false;
}

bool ReadValue(const char* attribute, std::string& value) {
    if (attribute) {
        value = attribute;
    }
    return attribute != nullptr;
}
