#pragma once

#include "engine/import/TestFiles_test.h"

#include <array>
#include <cstring>
#include <initializer_list>

/// Pieces of a 3DS file: little-endian numbers, NUL-terminated names and chunks with their 6-byte headers.
namespace threeds {

inline Bytes U16(unsigned value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
}

inline Bytes U32(std::uint32_t value) {
    return {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
}

inline Bytes F32(float value) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return U32(bits);
}

inline Bytes Name(const std::string& text) {
    Bytes out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

inline Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

inline Bytes Chunk(unsigned id, const Bytes& content) {
    return Cat({U16(id), U32(std::uint32_t(content.size() + 6)), content});
}

inline Bytes Vertices(const std::vector<std::array<float, 3>>& vertices) {
    Bytes out = U16(unsigned(vertices.size()));
    for (const auto& [x, y, z] : vertices)
        out = Cat({out, F32(x), F32(y), F32(z)});
    return Chunk(0x4110, out);
}

inline Bytes Faces(const std::vector<std::array<unsigned, 3>>& faces, const Bytes& after = {}) {
    Bytes out = U16(unsigned(faces.size()));
    for (const auto& [a, b, c] : faces)
        out = Cat({out, U16(a), U16(b), U16(c), U16(7)});
    return Chunk(0x4120, Cat({out, after}));
}

inline Bytes Object(const std::string& name, const Bytes& mesh) {
    return Chunk(0x4000, Cat({Name(name), Chunk(0x4100, mesh)}));
}

/// A whole file of the editor's contents, laid out as the reader expects its first 32 bytes.
inline Bytes File(const Bytes& editorContents) {
    return Chunk(0x4D4D, Cat({Chunk(0x0002, U32(3)), Chunk(0x3D3D, Cat({Chunk(0x3D3E, U32(3)), editorContents}))}));
}

} // namespace threeds
