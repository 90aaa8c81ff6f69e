#pragma once

#include "app/shell/base/Units.h"
#include "app/shell/widgets/Commands.h"

#include <QStatusBar>

#include <array>

class QLabel;

/// Keeps one set of readouts per layout, and shows that of the layout on show.
class CMyStatusBar : public QStatusBar {
public:
    explicit CMyStatusBar(QWidget* parent = nullptr);

    void SetUnits(Unit unit);
    void ShowLayout(Layout layout);

    /// Empties all of the layout's readouts.
    void Reset(Layout layout = Layout::Survey);
    /// Plain text.
    void SetText(const QString& text, Layout layout = Layout::Survey);
    /// Data points, or barriers in the predictive layout. A count of -1 adds `delta` to the one shown.
    void SetCount(int count, int delta = 0, Layout layout = Layout::Survey);
    /// The heat map's range under the pointer; (0, 0) for none.
    void SetSignal(int low, int high, Layout layout = Layout::Survey, const QString& unit = "dBm");
    void SetZoom(int percent, Layout layout = Layout::Survey);
    /// Survey millimetres, but whole display units in the predictive layout.
    void SetCoordinates(QPoint position, Layout layout = Layout::Survey);
    /// Unset degrees empty the readout.
    void SetGPSPosition(double longitude, double latitude, Layout layout = Layout::Survey);
    /// Empties the coordinates and the GPS position.
    void ClearPosition(Layout layout);

    enum Pane { TextPane, SignalPane, CoordinatesPane, GpsPane, CountPane, ZoomPane, PaneCount };
    QString PaneText(Pane pane) const;

private:
    struct Readouts {
        std::array<QString, PaneCount> texts;
        int count = 0;
    };

    Readouts& Of(Layout layout) { return m_readouts[static_cast<int>(layout)]; }
    void Set(Pane pane, const QString& text, Layout layout);

    std::array<QLabel*, PaneCount> m_labels{};
    std::array<Readouts, 3> m_readouts;
    Layout m_layout = Layout::Survey;
    Unit m_unit = Unit::Feet;
};
