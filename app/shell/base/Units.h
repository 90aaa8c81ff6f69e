#pragma once

/// The values are those of the "Units" setting, which only ever holds the first two.
enum class Unit { Feet, Metres, Millimetres, Centimetres, Inches, TenthsOfFoot, HundredthsOfFoot };

/// Rounds to the nearest whole number, halves upwards.
int ConvertUnits(int value, Unit from, Unit to);
float ConvertUnits(float value, Unit from, Unit to);
