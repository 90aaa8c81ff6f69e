#pragma once

#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The texts of the protocol's values, written and read without the locale.

/// The text of a number as the protocol writes it: a double has 17 significant digits, which read back to the same
/// bits.
struct ValueText {
    explicit ValueText(double value);
    explicit ValueText(int value);
    const char* c_str() const { return text.data(); }
    std::string_view view() const { return {text.data(), length}; }

    std::array<char, 32> text{};
    std::size_t length = 0; ///< Of the text, before its NUL.
};
/// Spreads a key's bits over the high bits of a product, 2^64 over the golden ratio, which choose a place in a table of
/// the texts or readings of values kept.
inline constexpr std::uint64_t keySpreading = 0x9e3779b97f4a7c15U;

/// Of a literal, so that its data ends in a NUL.
constexpr std::string_view BooleanText(bool value) {
    return value ? "true" : "false";
}

/// Read from the text of an attribute, null standing for a missing one. A missing or unreadable text leaves `value`
/// as it is and gives false; a flag is "true", "false" or an integer.
bool ReadValue(const char* text, double& value);
bool ReadValue(const char* text, int& value);
bool ReadValue(const char* text, bool& value);
bool ReadValue(const char* text, std::string& value);
/// The lone digit that most of a building's numbers are (its zeros, heights and gains), read where it is asked for:
/// a call to the general reading cost more than the reading. False, leaving `value` as it is, for any other text. The
/// character after a digit is there to read, as the text goes on at least to its NUL.
inline bool ReadLoneDigit(const char* text, double& value) {
    if (!text)
        return false;
    const unsigned digit = static_cast<unsigned char>(text[0]) - unsigned{'0'};
    if (digit >= 10 || text[1] != '\0')
        return false;
    value = static_cast<double>(digit);
    return true;
}
/// ReadValue of a double, with a lone digit read at the call.
inline bool ReadNumber(const char* text, double& value) {
    return ReadLoneDigit(text, value) || ReadValue(text, value);
}
/// The most characters from the start of a text that ReadPaddedValue reads at once.
inline constexpr std::size_t paddedValueReach = 24;
/// ReadValue of a double, of a text whose first paddedValueReach characters may all be read, whether or not it ends
/// before them, as a plain document's are: a long text seen lately then gives the value it gave, found by its words.
bool ReadPaddedValue(const char* text, double& value);
/// The same, with a lone digit read at the call.
inline bool ReadPaddedNumber(const char* text, double& value) {
    return ReadLoneDigit(text, value) || ReadPaddedValue(text, value);
}
/// ReadValue of a flag, of a text padded as ReadPaddedValue's: the two words, with their NULs, in a comparison of a
/// word each.
inline bool ReadPaddedFlag(const char* text, bool& value) {
    static_assert(paddedValueReach >= sizeof(std::uint64_t));
    if constexpr (std::endian::native == std::endian::little) {
        if (text) {
            std::uint64_t word = 0;
            std::memcpy(&word, text, sizeof word);
            // "true" and "false" with their NULs, first character lowest, and the bytes of the word that each takes:
            // those past them are what the text goes on with.
            constexpr auto wordOf = [](std::string_view flag) {
                std::uint64_t flagWord = 0;
                for (std::size_t at = 0; at < flag.size(); ++at)
                    flagWord |= std::uint64_t{static_cast<unsigned char>(flag[at])} << (8 * at);
                return flagWord;
            };
            constexpr auto reachOf = [](std::string_view flag) {
                return ~std::uint64_t{0} >> (8 * (sizeof(std::uint64_t) - flag.size() - 1));
            };
            static_assert(BooleanText(false).size() < sizeof word && BooleanText(true).size() < sizeof word);
            constexpr std::uint64_t trueWord = wordOf(BooleanText(true));
            constexpr std::uint64_t falseWord = wordOf(BooleanText(false));
            constexpr std::uint64_t trueReach = reachOf(BooleanText(true));
            constexpr std::uint64_t falseReach = reachOf(BooleanText(false));
            const bool isTrue = (word & trueReach) == trueWord;
            if (isTrue || (word & falseReach) == falseWord) {
                value = isTrue;
                return true;
            }
        }
    }
    return ReadValue(text, value);
}
