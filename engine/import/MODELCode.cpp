#include "engine/import/MODELCode.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <vector>

namespace {

// Chunk ids
constexpr std::uint16_t mainChunk = 0x4D4D;
constexpr std::uint16_t editorChunk = 0x3D3D;
constexpr std::uint16_t endOfFile = 0xFFFF;
constexpr std::uint16_t namedObject = 0x4000;
constexpr std::uint16_t triangleMesh = 0x4100;
constexpr std::uint16_t vertexList = 0x4110;
constexpr std::uint16_t faceList = 0x4120;
constexpr std::uint16_t faceMaterialGroup = 0x4130;
constexpr std::uint16_t mappingCoordinates = 0x4140;
constexpr std::uint16_t localFrame = 0x4160;
constexpr std::uint16_t material = 0xAFFF;
constexpr std::uint16_t materialName = 0xA000;
constexpr std::uint16_t ambientColour = 0xA010;
constexpr std::uint16_t diffuseColour = 0xA020;
constexpr std::uint16_t specularColour = 0xA030;
constexpr std::uint16_t colour24 = 0x0011;
constexpr std::uint16_t textureMap = 0xA200;
constexpr std::uint16_t textureFile = 0xA300;
constexpr std::uint16_t textureNumbers[] = {0xA354, 0xA356, 0xA358, 0xA35A, 0xA35C};

constexpr std::size_t headerBytes = 6;
/// Readers of the format take the main chunk, a 10-byte version chunk and the editor chunk's mesh version from the
/// first 32 bytes; the mesh version's low byte must exceed 2.
constexpr std::size_t topLevelStart = 16;
constexpr std::size_t meshVersionByte = 28;
constexpr std::size_t nameBytes = 200;
constexpr std::size_t textureNameBytes = 256;
/// Real files nest their chunks some six levels deep; far deeper nesting is a damaged or hostile file, whose reading
/// would exhaust the stack.
constexpr int deepestNesting = 64;

struct MeshObject {
    std::string name;
    std::vector<std::array<float, 3>> vertices;      ///< As x, z, y of the file.
    std::vector<std::array<std::uint16_t, 4>> faces; ///< As c, b, a, flags of the file.
    std::vector<std::array<float, 2>> mapping;
    std::array<float, 16> frame = {};
    std::vector<std::pair<std::string, std::vector<std::uint16_t>>> groups;
};

struct TextureMap {
    std::string file;
    std::array<float, 5> numbers = {}; ///< U scale, V scale, U offset, V offset, rotation.
};

struct Material {
    std::string name;
    std::array<std::uint32_t, 3> colours = {}; ///< Ambient, diffuse, specular as 0xRRGGBB.
    std::vector<TextureMap> textures;
};

/// The chunk tree of one file, read from memory with every length and count checked against its chunk. The first
/// fault ends the reading; what was read before it stays. A file cut short is read up to the cut: the chunks that it
/// cuts through end at the end of the file, and the first that does not fit ends the reading.
class ChunkReader {
public:
    explicit ChunkReader(const std::vector<unsigned char>& file) : bytes(file) {}

    /// False when the file is not taken as a 3DS file; otherwise reads it. `failed` and `cut` then tell whether it
    /// was whole.
    bool load_3ds() { return read_primary_chunk(); }

    std::vector<MeshObject> objects;
    std::vector<Material> materials;
    bool failed = false;
    bool cut = false;

private:
    struct Chunk {
        std::uint16_t id = 0;
        std::size_t begin = 0; ///< Of its data, after the header.
        std::size_t end = 0;
        bool cutShort = false; ///< Its length reaches past the end of the file, where it now ends.
    };

    bool read_primary_chunk() {
        if (bytes.size() <= meshVersionByte || ReadInt(0) != mainChunk || bytes[meshVersionByte] <= 2)
            return false;
        const std::size_t declared = ReadLong(2);
        cut = declared > bytes.size();
        const std::size_t end = std::min<std::size_t>(declared, bytes.size());
        if (end < topLevelStart) {
            failed = true;
            return true;
        }
        read_3ds(topLevelStart, end);
        return true;
    }

    void read_3ds(std::size_t at, std::size_t end) {
        Chunk chunk;
        while (NextChunk(at, end, cut, chunk) && chunk.id != endOfFile) {
            if (chunk.id == editorChunk)
                read_object(chunk);
            at = chunk.end;
        }
    }

    /// The chunk at `at` of a parent that ends at `end`; false at the end of the parent, and, marking the file as
    /// faulty, for a header or a length that does not fit. In a parent that the file's end cuts short, a chunk that
    /// reaches past the end is cut short too, and a header that does not fit is where the file ends.
    bool NextChunk(std::size_t at, std::size_t end, bool parentCutShort, Chunk& chunk) {
        if (failed || at >= end)
            return false;
        const bool atFileEnd = parentCutShort && end == bytes.size();
        if (end - at < headerBytes)
            return atFileEnd ? false : Fail();
        const std::size_t length = ReadLong(at + 2);
        if (length < headerBytes)
            return Fail();
        if (length > end - at) {
            if (!atFileEnd)
                return Fail();
            chunk = {ReadInt(at), at + headerBytes, end, true};
            return true;
        }
        chunk = {ReadInt(at), at + headerBytes, at + length, false};
        return true;
    }

