#include "engine/import/decoders/ImageFileDecoder.h"

#include <SOIL/SOIL.h>
#include <zlib.h>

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

std::uint32_t Crc(const unsigned char* bytes, std::size_t count) {
    return std::uint32_t(crc32(crc32(0L, Z_NULL, 0), bytes, uInt(count)));
}

/// Bytes a row holds after its filter byte, for the bit depths and colour types the format allows; 0 for others.
std::size_t PngRowBytes(std::uint32_t width, unsigned depth, unsigned colourType) {
    unsigned samples = 0;
    switch (colourType) {
    case 0:
        samples = 1, samples *= (depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16);
        break;
    case 2:
        samples = 3 * (depth == 8 || depth == 16);
        break;
    case 3:
        samples = 1 * (depth == 1 || depth == 2 || depth == 4 || depth == 8);
        break;
    case 4:
        samples = 2 * (depth == 8 || depth == 16);
        break;
    case 6:
        samples = 4 * (depth == 8 || depth == 16);
        break;
    default:
        break;
    }
    return (std::size_t(width) * samples * depth + 7) / 8;
}

/// Whether the stream inflates to exactly `rows` rows of `stride` bytes, each starting with a filter of 0 to 4.
/// Inflated a piece at a time, so that a header claiming a huge image costs no memory.
bool InflatesToRows(std::vector<unsigned char>& compressed, std::size_t stride, std::size_t rows) {
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return false;
    stream.next_in = compressed.data();
    stream.avail_in = uInt(compressed.size());
    const std::size_t expected = stride * rows;
    std::size_t total = 0;
    unsigned char piece[1 << 16];
    int result = Z_OK;
    bool filtersKnown = true;
    while (result == Z_OK && filtersKnown && total <= expected) {
        stream.next_out = piece;
        stream.avail_out = sizeof piece;
        result = inflate(&stream, Z_NO_FLUSH);
        const std::size_t produced = sizeof piece - stream.avail_out;
        for (std::size_t next = (total + stride - 1) / stride * stride; next < total + produced; next += stride)
            filtersKnown = filtersKnown && piece[next - total] <= 4;
        total += produced;
        if (result == Z_BUF_ERROR && produced > 0)
            result = Z_OK;
    }
    inflateEnd(&stream);
    return result == Z_STREAM_END && filtersKnown && total == expected;
}

/// The decoder trusts what it reads, so a PNG is taken apart first: every chunk must fit and carry its checksum, the
/// header must describe a plain (not interlaced) image, and the image data must inflate to exactly its rows, each
/// with a known filter. Its size is then the header's.
bool PngSize(const std::vector<unsigned char>& file, Size& size) {
    static constexpr unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (file.size() < 33 || std::memcmp(file.data(), signature, sizeof signature) != 0 ||
        std::memcmp(&file[12], "IHDR", 4) != 0 || BigEndian(&file[8], 4) != 13)
        return false;
    size = {BigEndian(&file[16], 4), BigEndian(&file[20], 4)};
    const unsigned depth = file[24], colourType = file[25];
    const std::size_t rowBytes = PngRowBytes(size.width, depth, colourType);
    if (rowBytes == 0 || file[26] != 0 || file[27] != 0 || file[28] != 0 || size.width == 0 || size.height == 0 ||
        size.width > maxSidePixels || size.height > maxSidePixels)
        return false;

    std::vector<unsigned char> compressed;
    bool ended = false, palette = false;
    for (std::size_t at = 8; !ended;) {
        if (file.size() - at < 12)
            return false;
        const std::size_t length = BigEndian(&file[at], 4);
        if (length > file.size() - at - 12 || Crc(&file[at + 4], length + 4) != BigEndian(&file[at + 8 + length], 4))
            return false;
        const unsigned char* type = &file[at + 4];
        if (std::memcmp(type, "IDAT", 4) == 0)
            compressed.insert(compressed.end(), type + 4, type + 4 + length);
        palette = palette || std::memcmp(type, "PLTE", 4) == 0;
        ended = std::memcmp(type, "IEND", 4) == 0;
        at += length + 12;
    }
    if (colourType == 3 && !palette)
        return false;

    return InflatesToRows(compressed, rowBytes + 1, size.height);
}

