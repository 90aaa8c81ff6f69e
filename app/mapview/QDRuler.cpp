#include "app/mapview/QDRuler.h"

#include <QMouseEvent>
#include <QPainter>

#include <cmath>

namespace {

constexpr int MinLabelSpacingPixels = 60;
constexpr int LabelBoxPixels = 100;
constexpr int MinorTickDepth = 10;
constexpr int FineTickDepth = 12;
constexpr double MinWorldSide = 0.01;
constexpr double MinScale = 1e-12; // Keeps the major step within 64 bits.

} // namespace

QDRuler::QDRuler(RulerType orientation, QWidget* parent) : QWidget(parent), m_orientation(orientation) {
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont small = font();
    small.setPointSize(6);
    setFont(small);
}

void QDRuler::Reset() {
    m_world = {};
    m_offset = 1;
    m_scale = 0;
    update();
}

void QDRuler::setWorld(const QRectF& world) {
    if (world == m_world)
        return;
    m_world = world.width() > MinWorldSide || world.height() > MinWorldSide ? world : QRectF();
    update();
}

void QDRuler::setOffset(int offset) {
    if (std::exchange(m_offset, offset) != offset)
        update();
}

void QDRuler::setScale(double scale) {
    if (scale == m_scale)
        return;
    m_scale = std::isfinite(scale) && scale > MinScale ? scale : 0;
    m_majorStep = 1;
    while (m_scale > 0 && m_majorStep * m_scale < MinLabelSpacingPixels)
        m_majorStep *= 10;
    m_labelMinor = m_majorStep >= 10 && m_majorStep * m_scale / 5 >= MinLabelSpacingPixels;
    update();
}

void QDRuler::setCursorPos(const QPoint& cursorPos) {
    if (std::exchange(m_cursorPos, cursorPos) != cursorPos)
        update();
}

void QDRuler::mouseMoveEvent(QMouseEvent* event) {
    setCursorPos(event->pos());
    QWidget::mouseMoveEvent(event);
}

std::vector<QDRuler::Tick> QDRuler::Ticks() const {
    std::vector<Tick> ticks;
    if (m_world.isEmpty() || m_scale <= 0)
        return ticks;
    AddTicks(ticks, m_majorStep, 0, m_labelMinor ? Labels::None : Labels::Every);
    AddTicks(ticks, m_majorStep / 10, MinorTickDepth, m_labelMinor ? Labels::EverySecond : Labels::None);
    AddTicks(ticks, m_majorStep / 20, FineTickDepth, Labels::None);
    return ticks;
}

void QDRuler::AddTicks(std::vector<Tick>& ticks, qint64 step, int depth, Labels labels) const {
    if (step <= 0)
        return;
    const bool horizontal = m_orientation == Horizontal;
    const double start = horizontal ? m_world.left() : -m_world.bottom();
    const double end = horizontal ? m_world.right() : -m_world.top();
    double first = std::trunc((horizontal && start >= 0 ? start + step - 1 : start) / step);
    double last = std::trunc(end / step);

    // A large site at high zoom has millions of ticks, so start and stop at the widget's ends.
    const double shownFrom = horizontal ? -double(m_offset) : double(m_offset) - height();
    const double shownTo = shownFrom + (horizontal ? width() : height());
    first = std::max(first, std::floor((start + (shownFrom - LabelBoxPixels) / m_scale) / step));
    last = std::min(last, std::ceil((start + (shownTo + LabelBoxPixels) / m_scale) / step));

    for (auto index = static_cast<qint64>(first); index <= last; ++index) {
        const double along = std::trunc((index * step - start) * m_scale);
        const double pixel = horizontal ? m_offset + along : m_offset - along;
        const bool labelled = labels == Labels::Every || (labels == Labels::EverySecond && index % 2 == 0);
        if (std::abs(pixel) < QWIDGETSIZE_MAX)
            ticks.push_back({static_cast<int>(pixel), depth, index * step, labelled});
    }
}

void QDRuler::DrawTick(QPainter& painter, const Tick& tick) const {
    const QString label = tick.labelled ? QString::number(tick.value) : QString();
    if (m_orientation == Horizontal) {
        painter.drawLine(tick.pixel, tick.depth, tick.pixel, height());
        if (tick.labelled)
            painter.drawText(QRect(tick.pixel - LabelBoxPixels - 1, 0, LabelBoxPixels, height()), Qt::AlignRight,
                             label);
        return;
    }
    painter.drawLine(tick.depth, tick.pixel, width(), tick.pixel);
    if (tick.labelled) {
        painter.translate(0, tick.pixel - 1);
        painter.rotate(-90);
        painter.drawText(QRect(0, 0, LabelBoxPixels, width()), Qt::AlignLeft, label);
        painter.resetTransform();
    }
}

void QDRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(240, 240, 240));
    painter.setPen(QPen(Qt::black, 0));
    for (const Tick& tick : Ticks())
        DrawTick(painter, tick);

    painter.setPen(QColor(32, 32, 32, 128));
    if (m_orientation == Horizontal)
        painter.drawLine(m_cursorPos.x(), 0, m_cursorPos.x(), height());
    else
        painter.drawLine(0, m_cursorPos.y(), width(), m_cursorPos.y());
}
