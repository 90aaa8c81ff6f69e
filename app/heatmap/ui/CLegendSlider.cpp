#include "app/heatmap/ui/CLegendSlider.h"

#include "app/heatmap/ui/CLegendSliderPrivate.h"
#include "app/heatmap/ui/LegendHandle.h"

#include <QStyleOptionSlider>
#include <QStylePainter>
#include <QtEvents>

#include <algorithm>

namespace {

constexpr int kTrackInset = 3;
constexpr int kPreferredThickness = 32;
constexpr int kWheelDeltaPerStep = 120;

} // namespace

CLegendSlider::CLegendSlider(QWidget* parent)
    : QSlider(Qt::Horizontal, parent), d(std::make_unique<CLegendSliderPrivate>(*this)) {
    init();
}

CLegendSlider::~CLegendSlider() = default;

void CLegendSlider::init() {
    m_colorStrip = {};
    reset();
}

void CLegendSlider::reset() {
    d->state = {};
    m_trackPicture = {};
    setRange(0, 0);
    update();
}

void CLegendSlider::setRangeAndSpan(double minimum, double maximum) {
    setRange(int(minimum), int(maximum));
    // The lower end first, then the upper one, each announced by itself.
    setSpan(int(minimum), upperValue());
    setSpan(lowerValue(), int(maximum));
    d->state.minLogical = lowerValue();
    d->state.maxLogical = upperValue();
}

int CLegendSlider::lowerValue() const {
    return d->state.lower;
}

int CLegendSlider::upperValue() const {
    return d->state.upper;
}

int CLegendSlider::lowerPosition() const {
    return d->state.lowerPosition;
}

int CLegendSlider::upperPosition() const {
    return d->state.upperPosition;
}

int CLegendSlider::minLogical() const {
    return d->state.minLogical;
}

int CLegendSlider::maxLogical() const {
    return d->state.maxLogical;
}

bool CLegendSlider::zoomed() const {
    return d->state.zoomed;
}

CLegendSlider::HandleMovementMode CLegendSlider::handleMovementMode() const {
    return d->state.movement;
}

void CLegendSlider::setHandleMovementMode(HandleMovementMode mode) {
    d->state.movement = mode;
}

void CLegendSlider::setTrackPicture(const QPixmap& picture) {
    m_trackPicture = picture;
    update();
}

void CLegendSlider::setColorStrip(const QPixmap& strip) {
    m_colorStrip = strip;
    update();
}

void CLegendSlider::setLowerValue(int lower) {
    setSpan(lower, upperValue());
}

void CLegendSlider::setUpperValue(int upper) {
    setSpan(lowerValue(), upper);
}

void CLegendSlider::setValue(int mid) {
    d->state.middleSetByOwner = true;
    QSlider::setValue(std::clamp(mid, lowerValue(), upperValue()));
}

void CLegendSlider::setSliderPosition(int mid) {
    d->state.middleSetByOwner = true;
    QSlider::setSliderPosition(mid);
}

void CLegendSlider::setSpan(int lower, int upper) {
    const int low = std::clamp(std::min(lower, upper), minimum(), maximum());
    const int high = std::clamp(std::max(lower, upper), minimum(), maximum());
    // A handle that is being dragged without tracking keeps its place unless its own value changes.
    CLegendSliderPrivate::State& state = d->state;
    const bool lowerChanged = state.lower != low;
    const bool upperChanged = state.upper != high;
    if (!lowerChanged && !upperChanged)
        return;
    if (lowerChanged) {
        state.lower = state.lowerPosition = low;
        emit lowerValueChanged(low);
    }
    if (upperChanged) {
        state.upper = state.upperPosition = high;
        emit upperValueChanged(high);
    }
    emit spanChanged(low, high);
    update();
}

void CLegendSlider::setLowerPosition(int lower) {
    if (std::exchange(d->state.lowerPosition, lower) == lower)
        return;
    update();
    if (isSliderDown())
        emit lowerPositionChanged(lower);
    if (hasTracking())
        d->movePressedHandle();
}

void CLegendSlider::setUpperPosition(int upper) {
    if (std::exchange(d->state.upperPosition, upper) == upper)
        return;
    update();
    if (isSliderDown())
        emit upperPositionChanged(upper);
    if (hasTracking())
        d->movePressedHandle();
}

