#pragma once

#include <QPixmap>
#include <QSlider>

#include <memory>

class CLegendSliderPrivate;

/// A slider with two handles that select a span, drawn over a legend's colour strip.
///
/// The slider's own value is a third, invisible "middle" handle that stays within the span. In zoomed mode the handles
/// are fixed; each shows an outward arrow while the span stops short of the logical range on its side.
class CLegendSlider : public QSlider {
    Q_OBJECT
    Q_PROPERTY(int lowerValue READ lowerValue WRITE setLowerValue)
    Q_PROPERTY(int upperValue READ upperValue WRITE setUpperValue)
    Q_PROPERTY(int lowerPosition READ lowerPosition WRITE setLowerPosition)
    Q_PROPERTY(int upperPosition READ upperPosition WRITE setUpperPosition)
    Q_PROPERTY(int minLogical READ minLogical WRITE setMinLogical)
    Q_PROPERTY(int maxLogical READ maxLogical WRITE setMaxLogical)
    Q_PROPERTY(bool zoomed READ zoomed WRITE setZoomed)
    Q_PROPERTY(HandleMovementMode handleMovementMode READ handleMovementMode WRITE setHandleMovementMode)

public:
    enum HandleMovementMode {
        FreeMovement,  ///< Handles that cross change places.
        NoCrossing,    ///< A handle stops at the other.
        NoOverlapping, ///< A handle stops one short of the other.
        RangeBound     ///< Likewise, and a drag also stops at the middle value once the owner has set one.
    };
    Q_ENUM(HandleMovementMode)
    enum SpanHandle { NoHandle, LowerHandle, MiddleHandle, UpperHandle };
    Q_ENUM(SpanHandle)

    /// The slider is horizontal.
    explicit CLegendSlider(QWidget* parent = nullptr);
    ~CLegendSlider() override;

    /// Returns to the empty range 0..0, FreeMovement and no pictures.
    void init();
    /// As init(), but the colour strip stays.
    void reset();
    /// Sets the range, and the span and the logical range to all of it.
    void setRangeAndSpan(double minimum, double maximum);

    int lowerValue() const;
    int upperValue() const;
    /// Where a handle is drawn; it differs from the value during a drag without tracking.
    int lowerPosition() const;
    int upperPosition() const;
    int minLogical() const;
    int maxLogical() const;
    bool zoomed() const;
    HandleMovementMode handleMovementMode() const;
    void setHandleMovementMode(HandleMovementMode mode);

    /// Both pictures are stretched over the track, from the minimum to the maximum; the colour strip lies on top.
    void setTrackPicture(const QPixmap& picture);
    void setColorStrip(const QPixmap& strip);
    const QPixmap& colorStrip() const { return m_colorStrip; }

    QRect handleRect(SpanHandle handle) const;
    QSize sizeHint() const override;

public slots:
    void setLowerValue(int lower);
    void setValue(int mid);
    void setUpperValue(int upper);
    void setSpan(int lower, int upper);
    void setLowerPosition(int lower);
    void setSliderPosition(int mid);
    void setUpperPosition(int upper);
    void setMinLogical(int lower);
    void setMaxLogical(int upper);
    void setZoomed(bool bZoomed);

signals:
    void spanChanged(int lower, int upper);
    void lowerValueChanged(int lower);
    void upperValueChanged(int upper);
    void lowerPositionChanged(int lower);
    void upperPositionChanged(int upper);
    void sliderPressed(CLegendSlider::SpanHandle handle);
    /// An arrow was clicked in zoomed mode.
    void togglePressed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QRect rectAt(int position) const;
    int Along(QPoint point) const;
    int ValueAtPixel(int pixel) const;
    SpanHandle HitHandles(QPoint point) const;
    void PressHandleAt(QPoint point, SpanHandle handle);
    bool showsArrow(SpanHandle handle) const;
    void PaintHandle(QPainter& painter, SpanHandle handle) const;

    QPixmap m_trackPicture;
    QPixmap m_colorStrip;
    std::unique_ptr<CLegendSliderPrivate> d;
};
