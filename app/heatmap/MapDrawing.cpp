#include "app/heatmap/MapDrawing.h"

#include "app/document/DataEntryStats.h"
#include "app/document/SurveyData.h"
#include "app/heatmap/MarkerImages.h"
#include "app/heatmap/PictureTools.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace {

struct TrailPoint {
    QPointF position;
    QColor color;
    bool wifi;
    bool joinsNext;
};

void DrawDataPointMarks(QPainter& painter, const std::vector<TrailPoint>& points) {
    constexpr double kReach = 2;
    for (const auto& [at, color, wifi, joinsNext] : points) {
        painter.setPen(QPen(color, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(wifi ? color : Qt::white);
        if (wifi) {
            painter.drawPolygon(QVector<QPointF>{at + QPointF(0, -kReach), at + QPointF(kReach, 0),
                                                 at + QPointF(0, kReach), at + QPointF(-kReach, 0)});
        } else {
            painter.drawRect(QRectF(at - QPointF(kReach, kReach), at + QPointF(kReach, kReach)));
        }
    }
}

/// The picture in as many pixels as the painter's device has for it.
QImage PictureFor(const QPainter& painter, APPicture picture) {
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return APPictureImage(picture, std::clamp(qRound(kAPPictureSize * scale), kAPPictureSize, 8 * kAPPictureSize));
}

void DrawCentered(QPainter& painter, const QImage& picture, QPointF center) {
    const QRectF target(center - QPointF(kAPMarkerHalfSize, kAPMarkerHalfSize), QSizeF(kAPPictureSize, kAPPictureSize));
    AlphaBlendWithKey(painter, target, picture, 255);
}

void DrawArrow(QPainter& painter, QPoint from, QPoint to) {
    constexpr int kHalf = kAPMarkerHalfSize;
    constexpr double kHalfAngle = std::numbers::pi / 10;
    const QColor outline(0x40, 0x40, 0x40);
    const QColor fill(0xFF, 0xFF, 0xE0);

    float distance = 0;
    const QPoint shaftEnd = PointTowards(kHalf + 4, to, from, &distance);
    if (distance <= kHalf)
        return;
    for (const QPen& pen :
         {QPen(outline, 6, Qt::SolidLine, Qt::RoundCap), QPen(fill, 4, Qt::SolidLine, Qt::RoundCap)}) {
        painter.setPen(pen);
        painter.drawLine(from, shaftEnd);
    }
    if (distance <= 2 * kHalf)
        return;

    const QPointF tip = PointTowards(kHalf - 2, to, from);
    const double direction = std::atan2(tip.y() - from.y(), tip.x() - from.x());
    const double side = std::min(kHalf, int(distance / 3)) * 0.5 / std::sin(kHalfAngle);
    const auto barb = [&](double angle) { return tip - side * QPointF(std::cos(angle), std::sin(angle)); };
    painter.setPen(outline);
    painter.setBrush(fill);
    painter.drawPolygon(QVector<QPointF>{tip, barb(direction - kHalfAngle), barb(direction + kHalfAngle)});
}

} // namespace

void DrawSurveyTrail(QPainter& painter, const CMapCoords& coords, const SurveyData& survey, int content,
                     const QString& apFilter) {
    const APFilter filter = ParseAPFilter(apFilter, int(survey.accessPoints.size()));
    std::vector<TrailPoint> points;
    for (const _DataEntry& entry : survey.entries) {
        if (entry.IsBreak() && !points.empty())
            points.back().joinsNext = false;
        if (entry.IsPlacedPoint() && (entry.content & content)) {
            const QColor color = TrailColor(MarkerClass(CalcDataEntryStats(entry, filter).result));
            points.push_back({coords.MapToWindow(entry.x, entry.y), color, entry.HasWiFi(), true});
        }
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t next = 1; next < points.size(); ++next) {
        const TrailPoint& from = points[next - 1];
        if (from.joinsNext) {
            painter.setPen(from.wifi ? QPen(from.color, 2) : QPen(from.color, 1, Qt::DotLine));
            painter.drawLine(from.position, points[next].position);
        }
    }
    DrawDataPointMarks(painter, points);
    painter.restore();
}

bool DrawAPMarkerImages(QPainter& painter, const CMapCoords& coords, const std::vector<_APLocation>& locations) {
    const QImage picture = PictureFor(painter, APPicture::EstimatedLocation);
    for (const _APLocation& location : locations)
        DrawCentered(painter, picture, coords.MapToWindow(location.x, location.y));
    return !picture.isNull();
}

void DrawRefAPMarkers(QPainter& painter, const CMapCoords& coords, const SurveyData& survey) {
    const QImage linked = PictureFor(painter, APPicture::LinkedMarker);
    const QImage unlinked = PictureFor(painter, APPicture::UnlinkedMarker);
    for (const _RAPEntry& marker : survey.markers)
        DrawCentered(painter, marker.apIndex >= 0 ? linked : unlinked, coords.MapToWindow(marker.x, marker.y));
}

void DrawMovedAPMarker(QPainter& painter, const CMapCoords& coords, const _RAPEntry& marker, QPoint proposedMm) {
    const QPoint proposed = coords.MapToWindow(proposedMm.x(), proposedMm.y());
    DrawCentered(painter, PictureFor(painter, APPicture::MovedMarker), proposed);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    DrawArrow(painter, coords.MapToWindow(marker.x, marker.y), proposed);
    painter.restore();
}
