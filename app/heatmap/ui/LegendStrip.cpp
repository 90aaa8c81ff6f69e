#include "app/heatmap/ui/LegendStrip.h"

#include <QPainter>

LegendStrip::LegendStrip(QWidget* parent) : QWidget(parent) {
    QFont small = font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    setFont(small);
    setFixedHeight(kStripHeight + kLegendTickLength + QFontMetrics(small).height());
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LegendStrip::SetLevels(const ContourLevels& levels, const QString& unit) {
    m_levels = levels;
    m_unit = unit;
    update();
}

double LegendStrip::XOf(double value) const {
    const double range = m_levels.rangeHigh - m_levels.rangeLow;
    return range > 0 ? (value - m_levels.rangeLow) / range * (width() - 1) : 0;
}

std::vector<LegendNumber> LegendStrip::Numbers() const {
    if (m_levels.LevelCount() == 0)
        return {};
    return LayoutLegendNumbers(
        QFontMetrics(font()), width(), kStripHeight + kLegendTickLength, m_levels.rangeLow, m_levels.rangeHigh,
        [this](double value) { return XOf(value); }, m_unit);
}

void LegendStrip::paintEvent(QPaintEvent*) {
    if (m_levels.LevelCount() == 0)
        return;
    QPainter painter(this);
    for (int level = 0; level < m_levels.LevelCount(); ++level) {
        const int left = qRound(XOf(m_levels.LevelStart(level)));
        const int right = qRound(XOf(m_levels.LevelStart(level + 1)));
        painter.fillRect(left, 0, std::max(right - left, 1), kStripHeight, QColor(ToQRgb(m_levels.levelColors[level])));
    }
    painter.setPen(palette().windowText().color());
    painter.drawRect(0, 0, width() - 1, kStripHeight - 1);
    PaintLegendNumbers(painter, Numbers(), kStripHeight);
}
