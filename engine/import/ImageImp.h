#pragma once

#include "engine/base/ParvoBase.h"

#include <cstddef>
#include <fstream>
#include <string>
#include <vector>

/// A raster image (a floor plan) served as a flat grid of coloured points, one per pixel.
///
/// Pixel (column c, row r) is point c + width * r. With m the longer side in pixels and w2, h2 half the width and
/// height (integer halves), it lies at x = size * (c - w2) / m, y = -size * (r - h2) / m, z = 0: the longer side spans
/// `size` scene units about the origin, and scene y points up while image rows run down. Colours are the pixel's red,
/// green and blue bytes divided by 255.
class ImageImp : public virtual ParvoBase {
public:
    ImageImp() = default;
    ImageImp(const ImageImp&) = delete;
    ImageImp& operator=(const ImageImp&) = delete;
    ~ImageImp() override = default;

    /// False, changing nothing, for a name of two characters or fewer. Otherwise forgets the old image and decodes the
    /// file with the installed decoder; false when that fails or the image is too large to be counted in an int, and
    /// the file and the reason are then written to the status log.
    bool loadFile(const std::string& name);
    bool setSize(double newSize);
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    bool hasPixels() const { return !pixels.empty(); }
    const std::string& fileName() const { return name; }

    int getPointCoordCount() const { return width * height; }
    /// False, setting nothing, without pixels or for a number outside the image.
    bool getPointCoord(int pixel, double& x, double& y, double& z) const;
    bool getPointColor(int pixel, double& red, double& green, double& blue) const;
    /// Read the pixel at the shared cursor and advance it; true while the advanced cursor is still inside the image,
    /// so the last pixel answers false. A cursor at the end reads nothing and answers false.
    bool getNextPointCoord(double& x, double& y, double& z);
    bool getNextPointColor(double& red, double& green, double& blue);

    // The reader operations of a model codec, which have nothing behind them for an image.
    bool navigateFileTree() { return true; }
    bool countComponents() { return true; }
    bool listComponents() { return true; }
    bool resetPointCounters() { return true; }
    int getNormalCoordCount() { return 0; }
    bool getNextNormalCoord(double&, double&, double&) { return true; }
    bool getNormalCoord(int, double&, double&, double&) { return false; }
    int getTriangleCoordCount() { return 0; }
    bool nextTriangle() { return true; }
    bool getTrianglePointIndices(int&, int&, int&) { return true; }
    bool getTriangleNormalIndices(int&, int&, int&) { return true; }
    bool getTriangleTextureIndices(int&, int&, int&) { return true; }
    int go(int, char**) { return 0; }

    /// Writes the width and height to standard output.
    void printStats() const;
    /// Writes every pixel byte as one digit (value * 10 / 256) to standard output, a line per row; false without
    /// pixels.
    bool printToLine() const;

    /// Finds the longest dark run through one of the 7 x 7 pixels about the scene position (x, y; z is not used) and
    /// gives its two ends: the first pixel past the ink on either side, which may be column `width` or row `height`. A
    /// run longer across than down is horizontal; a tie counts as horizontal. False, leaving the outputs unchanged,
    /// when no ink is near, without pixels, for a size not above 0 or for a position that is not finite or far outside.
    bool detectEndPoints(double x, double y, double z, double& x1, double& y1, double& z1, double& x2, double& y2,
                         double& z2) const;

private:
    bool Inside(int pixel) const { return pixel >= 0 && std::size_t(pixel) < PixelCount(); }
    std::size_t PixelCount() const { return std::size_t(width) * std::size_t(height); }
    void PointOf(double column, double row, double& x, double& y, double& z) const;
    void ColorOf(std::size_t pixel, double& red, double& green, double& blue) const;
    bool IsInk(int column, int row) const;

    std::string name;
    std::ifstream input; ///< The file stream of the reader interface; images are read by the decoder.
    int width = 0;
    int height = 0;
    int channels = 1; ///< Of the pixel array: three once an image is loaded.
    std::vector<unsigned char> pixels;
    std::size_t cursor = 0;
    double size = 1.0;
};
