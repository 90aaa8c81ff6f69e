#pragma once

#include <QDialog>
#include <QLabel>

#include <optional>

/// The floor plan with a compass on top, which the user turns by dragging.
class CSetNorthCtrl : public QLabel {
    Q_OBJECT

public:
    CSetNorthCtrl(const QImage& floorPlan, QWidget* parent);

    /// Degrees clockwise from straight up, 0 to 359.
    int Offset() const { return m_offset; }
    void SetOffset(int offset);
    /// Follows the pointer to a new angle around the centre, sticking to multiples of 90 degrees.
    void TurnTo(int pointerAngle);

signals:
    void OffsetUpdated(int iOffset);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void SetDragging(bool dragging);

    QImage m_floorPlan;
    QImage m_background;
    int m_offset = 0;
    bool m_dragging = false;
    std::optional<int> m_lastAngle;
};

/// The dialog in which the user shows where north lies on the floor plan.
class CSetNorth : public QDialog {
    Q_OBJECT

public:
    CSetNorth(int offset, const QImage& floorPlan, QWidget* parent);
    ~CSetNorth() override;

    int Offset() const { return m_compass->Offset(); }

protected:
    /// The first dialog opens over the middle of its parent, each later one where the one before was closed.
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void KeepCentred();

    CSetNorthCtrl* m_compass;
};
