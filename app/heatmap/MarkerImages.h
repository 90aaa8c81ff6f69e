#pragma once

#include <QImage>

enum class APPicture {
    EstimatedLocation,
    UnlinkedMarker, ///< An AP marker that names no surveyed access point.
    LinkedMarker,
    MovedMarker ///< The place proposed for a marker.
};

/// The side of an AP picture at normal size, in pixels.
constexpr int kAPPictureSize = 20;
constexpr int kAPMarkerHalfSize = kAPPictureSize / 2;

/// The picture as a square of `sizePx`, sharp at any size. Null when it cannot be decoded.
QImage APPictureImage(APPicture picture, int sizePx = kAPPictureSize);

/// Renders a square SVG resource at `sizePx`.
QImage RenderIcon(const QString& resource, int sizePx);
