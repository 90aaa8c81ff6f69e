#pragma once

#include <cstddef>
#include <string>
#include <vector>

/// An image as the importers take it: rows from the top, three bytes (red, green, blue) per pixel.
struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;
};

/// Reads an image file into `image`; false, with `image` empty and the reason in `problem`, when the file cannot be
/// read or decoded.
using ImageDecoder = bool (*)(const std::string& fileName, DecodedImage& image, std::string& problem);

/// The engine decodes no image format itself, so that a program that shows no images (the server) need not link a
/// decoder. A program that does installs one at start, before any thread loads an image; null removes it.
void InstallImageDecoder(ImageDecoder decoder);
bool HasImageDecoder();

/// Decodes with the installed decoder. Without one, or when it fails, `image` is left empty and the answer is false,
/// and the file and the reason are written to the status log (a missing decoder to the error log as well).
[[nodiscard]] bool DecodeImage(const std::string& fileName, DecodedImage& image);

/// Writes "Cannot read the image NAME: PROBLEM" to the status log.
void LogImageRefusal(const std::string& fileName, const std::string& problem);
