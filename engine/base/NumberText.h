#pragma once

// Numbers to text and back, always with a decimal point, whatever the locale of the process.

#include <string>
#include <string_view>

/// Six decimals, as "%f" writes them.
std::string FormatFixed(double value);
std::string FormatFixed(long double value);

/// Significant digits, as "%g" and a default stream write them.
std::string FormatGeneral(double value, int digits = 6);
/// The same appended to a text, for files of many numbers.
void AppendGeneral(std::string& text, double value, int digits = 6);
void AppendInteger(std::string& text, long long value);
/// The same written at `out`, which needs room for `generalRoom` bytes; at most 17 digits. Gives the end.
constexpr int generalRoom = 32;
char* WriteGeneral(char* out, double value, int digits = 6);

/// Text that reads back as exactly this value: six decimals where they are enough, else the shortest text that is.
/// It never has an exponent, because readers of the integer form would take "1e-09" for 1.
std::string FormatExact(double value);
std::string FormatExact(float value);

/// Lenient readers: leading blanks and a "+" are skipped, whatever follows the number is ignored, and no number is 0.
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text); ///< Saturates.

/// Truncates toward zero, saturating at the limits of int. NaN gives 0.
int SaturateToInt(double value);
