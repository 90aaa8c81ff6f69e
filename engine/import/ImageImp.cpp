#include "engine/import/ImageImp.h"

#include "engine/import/ImageDecoder.h"

#include <climits>
#include <cmath>
#include <iostream>

namespace {

constexpr int rgbChannels = 3;
/// How far from the clicked pixel a run may start, in pixels.
constexpr int searchHalfWidth = 3;
/// A pixel is ink when 3 - (R + G + B) / 255 reaches this: anything but near-white.
constexpr double inkThreshold = 0.25;

/// The image's render record holds 6 floats per pixel and 4 indices per cell, counted in ints.
bool FitsIntCounts(int width, int height) {
    const std::size_t pixels = std::size_t(width) * std::size_t(height);
    const std::size_t cells = std::size_t(width - 1) * std::size_t(height - 1);
    return pixels * 6 <= std::size_t(INT_MAX) && cells * 4 <= std::size_t(INT_MAX);
}

} // namespace

bool ImageImp::loadFile(const std::string& newName) {
    if (newName.size() <= 2)
        return false;
    name = newName;
    width = height = 0;
    channels = 1;
    pixels.clear();
    cursor = 0;
    DecodedImage image;
    if (!DecodeImage(name, image))
        return false;
    if (!FitsIntCounts(image.width, image.height)) {
        LogImageRefusal(name, "its " + std::to_string(image.width) + " x " + std::to_string(image.height) +
                                  " pixels are more than the importer can count");
        return false;
    }
    width = image.width;
    height = image.height;
    channels = rgbChannels;
    pixels = std::move(image.rgb);
    return true;
}

bool ImageImp::setSize(double newSize) {
    size = newSize;
    return true;
}

void ImageImp::PointOf(double column, double row, double& x, double& y, double& z) const {
    const double longer = std::max(width, height);
    x = size * (column - width / 2) / longer;
    y = -size * (row - height / 2) / longer;
    z = 0.0;
}

void ImageImp::ColorOf(std::size_t pixel, double& red, double& green, double& blue) const {
    const unsigned char* rgb = &pixels[pixel * rgbChannels];
    red = rgb[0] / 255.0;
    green = rgb[1] / 255.0;
    blue = rgb[2] / 255.0;
}

bool ImageImp::getPointCoord(int pixel, double& x, double& y, double& z) const {
    if (!hasPixels() || !Inside(pixel))
        return false;
    PointOf(pixel % width, pixel / width, x, y, z);
    return true;
}

bool ImageImp::getPointColor(int pixel, double& red, double& green, double& blue) const {
    if (!hasPixels() || !Inside(pixel))
        return false;
    ColorOf(std::size_t(pixel), red, green, blue);
    return true;
}

bool ImageImp::getNextPointCoord(double& x, double& y, double& z) {
    if (!hasPixels() || cursor >= PixelCount())
        return false;
    PointOf(double(cursor % std::size_t(width)), double(cursor / std::size_t(width)), x, y, z);
    return ++cursor < PixelCount();
}

bool ImageImp::getNextPointColor(double& red, double& green, double& blue) {
    if (!hasPixels() || cursor >= PixelCount())
        return false;
    ColorOf(cursor, red, green, blue);
    return ++cursor < PixelCount();
}

void ImageImp::printStats() const {
    std::cout << "width  = " << width << "\nheight = " << height << "\n";
}

bool ImageImp::printToLine() const {
    if (!hasPixels())
        return false;
    const std::size_t rowBytes = std::size_t(width) * rgbChannels;
    for (std::size_t at = 0; at < pixels.size(); ++at) {
        std::cout << pixels[at] * 10 / 256;
        if ((at + 1) % rowBytes == 0)
            std::cout << "\n";
    }
    return true;
}

bool ImageImp::IsInk(int column, int row) const {
    const unsigned char* rgb = &pixels[(std::size_t(row) * std::size_t(width) + std::size_t(column)) * rgbChannels];
    return 3.0 - (rgb[0] + rgb[1] + rgb[2]) / 255.0 >= inkThreshold;
}

bool ImageImp::detectEndPoints(double x, double y, double /*z*/, double& x1, double& y1, double& z1, double& x2,
                               double& y2, double& z2) const {
    if (!hasPixels() || !(size > 0.0))
        return false;
    const int longer = std::max(width, height);
    const double column = x / size * longer + width / 2;
    const double row = -y / size * longer + height / 2;
    // Past these no start pixel lies within reach, and the pixel numbers must fit an int.
    const double reach = searchHalfWidth + 1;
    if (!(column > -reach && column < width + reach && row > -reach && row < height + reach))
        return false;
    const int c0 = static_cast<int>(std::trunc(column));
    const int r0 = static_cast<int>(std::trunc(row));

    int best = 0;
    for (int i = -searchHalfWidth; i <= searchHalfWidth; ++i) {
        for (int j = -searchHalfWidth; j <= searchHalfWidth; ++j) {
            const int r = r0 + j;
            const int c = c0 + i;
            if (!(r > 0 && r < height && c > 0 && c < width))
                continue;
            int left = c;
            while (left > 0 && IsInk(left, r))
                --left;
            int right = c;
            while (right < width && IsInk(right, r))
                ++right;
            int top = r;
            while (top > 0 && IsInk(c, top))
                --top;
            int bottom = r;
            while (bottom < height && IsInk(c, bottom))
                ++bottom;
            const int across = std::abs(right - left);
            const int down = std::abs(bottom - top);
            if (across <= best && down <= best)
                continue;
            if (down > across) {
                const int middle = (left + right) / 2;
                PointOf(middle, top, x1, y1, z1);
                PointOf(middle, bottom, x2, y2, z2);
                best = down;
            } else {
                const int middle = (top + bottom) / 2;
                PointOf(left, middle, x1, y1, z1);
                PointOf(right, middle, x2, y2, z2);
                best = across;
            }
        }
    }
    return best > 0;
}
