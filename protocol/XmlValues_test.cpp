#include "protocol/XmlValues.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cstdint>
#include <random>
#include <string>

namespace {

/// What from_chars makes of the text, which ReadValue must give by any path.
std::pair<bool, std::uint64_t> FromChars(const std::string& text) {
    double value = 0.25;
    const bool read = std::from_chars(text.data(), text.data() + text.size(), value).ec != std::errc::invalid_argument;
    return {read, std::bit_cast<std::uint64_t>(value)};
}

std::pair<bool, std::uint64_t> Read(const std::string& text) {
    double value = 0.25;
    const bool read = ReadValue(text.c_str(), value);
    return {read, std::bit_cast<std::uint64_t>(value)};
}

TEST(XmlValues, ShortDecimalsReadToTheBitsOfTheFullReading) {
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

} // namespace
