#pragma once

#include <QColor>
#include <QCursor>
#include <QRectF>

class QPainter;

/// The drawings of app/resources/images. They are vector pictures, so they stay sharp at any size.
enum class MarkerPicture {
    APLocation,
    UnlinkedAP,
    LinkedAP,
    ProposedAP,
    HighlightedAP,
    ScaleEnd,
    Position,
    GPSLocation,
    ScanSpinner,
    Compass,
    AddPointCursor
};

/// The picture's rectangle at scale 1, centred on the origin, in pixels.
QRectF MarkerRect(MarkerPicture picture);
void DrawMarker(QPainter& painter, MarkerPicture picture);

/// Half the width of an AP marker at scale 1, in pixels.
int MarkerHalfWidth();
/// The scale of the markers for the "MarkerSize" setting, 0 to 3.
double MarkerScale(int markerSize);

QCursor AddPointCursor(double devicePixelRatio);

/// How a data point is drawn.
struct PointStyle {
    int markerClass = 0; ///< 0 to 11, which chooses the colour; negative when the best reading was derived.
    bool spectrumOnly = false;

    bool operator==(const PointStyle&) const = default;
};

inline constexpr int PointSidePixels = 12;

/// The picture of a data point, `sidePixels` device pixels wide.
const QImage& PointImage(PointStyle style, int sidePixels);
