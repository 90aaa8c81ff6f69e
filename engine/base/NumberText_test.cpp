#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>

namespace {

/// What printf writes, the definition of the "%g" style; the tests run in the C locale.
std::string Printed(double value, int digits) {
    char text[512];
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    return text;
}

TEST(GeneralNumbers, AreWrittenAsPrintfWritesThem) {
    // Worked by hand: rounding, the carry into a new digit, the switch to the exponent and dropped zeros.
    const std::pair<double, const char*> known[] = {
        {0.0, "0"},
        {-0.0, "-0"},
        {1.0, "1"},
        {-55.0712, "-55.0712"},
        {3.33333333e-8, "3.33333e-08"},
        {999999.4, "999999"},
        {999999.5, "1e+06"},
        {9.9999996, "10"},
        {0.0001, "0.0001"},
        {0.000099999996, "0.0001"},
        {0.00009999949, "9.99995e-05"},
        {2412000000.0, "2.412e+09"},
        {123456.0, "123456"},
        {1234567.0, "1.23457e+06"},
        {0.1, "0.1"},
        {1e22, "1e+22"},
        {1e-300, "1e-300"},
        {270.0, "270"},
        {-1.5, "-1.5"},
    };
    for (const auto& [value, text] : known)
        EXPECT_EQ(FormatGeneral(value), text) << text;
    EXPECT_EQ(FormatGeneral(INFINITY), "inf");
    EXPECT_EQ(FormatGeneral(-INFINITY), "-inf");
    EXPECT_EQ(FormatGeneral(NAN), "nan");
}

TEST(GeneralNumbers, AgreeWithPrintfAtTiesBoundariesAndRandomValues) {
    std::vector<double> values;
    // Exact halves at every place, where only the exact value decides, and their neighbours.
    for (double whole = 100000; whole < 100100; ++whole) {
        for (int shift = -12; shift <= 12; ++shift) {
            const double value = (whole + 0.5) * std::pow(10.0, shift);
            values.insert(values.end(), {value, std::nextafter(value, 0.0), std::nextafter(value, INFINITY)});
        }
    }
    for (const double tie : {1234565.0, 2.5, 0.5, 1.5, 1000000.5, 8388608.5, 0.0000125, 1.0000005, 12.5}) {
        values.insert(values.end(), {tie, std::nextafter(tie, 0.0), std::nextafter(tie, INFINITY)});
    }
    // Powers of ten and the numbers beside them, where the exponent changes.
    for (int exponent = -30; exponent <= 30; ++exponent) {
        const double power = std::pow(10.0, exponent);
        values.insert(values.end(), {power, std::nextafter(power, 0.0), std::nextafter(power, INFINITY),
                                     power * 0.99999949, power * 0.9999995, power * 0.99999951});
    }
    // The ends of the range, where the quick ways hand over to the general conversion.
    for (const double edge : {1e-300, 1e300, 4.9406564584124654e-324, 2.2250738585072014e-308, 2.2250738585072009e-308,
                              1.7976931348623157e308, 1e-18, 1e-17, 9.999995e-18, 1e27, 9.999995e26, 1e28, 1e29}) {
        values.insert(values.end(), {edge, -edge, std::nextafter(edge, 0.0), std::nextafter(edge, INFINITY)});
    }
    // Whole numbers, and what the results files hold most: coordinates, directions, angles and powers.
    for (const double whole : {1.0, 7.0, 10.0, 100.0, 270.0, 360.0, 99999.0, 100000.0, 999999.0, 1000000.0}) {
        values.insert(values.end(), {whole, -whole});
    }
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> metres(-60, 60);
    for (int draw = 0; draw < 50000; ++draw)
        values.push_back(metres(random));
    std::uniform_real_distribution<double> exponent(-40, 40);
    for (int draw = 0; draw < 100000; ++draw)
        values.push_back((draw % 2 ? -1 : 1) * std::pow(10.0, exponent(random)));
    for (int draw = 0; draw < 50000; ++draw) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any))
            values.push_back(any);
    }

    const auto written = [](double value, int digits) {
        // Written in place, the text stays within the room promised, whatever lies beyond it.
        char room[generalRoom + 8];
        std::memset(room, '#', sizeof room);
        char* end = WriteGeneral(room, value, digits);
        EXPECT_TRUE(std::all_of(room + generalRoom, room + sizeof room, [](char c) { return c == '#'; }));
        return std::string(room, static_cast<std::size_t>(end - room));
    };
    int differing = 0;
    for (const double value : values) {
        for (const double signedValue : {value, -value}) {
            for (const int digits : {6, 1, 3, 9, 12}) {
                const std::string expected = Printed(signedValue, digits);
                const std::string formatted = FormatGeneral(signedValue, digits);
                if ((formatted != expected || written(signedValue, digits) != expected) && ++differing < 10)
                    ADD_FAILURE() << Printed(signedValue, 17) << " to " << digits << " digits: " << formatted
                                  << " instead of " << expected;
            }
        }
    }
    EXPECT_EQ(differing, 0);

    std::string text = "x, ";
    AppendGeneral(text, -0.000123456789);
    AppendInteger(text, -42);
    EXPECT_EQ(text, "x, -0.000123457-42");
}

} // namespace
