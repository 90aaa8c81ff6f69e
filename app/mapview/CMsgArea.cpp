#include "app/mapview/CMsgArea.h"

#include <QPainter>

namespace {

constexpr int StepCount = 10;
constexpr int OpeningMs = 500;

} // namespace

CMsgArea::CMsgArea(int fullHeight, QWidget* parent) : QWidget(parent), m_fullHeight(fullHeight) {
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(&m_timer, &QTimer::timeout, this, &CMsgArea::OnShowTimer);
    Hide();
}

void CMsgArea::Show(const QString& text) {
    if (!text.isEmpty())
        m_text = text;
    m_stepsLeft = StepCount;
    m_open = true;
    m_timer.start(OpeningMs / StepCount);
}

void CMsgArea::Hide() {
    m_timer.stop();
    m_open = false;
    m_stepsLeft = 0;
    setFixedHeight(0);
}

void CMsgArea::OnShowTimer() {
    if (m_stepsLeft == 0)
        return;
    if (--m_stepsLeft == 0)
        m_timer.stop();
    setFixedHeight((StepCount - m_stepsLeft) * m_fullHeight / StepCount);
}

void CMsgArea::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.fillRect(rect(), QColor(246, 238, 118));
    painter.setPen(Qt::black);
    // On the lower edge, so that the text slides into view with the strip.
    painter.drawText(rect(), Qt::AlignHCenter | Qt::AlignBottom, m_text);
}
