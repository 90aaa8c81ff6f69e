#pragma once

#include "engine/import/ImageDecoder.h"

/// Decodes a PNG or JPEG file, in any of their channel layouts, to three bytes per pixel. Other formats, files over
/// 256 MiB and images wider or higher than 16384 pixels are refused before decoding.
[[nodiscard]] bool DecodeImageFile(const std::string& fileName, DecodedImage& image);
