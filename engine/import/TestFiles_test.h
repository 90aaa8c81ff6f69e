#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

using Bytes = std::vector<unsigned char>;

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

inline void WriteFile(const std::string& path, std::string_view text) {
    std::ofstream(path, std::ios::binary) << text;
}

inline Bytes ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

namespace png {

inline std::uint32_t Crc32(const Bytes& bytes, std::size_t from) {
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
    }
    return ~crc;
}

inline void PutBigEndian(Bytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

inline void PutChunk(Bytes& out, const char* type, const Bytes& data) {
    PutBigEndian(out, std::uint32_t(data.size()));
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    PutBigEndian(out, Crc32(out, typeAt));
}

/// A zlib stream of stored (uncompressed) blocks.
inline Bytes Stored(const Bytes& raw) {
    Bytes out = {0x78, 0x01};
    std::size_t at = 0;
    do {
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<unsigned char>(length));
        out.push_back(static_cast<unsigned char>(length >> 8));
        out.push_back(static_cast<unsigned char>(~length));
        out.push_back(static_cast<unsigned char>(~length >> 8));
        out.insert(out.end(), raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + length));
        at += length;
    } while (at < raw.size());
    std::uint32_t a = 1, b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    PutBigEndian(out, b << 16 | a);
    return out;
}

} // namespace png

/// An 8-bit PNG of 1 (grey), 2 (grey and alpha), 3 (RGB) or 4 (RGBA) channels; pixels row by row, from the top.
inline Bytes MakePng(int width, int height, int channels, const Bytes& pixels) {
    static constexpr unsigned char colourTypes[] = {0, 0, 4, 2, 6};
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    png::PutBigEndian(header, std::uint32_t(width));
    png::PutBigEndian(header, std::uint32_t(height));
    header.insert(header.end(), {8, colourTypes[channels], 0, 0, 0});
    png::PutChunk(out, "IHDR", header);
    Bytes raw;
    for (int row = 0; row < height; ++row) {
        raw.push_back(0); // no filter
        const auto first = pixels.begin() + std::ptrdiff_t(row) * width * channels;
        raw.insert(raw.end(), first, first + std::ptrdiff_t(width) * channels);
    }
    png::PutChunk(out, "IDAT", png::Stored(raw));
    png::PutChunk(out, "IEND", {});
    return out;
}

/// A white RGB image on which `ink` says which pixels are black.
template <class Ink>
Bytes MakeDrawing(int width, int height, Ink ink) {
    Bytes pixels;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            pixels.insert(pixels.end(), 3, ink(column, row) ? 0 : 255);
    return MakePng(width, height, 3, pixels);
}

/// How many mutated inputs each reader's mutation test tries: HALVERN_MUTATIONS when set, else `fallback`.
inline int MutationCount(int fallback) {
    const char* text = std::getenv("HALVERN_MUTATIONS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : fallback;
}

/// A copy of the seed changed in one to four places: bytes flipped, set to 0 or 0xFF, 16- and 32-bit values set to
/// their extremes, ranges deleted, repeated or cut off at the end.
inline Bytes Mutate(const Bytes& seed, std::mt19937& random) {
    Bytes out = seed;
    auto pick = [&](std::size_t bound) { return bound == 0 ? 0 : std::size_t(random() % bound); };
    const int changes = 1 + int(random() % 4);
    for (int change = 0; change < changes; ++change) {
        const std::size_t at = pick(out.size());
        switch (random() % 8) {
        case 0:
            if (!out.empty())
                out[at] ^= static_cast<unsigned char>(1U << (random() % 8));
            break;
        case 1:
            if (!out.empty())
                out[at] = static_cast<unsigned char>(random());
            break;
        case 2:
        case 3: {
            static constexpr std::uint32_t extremes[] = {0,          1,          0xFF,       0x7FFF, 0x8000, 0xFFFF,
                                                         0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 5,      6};
            const std::uint32_t value = extremes[random() % std::size(extremes)];
            const std::size_t width = random() % 2 ? 2 : 4;
            for (std::size_t i = 0; i < width && at + i < out.size(); ++i)
                out[at + i] = static_cast<unsigned char>(value >> (8 * i));
            break;
        }
        case 4:
            out.resize(at);
            break;
        case 5: {
            const std::size_t length = std::min(out.size() - at, pick(64) + 1);
            out.erase(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + length));
            break;
        }
        case 6: {
            const std::size_t length = std::min(out.size() - at, pick(64) + 1);
            const Bytes copy(out.begin() + std::ptrdiff_t(at), out.begin() + std::ptrdiff_t(at + length));
            out.insert(out.begin() + std::ptrdiff_t(pick(out.size() + 1)), copy.begin(), copy.end());
            break;
        }
        default: {
            static constexpr char texts[] = "-0123456789/ .e+\n<>\"=&;#x";
            if (!out.empty())
                out[at] = static_cast<unsigned char>(texts[random() % (sizeof texts - 1)]);
            break;
        }
        }
    }
    return out;
}
