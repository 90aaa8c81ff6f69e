#include "app/shell/widgets/CMyStatusBar.h"

#include "app/document/Geodesy.h"

#include <QLabel>

CMyStatusBar::CMyStatusBar(QWidget* parent) : QStatusBar(parent) {
    // Each readout is as wide as its longest usual text, so that the bar does not jitter as the pointer moves.
    constexpr const char* kWidest[PaneCount] = {
        "", "-100 to -100 dBm", "8888, 8888 m", "GPS: -88.888888,-188.888888", "Barriers: 8888", "8888%"};
    for (int pane = 0; pane < PaneCount; ++pane) {
        QLabel* label = m_labels[pane] = new QLabel;
        label->setTextFormat(Qt::PlainText);
        if (pane == TextPane) {
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
            addWidget(label, 1);
        } else {
            label->setAlignment(Qt::AlignCenter);
            label->setMinimumWidth(fontMetrics().horizontalAdvance(kWidest[pane]));
            addPermanentWidget(label);
        }
    }
}

void CMyStatusBar::SetUnits(Unit unit) {
    if (std::exchange(m_unit, unit) == unit)
        return;
    for (const Layout layout : {Layout::Survey, Layout::Report, Layout::Predictive})
        Set(CoordinatesPane, {}, layout);
}

void CMyStatusBar::ShowLayout(Layout layout) {
    m_layout = layout;
    for (int pane = 0; pane < PaneCount; ++pane)
        m_labels[pane]->setText(Of(layout).texts[pane]);
}

void CMyStatusBar::Set(Pane pane, const QString& text, Layout layout) {
    Of(layout).texts[pane] = text;
    if (layout == m_layout)
        m_labels[pane]->setText(text);
}

QString CMyStatusBar::PaneText(Pane pane) const {
    return m_labels[pane]->text();
}

void CMyStatusBar::Reset(Layout layout) {
    Of(layout) = {};
    ShowLayout(m_layout);
}

void CMyStatusBar::SetText(const QString& text, Layout layout) {
    Set(TextPane, text, layout);
}

void CMyStatusBar::SetCount(int count, int delta, Layout layout) {
    int& shown = Of(layout).count;
    shown = count < 0 ? shown + delta : count;
    Set(CountPane, (layout == Layout::Predictive ? tr("Barriers: %1") : tr("Points: %1")).arg(shown), layout);
}

void CMyStatusBar::SetSignal(int low, int high, Layout layout, const QString& unit) {
    Set(SignalPane, low == 0 && high == 0 ? QString() : tr("%1 to %2 %3").arg(low).arg(high).arg(unit), layout);
}

void CMyStatusBar::SetZoom(int percent, Layout layout) {
    Set(ZoomPane, QString("%1%").arg(percent), layout);
}

void CMyStatusBar::SetCoordinates(QPoint position, Layout layout) {
    const Unit given = layout == Layout::Predictive ? m_unit : Unit::Millimetres;
    Set(CoordinatesPane,
        QString("%1, %2 %3")
            .arg(ConvertUnits(position.x(), given, m_unit))
            .arg(ConvertUnits(position.y(), given, m_unit))
            .arg(m_unit == Unit::Feet ? tr("ft") : tr("m")),
        layout);
}

void CMyStatusBar::SetGPSPosition(double longitude, double latitude, Layout layout) {
    const bool known = longitude != kUnsetDegrees && latitude != kUnsetDegrees;
    Set(GpsPane, known ? QString::asprintf("GPS: %.6f,%.6f", latitude, longitude) : QString(), layout);
}

void CMyStatusBar::ClearPosition(Layout layout) {
    Set(CoordinatesPane, {}, layout);
    Set(GpsPane, {}, layout);
}
