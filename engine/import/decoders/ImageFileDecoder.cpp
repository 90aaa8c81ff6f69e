#include "engine/import/decoders/ImageFileDecoder.h"

#include <SOIL/SOIL.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr long maxFileBytes = 256L << 20;
/// The decoder multiplies width, height and channels in an int; this keeps the product far from its limit.
constexpr std::uint32_t maxSidePixels = 16384;

struct Size {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

std::uint32_t BigEndian(const unsigned char* bytes, int count) {
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | bytes[i];
    return value;
}

/// The size in the header chunk, which must come first.
bool PngSize(const std::vector<unsigned char>& file, Size& size) {
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 24 || std::memcmp(file.data(), signature, sizeof signature) != 0 ||
        std::memcmp(&file[12], "IHDR", 4) != 0)
        return false;
    size = {BigEndian(&file[16], 4), BigEndian(&file[20], 4)};
    return true;
}

/// The size in the first start-of-frame segment, found by walking the segments before it.
bool JpegSize(const std::vector<unsigned char>& file, Size& size) {
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8)
        return false;
    std::size_t at = 2;
    while (at + 4 <= file.size()) {
        if (file[at] != 0xFF)
            return false;
        const unsigned char marker = file[at + 1];
        if (marker == 0xFF) { // fill byte
            ++at;
            continue;
        }
        const std::size_t length = BigEndian(&file[at + 2], 2);
        if (length < 2)
            return false;
        const bool startOfFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (startOfFrame) {
            if (length < 7 || at + 9 > file.size())
                return false;
            size = {BigEndian(&file[at + 7], 2), BigEndian(&file[at + 5], 2)};
            return true;
        }
        at += 2 + length;
    }
    return false;
}

bool ReadWhole(const std::string& fileName, std::vector<unsigned char>& bytes) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(fileName.c_str(), "rb"), std::fclose);
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long length = std::ftell(file.get());
    if (length <= 0 || length > maxFileBytes || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(std::size_t(length));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

} // namespace

bool DecodeImageFile(const std::string& fileName, DecodedImage& image) {
    image = {};
    std::vector<unsigned char> file;
    Size size;
    if (!ReadWhole(fileName, file) || !(PngSize(file, size) || JpegSize(file, size)))
        return false;
    if (size.width == 0 || size.height == 0 || size.width > maxSidePixels || size.height > maxSidePixels)
        return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    const std::unique_ptr<unsigned char, void (*)(unsigned char*)> pixels(
        SOIL_load_image_from_memory(file.data(), int(file.size()), &width, &height, &channels, SOIL_LOAD_RGB),
        SOIL_free_image_data);
    if (!pixels || width <= 0 || height <= 0 || std::uint32_t(width) != size.width ||
        std::uint32_t(height) != size.height)
        return false;
    image.width = width;
    image.height = height;
    image.rgb.assign(pixels.get(), pixels.get() + std::size_t(width) * std::size_t(height) * 3);
    return true;
}
