#pragma once

#include "engine/import/ImageDecoder.h"

#include <cstddef>

/// Images wider or higher than this are refused before their pixels are decoded.
inline constexpr int maxImageSidePixels = 16384;

/// Decodes a PNG or JPEG file, in any of their channel layouts, interlaced or progressive, to three bytes per pixel.
/// Pixels that are partly or wholly transparent are laid onto white paper. Files over 256 MiB, images wider or higher
/// than `maxImageSidePixels`, and files that end before their image data does are refused, with the reason in
/// `problem`.
[[nodiscard]] bool DecodeImageFile(const std::string& fileName, DecodedImage& image, std::string& problem);

/// The same on the bytes of a file, with a side limit of the caller's, which may only be smaller.
[[nodiscard]] bool DecodeImageBytes(const unsigned char* bytes, std::size_t size, DecodedImage& image,
                                    std::string& problem, int maxSidePixels = maxImageSidePixels);
