#pragma once

#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class QFontMetrics;
class QPainter;

/// How far the tick of a number reaches down from the strip to the row of numbers.
constexpr int kLegendTickLength = 3;

/// A number under a legend's colour strip, or its unit.
struct LegendNumber {
    QRect box;
    QString text;
    int tickX; ///< none (-1) for the unit
};

/// Round numbers from `low` to `high`, at `xOf` their value, in a row of `width` pixels from `top`; the unit ends the
/// row at the right. Numbers that cannot stand whole and clear of each other and of the unit are left out.
std::vector<LegendNumber> LayoutLegendNumbers(const QFontMetrics& metrics, int width, int top, double low, double high,
                                              const std::function<double(double)>& xOf, const QString& unit);

/// Each number with a short tick above it, from `tickTop` down to the row.
void PaintLegendNumbers(QPainter& painter, const std::vector<LegendNumber>& numbers, int tickTop);