    bool Fail() {
        failed = true;
        return false;
    }

    /// One level further into the tree for the life of the guard; a level beyond the deepest ends the reading.
    class Nesting {
    public:
        explicit Nesting(ChunkReader& owner) : reader(owner) {
            if (++reader.depth > deepestNesting)
                reader.Fail();
        }
        ~Nesting() { --reader.depth; }
        Nesting(const Nesting&) = delete;
        Nesting& operator=(const Nesting&) = delete;

    private:
        ChunkReader& reader;
    };

    void read_object(const Chunk& editor) {
        objects.clear();
        materials.clear();
        Chunk chunk;
        for (std::size_t at = editor.begin; NextChunk(at, editor.end, editor.cutShort, chunk); at = chunk.end) {
            if (chunk.id == namedObject) {
                MeshObject& object = objects.emplace_back();
                std::size_t contents = chunk.begin;
                object.name = ReadName(contents, chunk.end, nameBytes);
                read_mesh(object, contents, chunk.end, chunk.cutShort);
                // Cameras and lights have no vertices; an object that a fault or the cut falls in is not whole.
                if (object.vertices.empty() || failed || chunk.cutShort)
                    objects.pop_back();
            } else if (chunk.id == material) {
                read_mat(chunk);
            }
        }
    }

    void read_mesh(MeshObject& object, std::size_t at, std::size_t end, bool cutShort) {
        const Nesting level(*this);
        Chunk chunk;
        for (; NextChunk(at, end, cutShort, chunk); at = chunk.end) {
            switch (chunk.id) {
            case namedObject:
                return; // a next object ends this one
            case triangleMesh:
                read_mesh(object, chunk.begin, chunk.end, chunk.cutShort);
                break;
            case vertexList:
                if (const auto count = Count(chunk, 12)) {
                    std::vector<std::array<float, 3>> vertices(*count);
                    for (std::size_t i = 0; i < *count; ++i) {
                        const std::size_t from = chunk.begin + 2 + 12 * i;
                        vertices[i] = {ReadFloat(from), ReadFloat(from + 8), ReadFloat(from + 4)};
                    }
                    // A vertex that is no number would move every point of a centred model with it.
                    if (!std::ranges::all_of(vertices, [](const auto& v) {
                            return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
                        })) {
                        Fail();
                        break;
                    }
                    object.vertices = std::move(vertices);
                }
                break;
            case faceList:
                if (const auto count = Count(chunk, 8)) {
                    object.faces.resize(*count);
                    for (std::size_t i = 0; i < *count; ++i) {
                        const std::size_t from = chunk.begin + 2 + 8 * i;
                        object.faces[i] = {ReadInt(from + 4), ReadInt(from + 2), ReadInt(from), ReadInt(from + 6)};
                    }
                    read_mesh(object, chunk.begin + 2 + 8 * *count, chunk.end, chunk.cutShort);
                }
                break;
            case faceMaterialGroup: {
                std::size_t from = chunk.begin;
                std::string groupName = ReadName(from, chunk.end, nameBytes);
                if (failed || chunk.end - from < 2 || std::size_t(ReadInt(from)) * 2 > chunk.end - from - 2) {
                    Fail();
                    break;
                }
                std::vector<std::uint16_t> faces(ReadInt(from));
                for (std::size_t i = 0; i < faces.size(); ++i)
                    faces[i] = ReadInt(from + 2 + 2 * i);
                object.groups.emplace_back(std::move(groupName), std::move(faces));
                break;
            }
            case mappingCoordinates:
                if (const auto count = Count(chunk, 8)) {
                    object.mapping.resize(*count);
                    for (std::size_t i = 0; i < *count; ++i)
                        object.mapping[i] = {ReadFloat(chunk.begin + 2 + 8 * i), ReadFloat(chunk.begin + 6 + 8 * i)};
                }
                break;
            case localFrame:
                if (chunk.end - chunk.begin < 48) {
                    Fail();
                    break;
                }
                for (int row = 0; row < 4; ++row) {
                    for (int column = 0; column < 3; ++column)
                        object.frame[4 * row + column] = ReadFloat(chunk.begin + 4 * std::size_t(3 * row + column));
                    object.frame[4 * row + 3] = row == 3 ? 1.0F : 0.0F;
                }
                break;
            default:
                break;
            }
        }
    }

    void read_mat(const Chunk& parent) {
        Material& made = materials.emplace_back();
        int slot = -1;
        ReadMaterialLevel(made, slot, parent.begin, parent.end, parent.cutShort);
    }