void CLegendSlider::setMinLogical(int lower) {
    d->state.minLogical = lower;
    update();
}

void CLegendSlider::setMaxLogical(int upper) {
    d->state.maxLogical = upper;
    update();
}

void CLegendSlider::setZoomed(bool bZoomed) {
    d->state.zoomed = bZoomed;
    update();
}

QSize CLegendSlider::sizeHint() const {
    return QSlider::sizeHint().expandedTo({kPreferredThickness, kPreferredThickness});
}

QRect CLegendSlider::handleRect(SpanHandle handle) const {
    return rectAt(d->PositionOf(handle));
}

// The style only says where a handle is along the slider. It spans the whole thickness, to have room for its number.
QRect CLegendSlider::rectAt(int position) const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.sliderPosition = option.sliderValue = position;
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    if (orientation() == Qt::Horizontal)
        return {handle.x(), 0, handle.width(), height()};
    return {0, handle.y(), width(), handle.height()};
}

int CLegendSlider::Along(QPoint point) const {
    return orientation() == Qt::Horizontal ? point.x() : point.y();
}

int CLegendSlider::ValueAtPixel(int pixel) const {
    const int atMinimum = Along(rectAt(minimum()).topLeft());
    const int atMaximum = Along(rectAt(maximum()).topLeft());
    return QStyle::sliderValueFromPosition(minimum(), maximum(), pixel - std::min(atMinimum, atMaximum),
                                           std::abs(atMaximum - atMinimum), atMaximum < atMinimum);
}

CLegendSlider::SpanHandle CLegendSlider::HitHandles(QPoint point) const {
    const QRect lower = handleRect(LowerHandle);
    const QRect upper = handleRect(UpperHandle);
    if (lower.contains(point) && upper.contains(point)) {
        const QPoint divide = (d->state.middleSetByOwner ? handleRect(MiddleHandle) : lower.united(upper)).center();
        const bool ascending = Along(lower.topLeft()) <= Along(upper.topLeft());
        return (Along(point) < Along(divide)) == ascending ? LowerHandle : UpperHandle;
    }
    if (upper.contains(point))
        return UpperHandle;
    return lower.contains(point) ? LowerHandle : NoHandle;
}

void CLegendSlider::PressHandleAt(QPoint point, SpanHandle handle) {
    CLegendSliderPrivate::State& state = d->state;
    state.pressed = state.focused = handle;
    state.pressValue = d->PositionOf(handle);
    state.pressOffset = Along(point - handleRect(handle).topLeft());
    setSliderDown(true);
    emit sliderPressed(handle);
    update();
}

void CLegendSlider::mousePressEvent(QMouseEvent* event) {
    if (minimum() == maximum() || event->buttons() != event->button()) {
        event->ignore();
        return;
    }
    if (const SpanHandle handle = HitHandles(event->pos()); handle != NoHandle)
        PressHandleAt(event->pos(), handle);
    d->state.firstDrag = true;
}

void CLegendSlider::mouseMoveEvent(QMouseEvent* event) {
    if (d->state.pressed == NoHandle) {
        event->ignore();
        return;
    }
    const int reach = style()->pixelMetric(QStyle::PM_MaximumDragDistance, nullptr, this);
    const bool strayed = reach >= 0 && !rect().adjusted(-reach, -reach, reach, reach).contains(event->pos());
    d->DragPressedHandle(strayed ? d->state.pressValue : ValueAtPixel(Along(event->pos()) - d->state.pressOffset));
}

void CLegendSlider::mouseReleaseEvent(QMouseEvent* event) {
    const SpanHandle released = std::exchange(d->state.pressed, NoHandle);
    if (released != NoHandle && showsArrow(released)) {
        QRect outerHalf = handleRect(released);
        if (released == LowerHandle)
            outerHalf.setWidth(outerHalf.width() / 2);
        else
            outerHalf.setLeft(outerHalf.left() + outerHalf.width() / 2);
        if (outerHalf.contains(event->pos()))
            emit togglePressed();
    }
    setSliderDown(false);
    update();
}

