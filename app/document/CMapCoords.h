#pragma once

#include <QPoint>

#include <optional>

/// Places survey positions (millimetres, y up) on a picture (pixels, y down).
///
/// Window x 0 shows survey x = -originX, and the top edge shows survey y = originY. The arithmetic is single
/// precision and truncates toward zero; results beyond the range of an int stop at its ends.
class CMapCoords {
public:
    void SetView(float unitsPerPixel, int zoomPercent, int originX, int originY);

    float MmPerPixel() const { return m_mmPerPixel; }

    int MapToWindowLen(int lengthMm) const;
    float MapToWindowLenF(float lengthMm) const { return lengthMm / m_mmPerPixel; }
    int MapToWindowX(int xMm) const;
    int MapToWindowY(int yMm) const;
    int WindowToMapX(int xPixels) const;
    int WindowToMapY(int yPixels) const;
    QPoint MapToWindow(int xMm, int yMm) const { return {MapToWindowX(xMm), MapToWindowY(yMm)}; }
    QPoint WindowToMap(int xPixels, int yPixels) const { return {WindowToMapX(xPixels), WindowToMapY(yPixels)}; }

private:
    float m_mmPerPixel = 1;
    QPoint m_originMm;
    QPoint m_originPixels;
};

/// Truncates toward zero, stopping at the ends of the int range; 0 for a NaN.
int TruncateToInt(double value);

/// Where the segment from p1 to p2 crosses the one from p3 to p4; nothing if they miss each other or are parallel.
std::optional<QPoint> SegmentIntersection(QPoint p1, QPoint p2, QPoint p3, QPoint p4);
