#include "protocol/ValueText.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

/// What from_chars makes of the text, which ReadValue must give by any path.
std::pair<bool, std::uint64_t> FromChars(const std::string& text) {
    double value = 0.25;
    const bool read = std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc::invalid_argument;
    return {read, std::bit_cast<std::uint64_t>(value)};
}

/// What ReadValue makes of the text, which ReadNumber and the padded readings must make of it too. The padded text is
/// followed by itself and a digit, as though it went on, which the words it is found by must not take in.
std::pair<bool, std::uint64_t> Read(const std::string& text) {
    double value = 0.25;
    const bool read = ReadValue(text.c_str(), value);
    const std::string padded = text + '\0' + text + "5" + std::string(paddedValueReach, '\0');
    for (bool (*reading)(const char*, double&) : {&ReadNumber, &ReadPaddedValue, &ReadPaddedNumber}) {
        double other = 0.25;
        const bool otherRead = reading(reading == &ReadNumber ? text.c_str() : padded.c_str(), other);
        EXPECT_EQ(std::pair(otherRead, std::bit_cast<std::uint64_t>(other)),
                  std::pair(read, std::bit_cast<std::uint64_t>(value)))
            << text;
    }
    return {read, std::bit_cast<std::uint64_t>(value)};
}

TEST(ValueText, ShortDecimalsReadToTheBitsOfTheFullReading) {
    for (const std::string text : {"0",
                                   "-0",
                                   "5",
                                   "-10",
                                   "0.5",
                                   "-0.0",
                                   ".5",
                                   "-.5",
                                   "5.",
                                   "1.2.3",
                                   "12x",
                                   "0x10",
                                   "007",
                                   "0.1",
                                   "2.675",
                                   "-",
                                   ".",
                                   "",
                                   "1e5",
                                   "1.5E-3",
                                   "1.5e",
                                   "123456789012345",
                                   "-999999999999999",
                                   "0.99999999999999",
                                   "1234567890.12345",
                                   "9007199254740993",
                                   "0.20000000000000001",
                                   "nan",
                                   "inf",
                                   "-infinity",
                                   "3.14159265358979"}) {
        EXPECT_EQ(Read(text), FromChars(text)) << text;
    }
    // A lone character at either end of the digits and just beyond, and a digit that is not alone.
    for (const std::string text : {"9", "/", ":", "3x", "09"})
        EXPECT_EQ(Read(text), FromChars(text)) << text;
    std::mt19937_64 random(77);
    for (int round = 0; round < 200000; ++round) {
        std::string text = random() % 4 == 0 ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 17);
        const int point = static_cast<int>(random() % (digits + 2)) - 1;
        for (int i = 0; i < digits; ++i) {
            if (i == point)
                text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        if (random() % 8 == 0)
            text += "e-" + std::to_string(random() % 30);
        ASSERT_EQ(Read(text), FromChars(text)) << text;
    }
}

TEST(ValueText, LongDecimalsReadAgainGiveTheirOwnValueEveryTime) {
    // Long texts are kept with their readings in few places: texts that share a place, and texts alike but in the
    // middle, in their length, past the number or only past the words that a padded text is found by, must each still
    // read as from_chars reads them.
    std::vector<std::string> texts = {
        "0.10000000000000001",   "0.20000000000000001",        "0.10000000000000001x",
        "0.10000000000000001e5", "5.333333333333333",          "-5.333333333333333",
        " 0.10000000000000001",  "+0.10000000000000001",       "1234567890123456789012345678901",
        "nan(0123456789abcdef)", "100000000000000000000000e1", "100000000000000000000000e2"};
    for (std::string alike : {"0.10000000000000001", "0.100000000000000001"}) {
        for (char middle = '0'; middle <= '9'; ++middle) {
            alike[9] = middle;
            texts.push_back(alike);
        }
    }
    // Sixteen to nineteen digits are kept by the digits, the place of the point and the sign: the same digits with the
    // point at every place and either sign, zeros that lead or are all there is, and twenty digits, which are not.
    for (const std::string digits : {"2000000000000000100", "1234567890123456789", "0000000000000000000",
                                     "9999999999999999999", "0000000000000000123", "12345678901234567890"}) {
        for (std::size_t length = 16; length <= digits.size(); ++length) {
            for (std::size_t point = 0; point <= length; ++point) {
                const std::string text = digits.substr(0, point) + "." + digits.substr(point, length - point);
                texts.push_back(text);
                texts.push_back("-" + text);
            }
            texts.push_back(digits.substr(0, length));
        }
    }
    std::mt19937_64 random(29);
    for (int i = 0; i < 400; ++i) {
        std::string text = random() % 2 ? "-" : "";
        text += std::to_string(random() % 1000) + ".";
        for (int digit = 0; digit < 13 + static_cast<int>(random() % 6); ++digit)
            text += static_cast<char>('0' + random() % 10);
        texts.push_back(text);
    }
    for (int round = 0; round < 20000; ++round) {
        const std::string& text = texts[random() % texts.size()];
        ASSERT_EQ(Read(text), FromChars(text.substr(text.find_first_not_of(" +")))) << text;
    }
    // The same digits read with the point at every place and either sign, one right after another: many of these
    // share a place with one read just before, which must not give its reading to any but the same text.
    for (int round = 0; round < 300; ++round) {
        std::string digits;
        for (int digit = 0; digit < 17; ++digit)
            digits += static_cast<char>('1' + random() % 9);
        for (std::size_t point = 0; point <= digits.size(); ++point) {
            const std::string text = digits.substr(0, point) + "." + digits.substr(point);
            for (const std::string& number : {text, "-" + text})
                ASSERT_EQ(Read(number), FromChars(number)) << number;
        }
    }
}

