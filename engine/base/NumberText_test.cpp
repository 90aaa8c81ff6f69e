#include "engine/base/NumberText.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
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
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> exponent(-40, 40);
    for (int draw = 0; draw < 100000; ++draw)
        values.push_back((draw % 2 ? -1 : 1) * std::pow(10.0, exponent(random)));
    for (int draw = 0; draw < 50000; ++draw) {
        const double any = std::bit_cast<double>(random());
        if (std::isfinite(any))
            values.push_back(any);
    }

    int differing = 0;
    for (const double value : values) {
        for (const int digits : {6, 1, 3, 9, 12}) {
            if (FormatGeneral(value, digits) != Printed(value, digits) && ++differing < 10)
                ADD_FAILURE() << Printed(value, 17) << " to " << digits << " digits: " << FormatGeneral(value, digits)
                              << " instead of " << Printed(value, digits);
        }
    }
    EXPECT_EQ(differing, 0);

    std::string text = "x, ";
    AppendGeneral(text, -0.000123456789);
    AppendInteger(text, -42);
    EXPECT_EQ(text, "x, -0.000123457-42");
}

} // namespace
