#include "app/heatmap/ui/CLegendSliderPrivate.h"

#include <algorithm>

using enum CLegendSlider::SpanHandle;

CLegendSliderPrivate::CLegendSliderPrivate(CLegendSlider& owner) : m_owner(owner) {
    connect(&owner, &QSlider::rangeChanged, this, &CLegendSliderPrivate::updateRange);
    connect(&owner, &QSlider::sliderReleased, this, &CLegendSliderPrivate::movePressedHandle);
}

int CLegendSliderPrivate::MiddleValue() const {
    return std::clamp(m_owner.value(), state.lower, state.upper);
}

int CLegendSliderPrivate::PositionOf(SpanHandle handle) const {
    if (handle == MiddleHandle)
        return MiddleValue();
    return handle == UpperHandle ? state.upperPosition : state.lowerPosition;
}

CLegendSlider::SpanHandle CLegendSliderPrivate::Opposite(SpanHandle handle) {
    return handle == LowerHandle ? UpperHandle : LowerHandle;
}

void CLegendSliderPrivate::updateRange(int, int) {
    m_owner.setSpan(state.lower, state.upper);
}

void CLegendSliderPrivate::movePressedHandle() {
    m_owner.setSpan(state.lowerPosition, state.upperPosition);
    m_owner.QSlider::setValue(MiddleValue());
}

void CLegendSliderPrivate::triggerAction(QAbstractSlider::SliderAction action, SpanHandle fallback) {
    const SpanHandle handle = state.focused == NoHandle ? fallback : state.focused;
    if (handle == MiddleHandle) {
        MoveMiddle(action);
        return;
    }
    if (state.zoomed)
        return;

    const bool upper = handle == UpperHandle;
    const int innerEnd = state.middleSetByOwner ? MiddleValue() : PositionOf(Opposite(handle));
    int value = upper ? state.upper : state.lower;
    if (action == QAbstractSlider::SliderSingleStepAdd)
        value += m_owner.singleStep();
    else if (action == QAbstractSlider::SliderSingleStepSub)
        value -= m_owner.singleStep();
    else if (action == QAbstractSlider::SliderToMinimum)
        value = upper ? innerEnd : m_owner.minimum();
    else if (action == QAbstractSlider::SliderToMaximum)
        value = upper ? m_owner.maximum() : innerEnd;
    MoveHandle(handle, value);
    movePressedHandle();
}

void CLegendSliderPrivate::MoveMiddle(QAbstractSlider::SliderAction action) {
    m_owner.QSlider::triggerAction(action);
    m_owner.QSlider::setValue(MiddleValue());
}

void CLegendSliderPrivate::DragPressedHandle(int value) {
    // Two handles on one spot: the first move says which of them the user meant.
    if (std::exchange(state.firstDrag, false) && state.lower == state.upper && value != state.lower &&
        (value < state.lower) == (state.pressed == UpperHandle))
        ExchangeHandles();
    if (state.zoomed)
        return;
    if (state.movement == CLegendSlider::RangeBound && state.middleSetByOwner)
        value = state.pressed == UpperHandle ? std::max(value, MiddleValue()) : std::min(value, MiddleValue());
    MoveHandle(state.pressed, value);
}

void CLegendSliderPrivate::MoveHandle(SpanHandle handle, int value) {
    const int other = PositionOf(Opposite(handle));
    if (state.movement != CLegendSlider::FreeMovement) {
        const int gap = state.movement == CLegendSlider::NoCrossing ? 0 : 1;
        value = handle == UpperHandle ? std::max(value, other + gap) : std::min(value, other - gap);
    } else if (handle == UpperHandle ? value < other : value > other) {
        // The handle that stood still takes over the moving one's role, and stays where it is.
        (handle == UpperHandle ? state.upperPosition : state.lowerPosition) = other;
        ExchangeHandles();
        handle = Opposite(handle);
    }
    value = std::clamp(value, m_owner.minimum(), m_owner.maximum());
    if (handle == UpperHandle)
        m_owner.setUpperPosition(value);
    else
        m_owner.setLowerPosition(value);
}

void CLegendSliderPrivate::ExchangeHandles() {
    for (SpanHandle* role : {&state.pressed, &state.focused, &state.leading}) {
        if (*role != NoHandle)
            *role = Opposite(*role);
    }
}