/// Whether a table's code counts, for lengths 1 to 16, make a prefix code: no length hands out more codes than are
/// left. The decoder asserts this rather than checking it.
bool IsPrefixCode(const unsigned char* counts) {
    std::uint32_t codes = 0;
    for (int length = 1; length <= 16; ++length) {
        codes = (codes << 1) + counts[length - 1];
        if (codes > (1U << length))
            return false;
    }
    return true;
}

/// The size of a baseline or extended JPEG, after checking every segment up to the first scan: tables that fit and
/// make prefix codes, one frame of one or three 8-bit components whose tables exist, and a scan of those components
/// with Huffman tables that exist. Other frames (progressive, lossless, arithmetic) are refused.
bool JpegSize(const std::vector<unsigned char>& file, Size& size) {
    if (file.size() < 4 || file[0] != 0xFF || file[1] != 0xD8)
        return false;
    bool quantisers[4] = {}, huffman[2][4] = {};
    std::vector<std::pair<unsigned char, unsigned char>> components; // id, quantiser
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
        if (length < 2 || at + 2 + length > file.size())
            return false;
        const unsigned char* data = file.data() + at + 4; // may be the end, for an empty segment
        const std::size_t bytes = length - 2;
        if (marker == 0xDB) { // quantisation tables of 64 bytes
            for (std::size_t from = 0; from < bytes; from += 65) {
                if (bytes - from < 65 || data[from] >> 4 != 0 || (data[from] & 15) > 3)
                    return false;
                quantisers[data[from] & 15] = true;
            }
        } else if (marker == 0xC4) { // Huffman tables
            for (std::size_t from = 0; from < bytes;) {
                if (bytes - from < 17 || data[from] >> 4 > 1 || (data[from] & 15) > 3 || !IsPrefixCode(&data[from + 1]))
                    return false;
                std::size_t symbols = 0;
                for (int i = 1; i <= 16; ++i)
                    symbols += data[from + std::size_t(i)];
                if (symbols > 256 || bytes - from - 17 < symbols)
                    return false;
                huffman[data[from] >> 4][data[from] & 15] = true;
                from += 17 + symbols;
            }
        } else if (marker == 0xC0 || marker == 0xC1) { // baseline or extended frame
            if (!components.empty() || bytes < 6 || data[0] != 8)
                return false;
            size = {BigEndian(&data[3], 2), BigEndian(&data[1], 2)};
            const std::size_t count = data[5];
            if ((count != 1 && count != 3) || bytes != 6 + 3 * count)
                return false;
            for (std::size_t c = 0; c < count; ++c) {
                const unsigned char sampling = data[7 + 3 * c], quantiser = data[8 + 3 * c];
                if (sampling >> 4 < 1 || sampling >> 4 > 4 || (sampling & 15) < 1 || (sampling & 15) > 4 ||
                    quantiser > 3 || !quantisers[quantiser])
                    return false;
                components.emplace_back(data[6 + 3 * c], quantiser);
            }
        } else if (marker >= 0xC2 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            return false;            // frames the decoder does not read
        } else if (marker == 0xDA) { // the scan: every component of the frame with tables that exist
            if (components.empty() || bytes < 1 || data[0] != components.size() || bytes != 4 + 2 * components.size())
                return false;
            for (std::size_t c = 0; c < components.size(); ++c) {
                const unsigned char tables = data[2 + 2 * c];
                if (data[1 + 2 * c] != components[c].first || tables >> 4 > 3 || (tables & 15) > 3 ||
                    !huffman[0][tables >> 4] || !huffman[1][tables & 15])
                    return false;
            }
            return true;
        } else if (marker == 0xD9 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
            return false; // an end or a restart before the scan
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
