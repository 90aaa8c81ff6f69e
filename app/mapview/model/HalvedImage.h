#pragma once

#include <QImage>

/// An image of half the size, each pixel the mean of four; an odd last row or column is left out. `image` has four
/// bytes to the pixel and is opaque or premultiplied.
///
/// Several times quicker than QImage::scaled, which moreover waits for the thread pool that the heat map keeps busy.
QImage Halved(const QImage& image);