/// What the general form with seventeen digits makes of the value, which ValueText must give by any path.
std::string General17(double value) {
    std::array<char, 32> text{};
    std::to_chars(text.data(), text.data() + text.size() - 1, value, std::chars_format::general,
                  std::numeric_limits<double>::max_digits10);
    return text.data();
}

TEST(ValueText, WholeNumbersPrintAsTheFullFormPrintsThem) {
    constexpr double limit = 9007199254740992.0; // 2^53, the first whole number past which not all are held
    std::vector<double> values = {0.0,
                                  -0.0,
                                  1.0,
                                  -1.0,
                                  10.0,
                                  -100.0,
                                  1e15,
                                  1e16,
                                  -1e16,
                                  1e17,
                                  1e22,
                                  limit - 1,
                                  limit,
                                  -limit,
                                  -limit + 1,
                                  limit * 2,
                                  0.5,
                                  -2.5,
                                  1e-300,
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::denorm_min()};
    // Whole numbers of every length, and the values just beside them, which are not whole below 2^52.
    std::mt19937_64 random(7);
    for (double magnitude = 1; magnitude < 4 * limit; magnitude *= 10) {
        for (int i = 0; i < 200; ++i) {
            const double whole = std::floor(std::uniform_real_distribution<double>(0, magnitude)(random));
            for (const double value : {whole, -whole, std::nextafter(whole, 0.0), std::nextafter(whole, 2 * limit)})
                values.push_back(value);
        }
    }
    for (const double value : values) {
        const ValueText text(value);
        ASSERT_STREQ(text.c_str(), General17(value).c_str()) << General17(value);
        ASSERT_EQ(text.view(), General17(value));
    }
    for (const int value : {0, 7, -7, 12345, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()})
        EXPECT_EQ(ValueText(value).view(), std::to_string(value));
}