    void ReadMaterialLevel(Material& made, int& slot, std::size_t at, std::size_t end, bool cutShort) {
        const Nesting level(*this);
        Chunk chunk;
        for (; NextChunk(at, end, cutShort, chunk); at = chunk.end) {
            if (chunk.id == materialName) {
                std::size_t from = chunk.begin;
                made.name = ReadName(from, chunk.end, nameBytes);
            } else if (chunk.id == ambientColour || chunk.id == diffuseColour || chunk.id == specularColour) {
                slot = chunk.id == ambientColour ? 0 : chunk.id == diffuseColour ? 1 : 2;
                made.colours[std::size_t(slot)] = 0;
                ReadMaterialLevel(made, slot, chunk.begin, chunk.end, chunk.cutShort);
            } else if (chunk.id == colour24 && slot >= 0) {
                if (chunk.end - chunk.begin < 3) {
                    Fail();
                    return;
                }
                made.colours[std::size_t(slot)] = std::uint32_t(bytes[chunk.begin]) << 16 |
                                                  std::uint32_t(bytes[chunk.begin + 1]) << 8 | bytes[chunk.begin + 2];
            } else if (chunk.id == textureMap) {
                made.textures.emplace_back();
                ReadMaterialLevel(made, slot, chunk.begin, chunk.end, chunk.cutShort);
            } else if (chunk.id == textureFile && !made.textures.empty()) {
                std::size_t from = chunk.begin;
                made.textures.back().file = ReadName(from, chunk.end, textureNameBytes);
            } else if (!made.textures.empty()) {
                for (std::size_t i = 0; i < std::size(textureNumbers); ++i) {
                    if (chunk.id != textureNumbers[i])
                        continue;
                    if (chunk.end - chunk.begin < 4)
                        Fail();
                    else
                        made.textures.back().numbers[i] = ReadFloat(chunk.begin);
                }
            }
        }
    }

    /// The count at the start of the chunk, when that many records of `recordBytes` fit after it.
    std::optional<std::size_t> Count(const Chunk& chunk, std::size_t recordBytes) {
        const std::size_t room = chunk.end - chunk.begin;
        if (room < 2 || std::size_t(ReadInt(chunk.begin)) * recordBytes > room - 2) {
            Fail();
            return std::nullopt;
        }
        return ReadInt(chunk.begin);
    }

    /// A NUL-terminated name, cut to fit its field; `at` moves past the NUL. A name without one is a fault.
    std::string ReadName(std::size_t& at, std::size_t end, std::size_t field) {
        const auto first = bytes.begin() + std::ptrdiff_t(at);
        const auto last = bytes.begin() + std::ptrdiff_t(end);
        const auto nul = std::find(first, last, 0);
        if (nul == last) {
            Fail();
            at = end;
            return {};
        }
        std::string text(first, nul);
        if (text.size() >= field)
            text.resize(field - 1);
        at = std::size_t(nul - bytes.begin()) + 1;
        return text;
    }

    unsigned char ReadChar(std::size_t at) const { return bytes[at]; }
    std::uint16_t ReadInt(std::size_t at) const { return std::uint16_t(ReadChar(at) | ReadChar(at + 1) << 8); }
    std::uint32_t ReadLong(std::size_t at) const { return ReadInt(at) | std::uint32_t(ReadInt(at + 2)) << 16; }
    float ReadFloat(std::size_t at) const {
        const std::uint32_t bits = ReadLong(at);
        float value = 0.0F;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    const std::vector<unsigned char>& bytes;
    int depth = 0;
};

} // namespace

bool MODELCode::loadFile(const std::string& name, bool centre) {
    if (name.size() <= 2)
        return false;
    clearFile();
    fileName = name;
    std::ifstream stream(name, std::ios::binary);
    std::vector<unsigned char> file;
    const bool readable = ReadWholeFile(stream, file);
    stream.close();
    ChunkReader reader(file);
    const bool recognised = readable && reader.load_3ds();

    std::cout << "loaded file: " << name << "\ninitially... \n";
    int vertexBase = 0;
    int faceBase = 0;
    bool first = true;
    for (const MeshObject& mesh : reader.objects) {
        modelObject& object = AddObject();
        std::cout << "vertex count: " << mesh.vertices.size() << "\n";
        for (std::size_t j = 0; j < mesh.vertices.size(); ++j) {
            const auto& [x, y, z] = mesh.vertices[j];
            points[vertexBase + int(j)].set_xyz(x, y, z);
            WidenLimits(x, y, z, first);
            first = false;
        }
        std::cout << "face count: " << mesh.faces.size() << "\n";
        for (std::size_t k = 0; k < mesh.faces.size(); ++k) {
            const auto& corners = mesh.faces[k];
            if (corners[0] >= mesh.vertices.size() || corners[1] >= mesh.vertices.size() ||
                corners[2] >= mesh.vertices.size())
                continue;
            AddFacetedTriangle(object, int(k), faceBase + int(k), vertexBase + corners[0], vertexBase + corners[1],
                               vertexBase + corners[2]);
        }
        vertexBase += int(mesh.vertices.size());
        faceBase += int(mesh.faces.size());
    }
    if (centre && !first)
        CentreOnOwnLimits();
    resetPointCounters();
    return recognised && !reader.failed && !reader.cut;
}
