#pragma once

#include "app/heatmap/ui/CLegendSlider.h"

/// The state of a CLegendSlider, and the rules by which its handles move.
class CLegendSliderPrivate : public QObject {
    Q_OBJECT

public:
    using SpanHandle = CLegendSlider::SpanHandle;

    struct State {
        int lower = 0;
        int upper = 0;
        int lowerPosition = 0;
        int upperPosition = 0;
        int minLogical = 0;
        int maxLogical = 0;
        int pressOffset = 0;
        int pressValue = 0;
        bool zoomed = false;
        bool middleSetByOwner = false;
        bool firstDrag = false;
        SpanHandle focused = CLegendSlider::NoHandle;
        SpanHandle leading = CLegendSlider::LowerHandle;
        SpanHandle pressed = CLegendSlider::NoHandle;
        CLegendSlider::HandleMovementMode movement = CLegendSlider::FreeMovement;
    };

    explicit CLegendSliderPrivate(CLegendSlider& owner);

    int MiddleValue() const;
    int PositionOf(SpanHandle handle) const;
    static SpanHandle Opposite(SpanHandle handle);

    /// Applies a key or wheel action to the focused handle, or to `fallback` when none has the focus.
    void triggerAction(QAbstractSlider::SliderAction action, SpanHandle fallback);
    void DragPressedHandle(int value);

    State state;

public slots:
    void updateRange(int min, int max);
    void movePressedHandle();

private:
    void MoveMiddle(QAbstractSlider::SliderAction action);
    void MoveHandle(SpanHandle handle, int value);
    void ExchangeHandles();

    CLegendSlider& m_owner;
};