void CLegendSlider::keyPressEvent(QKeyEvent* event) {
    CLegendSliderPrivate::State& state = d->state;
    const auto step = [&](bool add, Qt::Orientation keyAxis) {
        d->triggerAction(add ? SliderSingleStepAdd : SliderSingleStepSub,
                         keyAxis == orientation() ? state.leading : d->Opposite(state.leading));
    };
    switch (event->key()) {
    case Qt::Key_Tab:
        if (state.focused == LowerHandle || state.focused == MiddleHandle)
            state.focused = SpanHandle(state.focused + 1);
        break;
    case Qt::Key_Backtab:
        if (state.focused == UpperHandle || state.focused == MiddleHandle)
            state.focused = SpanHandle(state.focused - 1);
        break;
    case Qt::Key_Home:
        d->triggerAction(SliderToMinimum, LowerHandle);
        break;
    case Qt::Key_End:
        d->triggerAction(SliderToMaximum, UpperHandle);
        break;
    case Qt::Key_Left:
    case Qt::Key_Right:
        step((event->key() == Qt::Key_Right) != invertedAppearance(), Qt::Horizontal);
        break;
    case Qt::Key_Up:
    case Qt::Key_Down:
        step((event->key() == Qt::Key_Up) != invertedControls(), Qt::Vertical);
        break;
    default:
        event->ignore();
    }
    update();
}

void CLegendSlider::wheelEvent(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    const SliderAction action = (delta > 0) != invertedAppearance() ? SliderSingleStepSub : SliderSingleStepAdd;
    for (int steps = std::abs(delta) / kWheelDeltaPerStep; steps > 0; --steps)
        d->triggerAction(action, d->state.leading);
}

void CLegendSlider::focusInEvent(QFocusEvent* event) {
    const bool forward = event->reason() == Qt::TabFocusReason;
    if (forward || event->reason() == Qt::BacktabFocusReason)
        d->state.focused = zoomed() ? MiddleHandle : forward ? LowerHandle : UpperHandle;
    QSlider::focusInEvent(event);
}

bool CLegendSlider::focusNextPrevChild(bool next) {
    const SpanHandle focused = d->state.focused;
    if (!zoomed() && (focused == MiddleHandle || focused == (next ? LowerHandle : UpperHandle)))
        return false;
    return QSlider::focusNextPrevChild(next);
}

bool CLegendSlider::showsArrow(SpanHandle handle) const {
    return zoomed() && (handle == LowerHandle ? lowerValue() != minLogical() : upperValue() != maxLogical());
}

void CLegendSlider::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    option.subControls = QStyle::SC_SliderTickmarks;
    option.sliderValue = option.sliderPosition = 0;
    if (tickPosition() != NoTicks)
        painter.drawComplexControl(QStyle::CC_Slider, option);

    const QRect first = rectAt(minimum());
    QRect track = minimum() == maximum() ? rect() : first.united(rectAt(maximum()));
    const bool horizontal = orientation() == Qt::Horizontal;
    const int dx = horizontal ? first.width() / 2 : kTrackInset;
    const int dy = horizontal ? kTrackInset : first.height() / 2;
    track.adjust(dx, dy, -dx, -dy);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(isEnabled() ? 1 : 0.5);
    painter.drawPixmap(track, m_trackPicture);
    painter.drawPixmap(track, m_colorStrip);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawRect(track.adjusted(-1, 0, 0, -1));

    const SpanHandle onTop = d->state.focused == LowerHandle ? LowerHandle : UpperHandle;
    PaintHandle(painter, d->Opposite(onTop));
    PaintHandle(painter, onTop);
}

void CLegendSlider::PaintHandle(QPainter& painter, SpanHandle handle) const {
    LegendHandle look{.value = d->PositionOf(handle), .shape = LegendHandle::Shape::Bar};
    look.highlighted = d->state.pressed == handle || (hasFocus() && d->state.focused == handle);
    if (showsArrow(handle))
        look.shape = handle == LowerHandle ? LegendHandle::Shape::ArrowLeft : LegendHandle::Shape::ArrowRight;
    else if (zoomed())
        look.shape = LegendHandle::Shape::NumberOnly;
    look.Paint(painter, handleRect(handle), palette());
}
