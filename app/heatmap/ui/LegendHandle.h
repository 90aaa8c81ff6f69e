#pragma once

class QPainter;
class QPalette;
class QRect;

/// A handle on a legend's colour strip, with its value written upwards on it.
struct LegendHandle {
    /// A Pointer is twice as high as wide, with the value in the control's own font; when highlighted it has the
    /// outline of the focus.
    enum class Shape { Bar, Pointer, ArrowLeft, ArrowRight, NumberOnly };

    int value = 0;
    Shape shape = Shape::Bar;
    bool highlighted = false;

    void Paint(QPainter& painter, const QRect& rect, const QPalette& palette) const;
};
