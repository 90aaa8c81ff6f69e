#pragma once

// Numbers to text and back, always with a decimal point, whatever the locale of the process.

#include <string>
#include <string_view>

/// Six decimals, as "%f" writes them.
std::string FormatFixed(double value);
std::string FormatFixed(long double value);

/// Significant digits, as "%g" and a default stream write them. For captions, not for files.
std::string FormatGeneral(double value, int digits = 6);

/// Text that reads back as exactly this value: six decimals where they are enough, else the shortest text that is.
/// It never has an exponent, because readers of the integer form would take "1e-09" for 1.
std::string FormatExact(double value);
std::string FormatExact(float value);

/// Lenient readers: leading blanks and a "+" are skipped, whatever follows the number is ignored, and no number is 0.
double ParseDouble(std::string_view text);
int ParseInt(std::string_view text); ///< Saturates.

/// Truncates toward zero, saturating at the limits of int. NaN gives 0.
int SaturateToInt(double value);
