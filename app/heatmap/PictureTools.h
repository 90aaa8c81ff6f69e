#pragma once

#include <QByteArray>
#include <QImage>

class QPainter;

/// The point `radius` away from `center` in the direction of `other`; straight up when the two coincide. `distance`
/// receives how far apart they are.
QPoint PointTowards(int radius, QPoint center, QPoint other, float* distance = nullptr);

/// The commonest colour of a picture, from a fixed sample of its pixels. White for a null image.
QRgb GetDominantColor(const QImage& image);

quint32 HashString(const QByteArray& text);

/// Lays a map image over `target` with an opacity of 0 to 255. Its key, the pixel value 0, lets what is below show.
void AlphaBlendWithKey(QPainter& painter, const QRectF& target, const QImage& image, int opacity);

/// Hatches what lies within `outer` and outside `inner`.
void FillOutsideRectHatched(QPainter& painter, const QRect& outer, const QRect& inner);
