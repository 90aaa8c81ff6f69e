#include "app/heatmap/ui/LegendNumbers.h"

#include "app/heatmap/LegendTicks.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

std::vector<LegendNumber> LayoutLegendNumbers(const QFontMetrics& metrics, int width, int top, double low, double high,
                                              const std::function<double(double)>& xOf, const QString& unit) {
    std::vector<LegendNumber> numbers;
    const int unitWidth = unit.isEmpty() ? 0 : metrics.horizontalAdvance(unit) + metrics.height();
    // Numbers some two widths of "-100" apart read easily; closer they run together.
    const int room = std::max(2 * metrics.horizontalAdvance("-100"), 1);
    const int span = std::max(qRound(xOf(high) - xOf(low)) - unitWidth, 0);
    const LegendTicks ticks = RoundLegendTicks(low, high, span / room + 1);
    for (double value : ticks.values) {
        const QString text = FormatLegendTick(value, ticks.step);
        const int textWidth = metrics.horizontalAdvance(text) + 4;
        const int x = qRound(xOf(value));
        // A number at an end stays whole, a little off its tick.
        const int left = std::clamp(x - textWidth / 2, 0, std::max(width - textWidth, 0));
        const QRect box(left, top, textWidth, metrics.height());
        const bool clear = numbers.empty() || box.left() > numbers.back().box.right();
        if (clear && box.right() < width - unitWidth)
            numbers.push_back({box, text, x});
    }
    if (unitWidth > 0)
        numbers.push_back({QRect(width - unitWidth, top, unitWidth, metrics.height()), unit, -1});
    return numbers;
}

void PaintLegendNumbers(QPainter& painter, const std::vector<LegendNumber>& numbers, int tickTop) {
    for (const auto& [box, text, tickX] : numbers) {
        if (tickX >= 0)
            painter.drawLine(tickX, tickTop, tickX, box.top() - 1);
        painter.drawText(box, (tickX < 0 ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignTop, text);
    }
}
