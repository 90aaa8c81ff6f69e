#include "app/document/CMapCoords.h"

#include <algorithm>
#include <cmath>
#include <limits>

int TruncateToInt(double value) {
    // The smallest int itself means "not set" in a survey.
    constexpr double limit = std::numeric_limits<int>::max();
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -limit, limit));
}

void CMapCoords::SetView(float unitsPerPixel, int zoomPercent, int originX, int originY) {
    m_mmPerPixel = unitsPerPixel * 100 / static_cast<float>(zoomPercent);
    m_originMm = {originX, originY};
    m_originPixels = {MapToWindowLen(originX), MapToWindowLen(originY)};
}

int CMapCoords::MapToWindowLen(int lengthMm) const {
    return TruncateToInt(MapToWindowLenF(static_cast<float>(lengthMm)));
}

int CMapCoords::MapToWindowX(int xMm) const {
    return TruncateToInt(double(MapToWindowLen(xMm)) + m_originPixels.x());
}

int CMapCoords::MapToWindowY(int yMm) const {
    return TruncateToInt(double(m_originPixels.y()) - MapToWindowLen(yMm));
}

int CMapCoords::WindowToMapX(int xPixels) const {
    return TruncateToInt(double(std::trunc(static_cast<float>(xPixels) * m_mmPerPixel)) - m_originMm.x());
}

int CMapCoords::WindowToMapY(int yPixels) const {
    return TruncateToInt(m_originMm.y() - double(std::trunc(static_cast<float>(yPixels) * m_mmPerPixel)));
}

std::optional<QPoint> SegmentIntersection(QPoint p1, QPoint p2, QPoint p3, QPoint p4) {
    struct Vector {
        qint64 x, y;
    };
    const auto between = [](QPoint from, QPoint to) {
        return Vector{qint64(to.x()) - from.x(), qint64(to.y()) - from.y()};
    };
    const auto cross = [](Vector a, Vector b) { return static_cast<float>(a.x * b.y - a.y * b.x); };

    const Vector first = between(p1, p2);
    const Vector second = between(p3, p4);
    const Vector gap = between(p3, p1);
    const float determinant = cross(first, second);
    if (determinant == 0)
        return std::nullopt;
    const float alongSecond = cross(first, gap) / determinant;
    const float alongFirst = cross(second, gap) / determinant;
    if (alongSecond < 0 || alongSecond > 1 || alongFirst < 0 || alongFirst > 1)
        return std::nullopt;
    const auto at = [alongFirst](int start, qint64 length) {
        return TruncateToInt(static_cast<float>(length) * alongFirst + static_cast<float>(start) + 0.5);
    };
    return QPoint(at(p1.x(), first.x), at(p1.y(), first.y));
}
