#pragma once

#include <QWidget>

#include <vector>

/// A ruler along an edge of the survey map. It only paints what it is told.
///
/// The world is in display units with y growing downward, as in the scene; the vertical ruler shows -y.
class QDRuler : public QWidget {
    Q_OBJECT
    Q_PROPERTY(int offset READ offset WRITE setOffset)
    Q_PROPERTY(double rulerScale READ rulerScale WRITE setScale)

public:
    enum RulerType { Horizontal, Vertical };
    Q_ENUM(RulerType)

    struct Tick {
        int pixel = 0;
        int depth = 0; ///< How far from the ruler's outer edge the tick starts.
        qint64 value = 0;
        bool labelled = false;
    };

    explicit QDRuler(RulerType orientation, QWidget* parent = nullptr);

    void Reset();
    int offset() const { return m_offset; }
    double rulerScale() const { return m_scale; }
    /// The ticks on or near the visible part: major, then minor, then fine.
    std::vector<Tick> Ticks() const;

public slots:
    void setWorld(const QRectF& world);
    /// The pixel of the world's left edge, or of its bottom edge on a vertical ruler.
    void setOffset(int offset);
    /// Pixels per display unit.
    void setScale(double scale);
    void setCursorPos(const QPoint& cursorPos);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Labels { None, Every, EverySecond };

    void AddTicks(std::vector<Tick>& ticks, qint64 step, int depth, Labels labels) const;
    void DrawTick(QPainter& painter, const Tick& tick) const;

    RulerType m_orientation;
    QRectF m_world;
    int m_offset = 1;
    double m_scale = 0;
    QPoint m_cursorPos;
    qint64 m_majorStep = 0;
    bool m_labelMinor = false;
};