TEST(ValueText, FractionsPrintAsTheFullFormPrintsThem) {
    // Ties at the seventeenth digit, which go to the even one, and the edges between the fixed and the exponent forms
    // and of the range that ValueText formats itself; the texts are those of printf's %.17g.
    const std::vector<std::pair<double, std::string>> known = {
        {1000000000000000.25, "1000000000000000.2"},
        {1000000000000000.75, "1000000000000000.8"},
        {-1000000000000000.25, "-1000000000000000.2"},
        {100000000000000.125, "100000000000000.12"},
        {100000000000000.375, "100000000000000.38"},
        {0.1, "0.10000000000000001"},
        {-94.666666666666671, "-94.666666666666671"},
        {0.0001, "0.0001"},
        {0.00001, "1.0000000000000001e-05"},
        {0.00012, "0.00012"},
        {1.5e-16, "1.5e-16"},
        {1e-17, "1.0000000000000001e-17"},
        {12345678901234567.0, "12345678901234568"},
        {1.25e16 + 2, "12500000000000002"},
        {99999999999999984.0, "99999999999999984"},
        {5e-324, "4.9406564584124654e-324"},
    };
    for (const auto& [value, text] : known)
        EXPECT_EQ(ValueText(value).view(), text);

    std::vector<double> values;
    // Every bit pattern, which is mostly of magnitudes far beyond ours, then values of the magnitudes of a building.
    std::mt19937_64 random(11);
    for (int i = 0; i < 200000; ++i)
        values.push_back(std::bit_cast<double>(random()));
    for (int i = 0; i < 200000; ++i) {
        const double fraction = 1 + static_cast<double>(random() >> 11) * 0x1p-53;
        values.push_back(std::ldexp(fraction, static_cast<int>(random() % 140) - 70));
    }
    // Short decimals, as a user types them, with the values just beside them.
    for (int i = 0; i < 50000; ++i) {
        const double decimal = static_cast<double>(random() % 1000000000) / std::pow(10.0, random() % 14);
        values.insert(values.end(), {decimal, std::nextafter(decimal, 0.0), std::nextafter(decimal, 1e300)});
    }
    // Around each power of ten, where the count of digits before the point changes.
    for (int exponent = -20; exponent <= 20; ++exponent) {
        double value = std::pow(10.0, exponent);
        for (int step = 0; step < 40; ++step)
            value = std::nextafter(value, 0.0);
        for (int step = 0; step < 80; ++step, value = std::nextafter(value, 1e300))
            values.push_back(value);
    }
    // Halves of the last digit: a whole number of 18 - k digits and an odd number of 2^-k, held exactly.
    for (int k = 1; k <= 12; ++k) {
        for (int i = 0; i < 2000; ++i) {
            const double whole = std::floor(std::pow(10.0, 17 - k) * (1 + static_cast<double>(random() % 8999) / 1000));
            const double fraction = std::ldexp(static_cast<double>((random() % (std::uint64_t{1} << k)) | 1), -k);
            if (whole + fraction - whole == fraction)
                values.push_back(whole + fraction);
        }
    }
    for (const double value : values) {
        for (const double signed_ : {value, -value}) {
            const ValueText text(signed_);
            ASSERT_EQ(text.view(), General17(signed_)) << std::hexfloat << signed_;
            ASSERT_EQ(std::strlen(text.c_str()), text.length) << General17(signed_);
        }
    }
}

TEST(ValueText, FlagsAndIntegersReadAsWordsOrNumbersWhateverTheirForm) {
    // What each text gives, or nothing where the text is refused and the value left as it was.
    const struct {
        const char* text;
        std::optional<int> integer;
        std::optional<bool> flag;
    } cases[] = {
        {"true", std::nullopt, true},
        {"false", std::nullopt, false},
        {"0", 0, false},
        {"1", 1, true},
        {"-1", -1, true},
        {"17x", 17, true},
        {" 3", 3, true},
        {"\t\n-4", -4, true},
        {"+5", 5, true},
        {"+-5", std::nullopt, std::nullopt},
        {"-", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {" true", std::nullopt, std::nullopt},
        {"truex", std::nullopt, std::nullopt},
        {"True", std::nullopt, std::nullopt},
        {"fals", std::nullopt, std::nullopt},
        {"tru", std::nullopt, std::nullopt},
        {"falsex", std::nullopt, std::nullopt},
        // Up to nine digits and past them, which no longer read in the short way.
        {"007", 7, true},
        {"-0", 0, false},
        {"-x", std::nullopt, std::nullopt},
        {"123456789", 123456789, true},
        {"-123456789", -123456789, true},
        {"1234567890", 1234567890, true},
        {"-2147483648", std::numeric_limits<int>::min(), true},
        {"2147483648", std::numeric_limits<int>::max(), true},
        {"2147483647", 2147483647, true},
        {"99999999999", std::numeric_limits<int>::max(), true},
        {"-99999999999", std::numeric_limits<int>::min(), true},
        {nullptr, std::nullopt, std::nullopt},
    };
    for (const auto& [text, integer, flag] : cases) {
        const std::string shown = text ? text : "(missing)";
        int number = 42;
        EXPECT_EQ(ReadValue(text, number), integer.has_value()) << shown;
        EXPECT_EQ(number, integer.value_or(42)) << shown;
        for (const bool before : {false, true}) {
            bool value = before;
            EXPECT_EQ(ReadValue(text, value), flag.has_value()) << shown;
            EXPECT_EQ(value, flag.value_or(before)) << shown;
        }
        // The same from a padded text, which goes on past its NUL as the words of the flags would.
        if (text) {
            const std::string padded = text + std::string(1, '\0') + "e\0" + std::string(paddedValueReach, '\0');
            for (const bool before : {false, true}) {
                bool value = before;
                EXPECT_EQ(ReadPaddedFlag(padded.c_str(), value), flag.has_value()) << shown;
                EXPECT_EQ(value, flag.value_or(before)) << shown;
            }
        }
    }
}

} // namespace
